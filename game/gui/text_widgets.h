#pragma once
// Small window classes that scripts create by name: "TScalingText" (a text
// window of its own class), "TextButton" (one line of text from the style
// that grows while the pointer is over it) and "WelcomeButton" (an engine
// button of its own class). Main thread only.

#include <boost/shared_ptr.hpp>

#include "ui/button.h"
#include "ui/text_sprite.h"
#include "ui/text_window.h"

class TScalingText : public LS50::TText {
 public:
  LS50::str GetClassName() const override { return "TScalingText"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TText::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }

  static void* Create() { return static_cast<LS50::TWindow*>(new TScalingText); }
  static LS50::TClassId ClassId() { return &Create; }

 private:
  boost::shared_ptr<void> mShared;  // never set
};

class TTextButton : public LS50::TWindow {
 public:
  static constexpr float kMaxScale = 1.5f;
  static constexpr float kScaleSpeed = 1.5f;  // per second

  LS50::str GetClassName() const override { return "TTextButton"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || id == LS50::TWindow::ClassId(); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnTimer() override;
  bool OnMouseMove(LS50::TPoint) override;
  bool OnMouseLeave() override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TTextButton); }
  static LS50::TClassId ClassId() { return &Create; }

  // The hover scale after dt seconds.
  void Step(float dt);
  float GetHoverScale() const { return mHoverScale; }
  bool IsHovered() const { return mHovered; }
  const boost::shared_ptr<LS50::TTextSprite>& GetTextSprite() const { return mText; }

 private:
  boost::shared_ptr<LS50::TTextSprite> mText;
  bool mHovered = false;
  float mHoverScale = 0;
  unsigned mLastTime = 0;
};

class TWelcomeButton : public LS50::TButton {
 public:
  LS50::str GetClassName() const override { return "TWelcomeButton"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TButton::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }

  static void* Create() { return static_cast<LS50::TWindow*>(new TWelcomeButton); }
  static LS50::TClassId ClassId() { return &Create; }
};

#pragma once
// A push button made of sprites (normal, pressed and hover pictures, each
// with the same outlined text) under one root sprite. It is not a window:
// its owner draws the root sprite, fades it by writing alpha values and
// hands it mouse events in its own coordinates. Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "core/base/rect.h"

namespace LS50 {
class TSprite;
class TTextSprite;
}  // namespace LS50

class TSpriteButton {
 public:
  enum { kNormal = 0, kPressed = 1, kHover = 2 };

  explicit TSpriteButton(const LS50::TVec2& position);
  virtual ~TSpriteButton();
  TSpriteButton(const TSpriteButton&) = delete;
  TSpriteButton& operator=(const TSpriteButton&) = delete;

  virtual void Init();
  virtual bool IsToggle() const { return false; }
  // True when the press lands on the picture shown (alpha 10 or more).
  virtual bool OnMouseDown(const LS50::TPoint& point);
  // True for a click: a release after a press on the button.
  virtual bool OnMouseUp(const LS50::TPoint& point);
  // True while the pointer is over the button.
  virtual bool OnMouseMove(const LS50::TPoint& point);

  // Resource texture keys of the three pictures.
  void Build(const LS50::str& normal, const LS50::str& pressed, const LS50::str& hover);
  void SetText(const LS50::str& text);
  // Alpha of the root, the pictures and the texts.
  void SetAlpha(float alpha);
  void SetState(int state);

  const boost::shared_ptr<LS50::TSprite>& GetRoot() const { return mRoot; }
  int GetState() const { return mState; }
  const LS50::str& GetText() const { return mText; }
  void SetEnabled(bool enabled) { bEnabled = enabled; }

 private:
  bool Hits(const boost::shared_ptr<LS50::TSprite>& picture, const LS50::TPoint& point) const;

  boost::shared_ptr<LS50::TSprite> mRoot;
  boost::shared_ptr<LS50::TSprite> mNormal;
  boost::shared_ptr<LS50::TSprite> mPressed;
  boost::shared_ptr<LS50::TSprite> mHover;
  boost::shared_ptr<LS50::TTextSprite> mNormalText;
  boost::shared_ptr<LS50::TTextSprite> mHoverText;
  boost::shared_ptr<LS50::TTextSprite> mPressedText;
  bool bEnabled = true;
  int mState = kPressed;
  LS50::TVec2 mPosition;
  LS50::str mText;
  // Mends a stray skip: a release over the hovered button after a press
  // elsewhere (a speech line, a transparent corner) counted as a click.
  // A release counts only after a press that this button took.
  bool bPressSeen = false;
};

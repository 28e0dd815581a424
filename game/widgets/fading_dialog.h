#pragma once
// What the options, quit and profile chooser dialogs share: a dialog picture drawn under the
// children, an alpha that glides towards a target (2.5 per second) and is
// pushed into the picture, the children (TWindowFader) and the parent image
// window, a fade-out that ends with the script's "CloseWindow()", and a
// title strip that keeps the pointer while pressed. Main thread only; the
// parent image is not owned.

#include <cstdint>

#include "render/sprite.h"
#include "ui/window.h"

namespace LS50 {
class TImage;
}

class TFadingDialog : public LS50::TWindow {
 public:
  explicit TFadingDialog(const LS50::TTexturePtr& background);
  ~TFadingDialog() override;

  LS50::str GetClassName() const override { return "TFadingDialog"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void PostChildrenInit(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;
  bool OnMouseLeave() override;

  // Never created by name (the id creates nothing): the dialogs are.
  static void* Identity() { return nullptr; }
  static LS50::TClassId ClassId() { return &Identity; }

  void FadeTo(float alpha);
  // Fades out, then the script closes the dialog.
  void CloseMe();
  void SetAlpha(float alpha);
  float GetAlpha() const { return mAlpha; }
  float GetTargetAlpha() const { return mTargetAlpha; }
  bool IsFading() const { return mFading; }
  LS50::TImage* GetBackgroundImage() const { return mBackgroundImage; }
  const LS50::TSpritePtr& GetBackground() const { return mBackground; }

  // One tick of the fade over elapsed seconds (OnTimer passes the clock's);
  // false on the tick that asked the script to close the dialog.
  bool StepFade(float elapsed);

 protected:
  // Gives the children the dialog's alpha; every text and image of the
  // subtree (TWindowFader) unless a dialog fades its own way.
  virtual void FadeChildren(float alpha);
  // Seconds since the previous tick by the window clock.
  float TakeElapsed();
  // The next tick counts from now.
  void RestartClock();
  // Runs on the window manager's main script; nothing without one.
  static void RunMainScript(const char* text);

 private:
  LS50::TSpritePtr mBackground;
  float mTargetAlpha = 1.0f;
  float mAlpha = 0.0f;
  bool mFading = true;
  bool mCloseAfterFade = false;
  uint32_t mLastTime = 0;
  bool mPressed = false;
  LS50::TImage* mBackgroundImage = nullptr;
};

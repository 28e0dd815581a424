#pragma once
// The "loading" title card between the splash sequence and the main menu:
// a black cover clears, the seven letters of the caption appear one per
// second, give way to a click prompt, and a press darkens the screen, pops
// its modal layer and resumes the main window script. Found by its window
// name "mmloading"; main thread only. The window manager deletes it one
// frame after its layer is popped.

#include "render/sprite.h"
#include "ui/window.h"

class TMainMenuLoading : public LS50::TWindow {
 public:
  enum { kClearing = 0, kLetters = 1, kDarkening = 2, kClosed = 3 };

  TMainMenuLoading();

  void Draw() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;

  // Call after the window sits in its modal layer (the timer lives there).
  void Build();
  void Close();
  // Shows a new modal layer "MMLoading" with the screen; the caller has
  // already stopped the main window script.
  static TMainMenuLoading* Show();

  // The letter and prompt step for t milliseconds into the animation.
  void StepLetters(unsigned t);

  int GetState() const { return mState; }
  bool IsDone() const { return mDone; }
  float GetCoverAlpha() const { return mCoverAlpha; }
  float GetLetterAlpha(int index) const { return mLetters[index]->mSpec.alpha; }
  float GetPromptAlpha() const { return mPrompt->mSpec.alpha; }

 private:
  LS50::TSpritePtr mBackground, mTitle, mPrompt;
  LS50::TSpritePtr mLetters[7];
  LS50::TSpritePtr mCover;
  float mCoverAlpha = 1;
  unsigned mStartTime = 0, mLastTime = 0;
  int mState = kClearing;
  bool mDone = false;
  bool mClosed = false;  // the layer is popped: a second close does nothing
};

#pragma once
// "snake_lock": a snake's head whose tongue the player pulls with the mouse.
// A full pull in one of eight directions is judged while the button is
// still down: the very first full pull ever made becomes the first of the
// combination, then up, then right. A right pull makes the eyes glow and
// lifts the tongue 30 pixels; a wrong one glows red, drops the tongue and
// starts the combination again. Three right pulls open the lock.

#include "core/base/vec.h"
#include "puzzles/puzzle.h"
#include "render/animated_sprite.h"

class TSnakeLock : public TPuzzle {
 public:
  static int PullLength(const LS50::TVec2& v);
  static float PullAngle(const LS50::TVec2& v);
  static int PullFrame(const LS50::TVec2& v);
  static bool IsFullPull(int frame) { return frame != 0 && frame % 3 == 0; }
  static float GlowEnvelope(float p);

  TSnakeLock();
  ~TSnakeLock() override;

  void Init() override;
  void Start() override {}
  void SaveState() override;
  void Skip() override;
  void RefreshTextures() override {}
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;
  bool OnMouseUp(LS50::TPoint p) override;

  // Takes the tongue as a click on it does (the hit test needs a renderer).
  void Grab() {
    if (mMode == 0) mDragging = true;
  }
  int GetStage() const { return mStage; }
  int GetMode() const { return mMode; }
  int GetFirstFrameToWin() const { return mFirstFrameToWin; }
  bool IsDragging() const { return mDragging; }
  float GetTongueY() const;
  const LS50::TVec2& GetPull() const { return mPull; }

 private:
  bool ReturnTongue(float dt);
  void JudgePull(int mode);
  void SetTongueY(float y);

  LS50::TSpritePtr mBackground, mEyesGlow, mRedEyesGlow, mTongueCover;
  LS50::TAnimatedSpritePtr mTongue;
  int mStage = 0;
  LS50::TVec2 mPull;
  int mMode = 0;
  float mProgress = 0;
  LS50::TPoint mLastMouse;
  bool mDragging = false;
  bool mSolved = false;
  int mFirstFrameToWin = -1;
};

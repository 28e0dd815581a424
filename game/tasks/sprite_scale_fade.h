#pragma once
// Scaling with a fade: a one-shot scale that fades out as it goes, and an
// endless cycle that scales while the alpha rises to a peak and falls.

#include "render/sprite.h"
#include "tasks/task_base.h"

class TSpriteScaleAndAlpha : public TSpriteTask {
 public:
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  float mStart = 1, mCurrent = 1, mDest = 0, mSpeed = 0, mDuration = 0, mProgress = 0, mAlpha = 1;
  bool bGrowing = false;
};

class TSpriteScaleAlphaLoop : public TTask_base {
 public:
  void Start() override;
  void Resume() override;
  bool Animate() override;

 private:
  unsigned mPrevTime = 0;
  bool bStarted = false;
  LS50::TSpritePtr mSprite;
  float mPeak = 0, mStartAlpha = 0, mDuration = 0, mDelay = 0, mDelayElapsed = 0;
  bool bDelaying = false;
  float mProgress = 0, mCurrent = 1, mCycleStart = 1, mDest = 0, mLerpStart = 1, mTurn = 0;
  float mRising = 0, mFalling = 0;
};

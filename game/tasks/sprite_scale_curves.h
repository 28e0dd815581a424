#pragma once
// Uniform scaling along a curve: after a start delay by speed, by duration
// through a root curve or shrinking inversely; and over a duration through
// an easing curve.

#include "render/sprite.h"
#include "tasks/task_base.h"

class TSpriteScaleAlt : public TSpriteTask {
 public:
  bool Animate() override;

 private:
  void Read(bool restoring) override;
  void Write(float scale);

  float mCurrent = 1, mStart = 1, mDest = 0, mSpeed = 0, mDuration = 0, mProgress = 0;
  bool bBySpeed = false, bGrowing = false, bLoop = false;
  float mElapsed = 0;
  float mDelay = 0;
  int mScaleType = 0;
};

class TSpriteScaleByDuration : public TSpriteTask {
 public:
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  unsigned mNow = 0;
  float mBegin = 1, mCurrent = 1, mDest = 0, mDuration = 0, mElapsed = 0, mChange = 0;
  int mMode = 7, mPower = 1;
};

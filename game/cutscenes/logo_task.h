#pragma once
// Gives one sprite a short eased push along a direction and back: kind 1
// pushes out from its place and returns halfway, any other kind swings
// through its place and comes back to it.

#include "core/base/vec.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

class TLogoTask : public TTask_reading {
 public:
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  LS50::TSpritePtr mTarget;
  unsigned mNow = 0, mLastTime = 0;
  bool bStarted = false;
  LS50::TVec3 mFrom, mCurrent, mTo, mBack;
  float mAngle = 0, mDuration = 1, mElapsed = 0, mRadius = 16;
  bool bSecondHalf = false;
};

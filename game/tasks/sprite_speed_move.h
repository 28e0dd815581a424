#pragma once
// Moves at a constant speed in pixels per second toward a destination,
// optionally after a start delay and in a loop with a pause.

#include "core/base/vec.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

class TSpriteMoveBySpeed : public TTask_base {
 public:
  void Start() override;
  void Resume() override;
  bool Animate() override;

 private:
  void SetUpVelocity(const LS50::TVec2& from);
  void StepAxis(int axis, float step);

  unsigned mPrevTime = 0;
  LS50::TSpritePtr mSprite;
  LS50::TVec2 mDest, mStart, mCurrent, mVelocity, mRemaining;
  float mSpeed = 0;
  bool bDone[2] = {false, false};
  bool bBothDone = false;
  bool bLoop = false;
  float mLoopPause = 0, mLoopTimer = 0;
  float mStartDelay = 0, mStartDelayTimer = 0;
  bool bStartDelay = false;
};

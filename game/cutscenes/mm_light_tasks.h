#pragma once
// Endless lights of the main-menu scene: a lamp on a rope that swings like a
// pendulum under a menu picture, and a searchlight beam that sweeps to and
// fro. Their sprites stay on the picture until the menu frees it.

#include "core/base/vec.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

class TMMLanternTask : public TTask_reading {
 public:
  bool Animate() override;

  const LS50::TSpritePtr& GetRope() const { return mRope; }
  const LS50::TSpritePtr& GetLamp() const { return mLamp; }

 private:
  void Read(bool restoring) override;

  unsigned mStartTime = 0;
  LS50::TSpritePtr mTarget, mLamp, mRope;
  float mElapsed = 0, mAngle = 0, mDuration = 1;
};

class TMMSearchLightTask : public TTask_reading {
 public:
  bool Animate() override;

  const LS50::TSpritePtr& GetBeam() const { return mBeam; }

 private:
  void Read(bool restoring) override;

  unsigned mStartTime = 0;
  LS50::TSpritePtr mTarget, mBeam;
  float mElapsed = 0, mAngle = 0, mDuration = 1;
  LS50::TVec2 mPoint;
  float mDirection = 1;
};

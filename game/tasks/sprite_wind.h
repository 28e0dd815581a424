#pragma once
// Wind sway: a sprite swings on a sine about its centre, for ever (with an
// optional shear, stretch or bob) or dying away over a time.

#include "core/base/vec.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

class TSpriteRotateByWind : public TSpriteTask {
 public:
  // Leaves the sprite upright at its saved position.
  ~TSpriteRotateByWind() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  float mSpeed = 1, mWind = 1, mAmp = 1, mCoef = 1, mDur = -1, mStartAngle = 0, mElapsed = 0;
  bool bScrew = false, bScale = false, bMove = false;
  LS50::TVec3 mSaved;
};

class TSpriteRotateByDur : public TSpriteTask {
 public:
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  float mSpeed = 1, mWind = 1, mAmp = 1, mCoef = 1, mElapsed = 0;
  LS50::TVec3 mSaved;
};

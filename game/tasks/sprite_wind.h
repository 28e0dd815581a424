#pragma once
// Wind sway: a sprite swings on a sine about its centre, for ever (with an
// optional shear, stretch or bob) or dying away over a time.

#include "core/base/vec.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

class TSpriteRotateByWind : public TSpriteTask {
 public:
  // Leaves the sprite at its saved position, turned by "start_ang" taken as
  // radians: upright with the default of 0.
  ~TSpriteRotateByWind() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  float mWind = 1, mSpeed = 1;
  LS50::TVec2 mCentre;
  float mAngle = 0;
  LS50::TVec3 mSaved;
  float mElapsed = 0, mAmp = 1, mCoef = 1;
  bool bScrew = false, bScale = false, bMove = false;
  float mDur = -1;  // -1: free mode
  float mStartAngle = 0;
};

class TSpriteRotateByDur : public TSpriteTask {
 public:
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  float mWind = 1, mSpeed = 1, mCoef = 1;
  LS50::TVec2 mCentre, mBasePos;
  float mAngle = 0;
  LS50::TVec3 mSaved;
  float mElapsed = 0, mAmp = 1;
};

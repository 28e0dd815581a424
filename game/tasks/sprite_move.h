#pragma once
// Time-driven sprite moves: straight (eased), accelerating or braking,
// along a Bézier curve, and moving while scaling.

#include "core/base/vec.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

class TSpriteMove : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  LS50::TVec2 mStart;
  LS50::TVec2 mDest;
  float mDuration = 0;
  float mElapsed = 0;
  LS50::str mInterp;
};

// Uniform acceleration from rest up to "speed" at the destination; the brake
// move runs the same path from "speed" down to rest.
class TSpriteAccelerateMove : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

 protected:
  // Pixels covered after elapsed seconds on a path of length pixels.
  virtual float Covered(float speed, float elapsed, float length) const;

 private:
  void Read(bool restoring) override;

  LS50::TVec2 mStart;
  LS50::TVec2 mDest;
  LS50::TVec2 mDistance;
  float mSpeed = 0;
  float mTotalTime = 0;
  float mElapsed = 0;
};

class TSpriteBrakeMove : public TSpriteAccelerateMove {
 protected:
  float Covered(float speed, float elapsed, float length) const override;
};

class TSpriteMoveBezier : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  float mDuration = 0;
  LS50::TVec2 mPoints[4];
  float mProgress = 0;
};

class TSpriteMoveAndScale : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;
  void Write();

  LS50::TVec2 mStart, mCurrent, mDest;
  float mDuration = 0, mElapsed = 0, mProgress = 0;
  float mStartScale = 1, mCurrentScale = 1, mTargetScale = 1;
  LS50::TVec2 mCentre;
  bool bLoop = false;
};

#pragma once
// Sprite rotations: by an angle over a phased progress, toward an angle at a
// speed (with a growing step in the extended form), spinning for a time or
// for ever, and turning while scaling. Angles are radians inside.

#include "core/base/vec.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

class TSpriteRotate : public TTask_complex {
 public:
  void Start() override;
  void Resume() override;
  void SaveProgress() override;
  void ReadParams() override;

 protected:
  void ApplyProgress() override;

 private:
  LS50::TSpritePtr mSprite;
  float mAngle = 0;
  float mApplied = 0;  // progress of the previous application
  bool bInvertX = false, bInvertY = false;
};

class TSpriteRotateBySpeed : public TSpriteTask {
 public:
  bool Animate() override;

 protected:
  // Reads the four position values and places the centre; the extended form
  // takes reals with the sprite's centre and position as defaults.
  virtual void ReadPlacement();
  // The turn of this frame for a step of s seconds.
  virtual float Turn(float s) { return s * mSpeed; }
  virtual void ReadMore() {}

  float mSpeed = 0;

 private:
  void Read(bool restoring) override;

  unsigned mNow = 0;
  bool bPositive = true, bFitful = false;
  float mDest = 0, mCurrent = 0, mForward = 0, mBackward = 0;
};

class TSpriteRotateExtended : public TSpriteRotateBySpeed {
 protected:
  void ReadPlacement() override;
  float Turn(float s) override;
  void ReadMore() override;

 private:
  float mElapsed = 0;
  float mExt = 0;
};

class TSpriteRotateLooped : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  float mSpeed = 0, mTimer = 0, mDuration = 0;
  LS50::TVec3 mSavedPosition;
  float mAngle = 0;
  bool bLoop = false;
};

class TSpriteScaleAndRotate : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  float mDestAngle = 0, mCurrentAngle = 0, mStartAngle = 0;
  float mDuration = 0, mElapsed = 0, mProgress = 0;
  float mStartScale = 1, mCurrentScale = 1, mDestScale = 1;
};

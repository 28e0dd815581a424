#pragma once
// Uniform sprite scaling toward one target: at a speed or over a duration
// (optionally looping), and relative to the sprite's present scale through
// a phased progress.

#include "render/sprite.h"
#include "tasks/task_base.h"

class TSpriteScale : public TSpriteTask {
 public:
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  unsigned mNow = 0;
  float mCurrent = 1, mLoopStart = 1, mDest = 0, mSpeed = 0, mDuration = 0, mProgress = 0, mStart = 1;
  bool bBySpeed = false, bGrowing = false, bLoop = false;
};

class TSpriteScale_relative : public TTask_complex {
 public:
  void Start() override;
  void Resume() override;
  void SaveProgress() override;
  void ReadParams() override;

 protected:
  void ApplyProgress() override;

 private:
  LS50::TSpritePtr mSprite;
  float mBase = 0;
  float mChange = 0;
};

// Scales each axis toward its own destination at its own speed.
class TSpriteScaleXY : public TSpriteTask {
 public:
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  float mCurrent[2] = {1, 1}, mDest[2] = {0, 0}, mSpeed[2] = {0, 0};
  bool bGrowing[2] = {false, false}, bDone[2] = {false, false};
};

// Each axis brakes uniformly from its speed to rest exactly on its
// destination, then holds it; never ends by itself.
class TSpriteBrakeScaleXY : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  float mStart[2] = {1, 1}, mDest[2] = {1, 1}, mChange[2] = {0, 0}, mSpeed[2] = {0, 0}, mBrakeTime[2] = {0, 0};
  float mElapsed = 0;
};

// Swings each axis's scale between its start and "scale" for ever; a killed
// oscillation leaves the scale it had at start.
class TSpriteScaleOscillation : public TSpriteTask {
 public:
  ~TSpriteScaleOscillation() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  float mCurrent[2] = {1, 1}, mFrom[2] = {1, 1}, mTo[2] = {1, 1}, mInitial[2] = {1, 1}, mHalf[2] = {0, 0};
  float mProgress[2] = {0, 0};
  bool bFrozen[2] = {false, false};
};

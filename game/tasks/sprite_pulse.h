#pragma once
// Scale pulses: a sprite (or a glowing clone drawn over it) grows to a
// destination scale and back to 1 a number of times.

#include "render/sprite.h"
#include "tasks/task_base.h"

class TSpriteScaleX : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

 protected:
  void Read(bool restoring) override;
  // Reads the pulse parameters; the sprite that pulses is mScaled.
  virtual void ReadCommon();

  LS50::TSpritePtr mScaled;

 private:
  float mDest = 0, mTarget = 0, mSpeed = 0, mCurrent = 1;
  int mCount = 0, mDone = 0, mHalves = 0;
  bool bPositive = false;
};

// Pulses a clone of the target (additive blend) added as its child; the
// clone is taken away when the task ends.
class TSpriteCenterScaleX : public TSpriteScaleX {
 public:
  ~TSpriteCenterScaleX() override;

 protected:
  void ReadCommon() override;
};

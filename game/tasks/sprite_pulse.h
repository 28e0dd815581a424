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
  // Reads the pulse parameters and takes the target sprite.
  virtual void ReadCommon();
  // The sprite that pulses: the target itself.
  virtual LS50::TSprite& Pulsed() { return *mSprite; }

 private:
  float mScale = 1;  // the scale of this step
  float mTarget = 0;  // the end of the running half
  float mDest = 0;
  float mSpeed = 0;  // scale per second
  bool mPositive = false;  // growing
  int mCount = 0;  // pulses done
  int mSubCount = 0;  // halves of the running pulse done
  int mPulses = 0;  // pulses to do
};

// Pulses a clone of the target (additive blend) added as its child; the
// clone is taken away when the task ends.
class TSpriteCenterScaleX : public TSpriteScaleX {
 public:
  ~TSpriteCenterScaleX() override;

 protected:
  void ReadCommon() override;
  LS50::TSprite& Pulsed() override { return *mClone; }

 private:
  LS50::TSpritePtr mClone;  // a child of the target while the task lives
};

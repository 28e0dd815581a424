#pragma once
// Shears a sprite (its m10 and m01 entries) from start to end values with
// an ease-in, once or back and forth; or swings m10 along a sine for ever.

#include "render/sprite.h"
#include "tasks/task_base.h"

class TSpriteScrew : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  // End and start shear of m10 (axis 0), then of m01 (axis 1).
  struct TAxisShear {
    float end = 0, start = 0;
  } mShear[2];
  float mDuration[2] = {1, 1};
  float mProgress[2] = {0, 0}, mDir[2] = {1, 1};
  bool bPingPong = false;
};

// Puts the sprite's start shear back when it ends.
class TSpriteSkewX : public TSpriteTask {
 public:
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  unsigned mNow = 0;
  float mProgress = 0, mDuration = 0, mMin = 0, mMax = 0, mStartValue = 0;
};

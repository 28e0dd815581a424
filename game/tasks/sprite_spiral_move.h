#pragma once
// Flies a sprite in three legs through two fixed screen points to its
// destination, circling about its path, turning and shrinking in steps;
// optionally back and forth for ever.

#include "core/base/vec.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

class TSpriteSpiralMove : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;
  // The point of the current leg from a to b, circling about the path;
  // moves on to the next leg once the leg's time has run out.
  LS50::TVec2 LegPoint(const LS50::TVec2& a, const LS50::TVec2& b);

  bool bLoop = false;
  LS50::TVec2 mStart, mDest;
  float mDestScale = 0;
  float mLegDuration = 0, mLegTime = 0;
  float mStartScale = 1;
  float mAngle = 0;
  int mLeg = 0;
};

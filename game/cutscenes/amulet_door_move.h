#pragma once
// "AmuletDoorMove": carries a sprite from its position to "dest" in "dur"
// seconds, first along a Bezier curve that sweeps out to the right, then one
// full turn of a spiral closing onto the destination. The last frame puts
// the sprite exactly on the destination. A saved move resumes where it
// stood. Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "tasks/task_base.h"

class TAmuletDoorMove : public TTask_base {
 public:
  static constexpr float kRadius = 200;

  void Start() override { SetUp(); }
  void Resume() override { SetUp(); }
  void SaveProgress() override;
  bool Animate() override;

  // The path's point at a fraction f of the move.
  LS50::TVec2 PathPoint(float f) const;
  float GetTurn() const { return mTurn; }

 private:
  void SetUp();

  unsigned mLast = 0;
  boost::shared_ptr<LS50::TSprite> mTarget;
  LS50::TVec2 mStart, mDest, mControl1, mControl2, mEntry;
  float mRadius = kRadius;
  float mTurn = 1, mDur = 0, mElapsed = 0;
};

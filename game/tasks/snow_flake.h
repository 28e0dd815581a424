#pragma once
// "SnowFlake", a comic effect: one sprite drifts along a fixed six-second
// path of six curves, turning and shrinking as it goes, and ends at the
// path's last point. Its progress is saved; a restored flake goes on from
// there. Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "tasks/task_base.h"

// The path, its turn and scale curves and its segment times are one constant
// table that every flake shares (PoseAt); the matrix is made afresh each frame.
class TSnowFlake : public TTask_base {
 public:
  static constexpr int kSegments = 6;
  static constexpr float kDuration = 6.0f;

  void Start() override { Setup(); }
  void Resume() override { Setup(); }
  void SaveProgress() override;
  bool Animate() override;

  float GetElapsed() const { return mElapsed; }
  // The pose at a time of the path (0 to 6 s): position, turn and scale.
  static void PoseAt(float t, LS50::TVec2& position, float& angle, float& scale);

 private:
  void Setup();

  unsigned mNow = 0, mPrevious = 0;
  boost::shared_ptr<LS50::TSprite> mTarget;
  float mElapsed = 0;
};

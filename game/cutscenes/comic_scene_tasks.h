#pragma once
// Two effects of comic pages, launched only by a comic's task manager.
// "ForestTask" scrolls three named layer sprites of the comic: the first
// creeps in until it passes x = -200, then all three move, until the third
// (the fastest, nearest) runs alone, starting again 1024 px to the left
// each time it reaches x = 0; it never ends. "PhoneTask" rings: a ring
// sound and a glow of its sprite rising, held and falling, over and over,
// while the comic task it waits for runs; then it ends dark at the next
// low point. Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "tasks/task_base.h"

class TForestTask : public TTask_base {
 public:
  static constexpr int kLayers = 3;

  void Start() override { Setup(); }
  void Resume() override { Setup(); }
  bool Animate() override;

  int GetStage() const { return mStage; }
  const LS50::TVec3& GetPosition(int i) const { return mPositions[i]; }

 private:
  void Setup();

  boost::shared_ptr<LS50::TSprite> mLayers[kLayers];
  LS50::TVec3 mPositions[kLayers];
  int mStage = 0;
  float mSpeed1 = 10, mSpeed2 = 500;
  unsigned mLast = 0;
};

class TPhoneTask : public TTask_base {
 public:
  static constexpr const char* kRing = "comics4_ring1";

  void Start() override;
  void Resume() override;
  void SaveProgress() override;
  bool Animate() override;

  float GetSpeed() const { return mSpeed; }
  bool IsStopping() const { return bStop; }
  int GetRings() const { return mRings; }

 private:
  void Ring();

  LS50::str mAwaited;
  bool bStop = false;
  boost::shared_ptr<LS50::TSprite> mTarget;
  bool bStarted = false;
  unsigned mNow = 0, mLast = 0;
  float mSpeed = 2;  // alpha per second; negative while the glow falls
  float mHold = 0;
  int mRings = 0;
};

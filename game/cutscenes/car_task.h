#pragma once
// The comic's four-second drive seen from inside a car: the scenery
// scrolls past at depth-giving speeds, slows and stops, the car body bobs
// and the wheel turns, all on a fixed timeline over named page sprites.
// Main thread only.

#include <boost/shared_ptr.hpp>

#include "tasks/task_base.h"

class TCarTask : public TTask_base {
 public:
  void Start() override { SetUp(); }
  void Resume() override { SetUp(); }
  bool Animate() override;

  enum { kCar, kWheel, kWood1, kWood2, kBush1, kBush2, kBushShadow1, kBushShadow2, kBeam1, kBeam2, kBeamShadow1,
         kBeamShadow2, kHouse1, kHouse2, kCount };

  float GetScrolled() const { return mScrolled; }
  bool IsWheelTurning() const { return bWheel; }

 private:
  void SetUp();
  void Events(unsigned t, unsigned dt);
  void Move(float s);
  void Shift(int sprite, float dx, float dy);

  bool bStarted = false;
  unsigned mNow = 0, mStart = 0, mLast = 0;
  boost::shared_ptr<LS50::TSprite> mSprites[kCount];
  bool bWheel = false;
  float mWheelSpeed = 0;
  bool bScroll = false;
  float mScrollSpeed = 0;
  bool bSway = false;
  float mSwaySpeed = 0;
  bool bBob = false;
  float mBobSpeed = 0;
  float mScrolled = 0;
};

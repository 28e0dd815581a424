#pragma once
// Small comic tasks that move named objects of a comic page by fixed rules:
// two layers drifting around their places (BCHouseTask), two backgrounds
// scrolling along a slope without a seam (BgCycleComics6), a car shrinking
// as it drives away (CarComics6). Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/random.h"
#include "core/base/vec.h"
#include "tasks/task_base.h"

class TComicsObjectRegistry;

// Seconds since the last reading of the task clock; the reading is kept.
class TComicMotionTask : public TTask_base {
 public:
  void Start() override { SetUp(); }
  void Resume() override { SetUp(); }

 protected:
  virtual void SetUp() = 0;
  float Step();
  TComicsObjectRegistry* Registry() const;
  unsigned mLast = 0;
};

class TBCHouseTask : public TComicMotionTask {
 public:
  bool Animate() override;

 private:
  void SetUp() override;
  boost::shared_ptr<LS50::TSprite> mFirst, mSecond;
  LS50::TVec2 mFirstBase, mSecondBase;
  LS50::TVec2 mState{0, 0};
  LS50::TVec2 mVelocity{0, 0};
  float mRadius = 10;
  LS50::TRandom mRandom;
};

class TBgCycleComics6 : public TComicMotionTask {
 public:
  bool Animate() override;

 private:
  void SetUp() override;
  boost::shared_ptr<LS50::TSprite> mFirst, mSecond;
  LS50::TVec2 mFirstBase, mSecondBase, mOffset;
  float mSpeed = 0;
  float mElapsed = 0;
  float mPeriod = 0;
};

class TCarComics6 : public TComicMotionTask {
 public:
  bool Animate() override;
  void SaveProgress() override;

 private:
  void SetUp() override;
  boost::shared_ptr<LS50::TSprite> mCar;
  float mDuration = 1;
  float mElapsed = 0;
};

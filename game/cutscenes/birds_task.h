#pragma once
// "BirdsTask": one frame-animated creature (a raven or one of three bats)
// in a scene's FX layer, flying from a start point to an end point with a
// random spread, again and again after random rests ("loop" = 1) or once.
// Ravens and the first bat fade out over the last quarter of a flight; the
// other bats wobble on a small circle instead. Nothing is saved: a restored
// task starts over. Its end takes the creature away. Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/random.h"
#include "core/base/vec.h"
#include "tasks/task_base.h"

class TFXScene;
namespace LS50 {
class TAnimatedSprite;
}

class TBirdsTask : public TTask_base {
 public:
  enum { kWaiting = 0, kFlying = 1, kResting = 2 };

  ~TBirdsTask() override;
  void Start() override;
  void Resume() override { Start(); }
  bool Animate() override;

  const boost::shared_ptr<LS50::TAnimatedSprite>& GetCreature() const { return mSprite; }
  int GetState() const { return mState; }
  float GetRestTime() const { return mRestTime; }
  const LS50::TVec3& GetFlightStart() const { return mFlightStart; }
  const LS50::TVec3& GetFlightEnd() const { return mFlightEnd; }

 private:
  TFXScene* Layer() const;
  LS50::str SpriteName() const;
  float Random(float lo, float hi);
  LS50::TVec3 Spread(const LS50::TVec3& point, int first);
  void Place(float scale, const LS50::TVec3& position);
  void BeginFlight();
  void EndFlight();
  void Wobble(float dt);

  boost::shared_ptr<LS50::TAnimatedSprite> mSprite;
  LS50::TVec3 mPosition;
  float mFlightScale = 1;
  float mWobbleAngle = 0, mWobbleLimit = 0, mWobbleTarget = 0, mWobbleRadius = 0, mWobbleSpeed = 1;
  int mKind = 0;
  int mState = kWaiting;
  LS50::TVec3 mStart, mEnd, mFlightStart, mFlightEnd;
  float mStartScale = 1, mEndScale = 1;
  float mSpread[4] = {};
  float mElapsed = 0, mRestTime = 0, mShortestRest = 2, mLongestRest = 5, mDelay = 1, mDuration = 5;
  unsigned mLast = 0;
  bool bLoop = true, bFast = false;
  LS50::str mScene;
  LS50::TRandom mRandom;
};

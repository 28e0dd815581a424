#pragma once
// Sprites with a life of their own: "StarFallTask" makes a shooting star
// cross the screen again and again; "SpritePickUpDust" crumbles a picked-up
// object into dust while it shrinks and fades (3 s); "RandomMove" lets a
// sprite wander with random turns, speed and size, wrapping at the screen
// edges; "WitchTask" circles a sprite round a centre on a shrinking radius.
// Main thread only.

#include <list>

#include <boost/shared_ptr.hpp>

#include "core/base/random.h"
#include "core/base/vec.h"
#include "tasks/task_base.h"

class TFxSprite;

// A random number source as the effects use it: u in [0, 1) and the
// symmetric v in [-1, 1). A generator of its own: reseeding the process-wide
// rand() with the timer would restart every other user's sequence.
class TEffectRandom {
 public:
  void Seed();
  float U() { return mRandom.RandFloat(); }
  float V() { return mRandom.RandFloat() * 2 - 1; }

 private:
  LS50::TRandom mRandom;
};

class TStarFallTask : public TTask_base {
 public:
  void Start() override;
  void Resume() override { Start(); }
  void SaveProgress() override;
  bool Animate() override;

  bool IsFlying() const { return bFlying; }
  const LS50::TVec3& GetFlightStart() const { return mStart; }

 private:
  boost::shared_ptr<LS50::TSprite> mTarget;
  LS50::TVec3 mStart, mPosition;
  float mStartY = -100, mDestY = 200, mX2 = 1024, mX1 = 0;
  float mAngle = 0, mAlpha = 1, mTimer = 0, mDur = 1, mFlightTime = 1, mProgress = 0;
  unsigned mLast = 0;
  bool bFlying = true;
  float mPause = 3, mScale = 1;
  TEffectRandom mRandom;
};

// The duration is a constant, and the scan's point, last emitter, start indices
// and texture size are locals of MakeEmitters: the scan runs once, in the first frame.
class TSpritePickUpDust : public TTask_base {
 public:
  static constexpr int kMaxEmitters = 26;
  static constexpr float kDuration = 3;

  void Start() override;
  void Resume() override { Start(); }
  bool Animate() override;

  size_t GetEmitterCount() const { return mEmitters.size(); }

 private:
  void MakeEmitters();

  unsigned mLast = 0;
  bool bStarted = false;
  boost::shared_ptr<LS50::TSprite> mTarget;
  float mElapsed = 0, mProgress = 0;
  std::list<boost::shared_ptr<TFxSprite>> mEmitters;
};

class TRandomMove : public TTask_base {
 public:
  void Start() override;
  void Resume() override { Start(); }
  void SaveProgress() override;
  bool Animate() override;

  float GetScale() const { return mScale; }
  const LS50::TVec3& GetPosition() const { return mPosition; }

 private:
  void NewScaleTarget(float previous);

  boost::shared_ptr<LS50::TSprite> mTarget;
  LS50::TVec3 mPosition;
  float mHeading = 0, mEndHeading = 0, mTurnAngle = 0;
  unsigned mLast = 0;
  float mSpeed = 400, mBaseSpeed = 400, mSpeedDelta = 100, mStartHeading = 0, mTurnTimer = 0, mTurnDuration = 1;
  float mTurnRate = 1, mTurnDelta = 0.5f;
  float mScale = 1, mScaleTarget = 1, mPreviousTarget = 1, mMaxScale = 2, mMinScale = 0.1f, mMiddleScale = 1;
  TEffectRandom mRandom;
};

class TWitchTask : public TTask_base {
 public:
  void Start() override;
  void Resume() override;
  void SaveProgress() override;
  bool Animate() override;

  float GetRadius() const { return mCurrentRadius; }

 private:
  unsigned mNow = 0, mLast = 0;
  bool bStarted = false;
  boost::shared_ptr<LS50::TSprite> mTarget;
  LS50::TVec2 mCentre;
  float mDur = 0, mElapsed = 0, mRadius = 0, mCurrentRadius = 0, mAngle = 0, mHalfSecond = 0;
};

#pragma once
// Small scene effects: "Compass" swings its sprite between two angles (with
// an optional tremor of up to 4 degrees); "SpriteFadedRotateOscilation"
// wobbles its sprite with a sine that dies away over "dur"; "FormParticles"
// spreads sparkles over a picture's shape while the picture shrinks and
// fades; "PlayNamedSound2" sets the volumes of two looping television sounds
// from the global state "bg12.sound.volume". Main thread only.

#include <list>

#include <boost/shared_ptr.hpp>

#include "core/base/random.h"
#include "core/base/vec.h"
#include "tasks/task_base.h"

class TCompass : public TTask_base {
 public:
  static constexpr float kTremor = 4 * 3.1415927f / 180;

  void Start() override;
  void Resume() override;
  void SaveProgress() override;
  bool Animate() override;

  float GetAngle() const { return mAngle; }
  float GetSpeed() const { return mSpeed; }
  bool IsTurningUp() const { return bTurn; }

 private:
  void Read();
  void Apply(float angle);

  bool bTimerStarted = false;
  unsigned mNow = 0, mLast = 0;
  boost::shared_ptr<LS50::TSprite> mTarget;
  float mLow = 0, mHigh = 0, mAngle = 0, mDur = 1;
  LS50::TVec3 mPosition;
  bool bTurn = true;
  float mSpeed = 1;
  bool bTremor = false;
  LS50::TRandom mRandom;
};

class TSpriteFadedRotateOscilation : public TTask_base {
 public:
  void Start() override;
  void Resume() override { Start(); }
  void SaveProgress() override;
  bool Animate() override;

 private:
  unsigned mLast = 0;
  boost::shared_ptr<LS50::TSprite> mTarget;
  float mElapsed = 0, mAmplitude = 0, mCount = 1, mDur = 0, mSign = 1;
};

class TFormParticles : public TTask_base {
 public:
  static constexpr int kMaxAttempts = 64;
  static constexpr int kMaxPoints = 17;

  void Start() override;
  void Resume() override;
  bool Animate() override;

  const std::list<LS50::TVec3>& GetPoints() const { return mPoints; }
  static LS50::str ParticleName(const LS50::TVec3& point);

 private:
  boost::shared_ptr<LS50::TSprite> mTarget;
  LS50::TVec3 mCorner;
  std::list<LS50::TVec3> mPoints;
  float mElapsed = 0, mProgress = 0, mDur = 3;
  unsigned mLast = 0;
  int mAttempts = 0, mNext = 0;
  LS50::str mParticle;
  bool bFinished = false;
  int mHits = 0;
};

class TPlayNamedSound2 : public TTask_base {
 public:
  void Start() override;
  void Resume() override;
  void SaveProgress() override;
  bool Animate() override;

  float GetVolume(int i) const { return i == 0 ? mVolume1 : mVolume2; }

 private:
  LS50::str mSound1, mSound2;
  float mVolume1 = 0, mVolume2 = 0;
};

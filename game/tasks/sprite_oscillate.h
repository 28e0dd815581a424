#pragma once
// Tasks that make a sprite waver: an alpha pulse, a sine swing of the
// position, a rocking about a pivot, a trip between two points, a sideways
// shake under an envelope and a tremor through a programme of phases.

#include "core/base/vec.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

// The sprite, the previous frame's time and the started flag are TSpriteTask's; the alpha is
// reached through the held sprite, so no pointer into it is kept.
class TSpriteAlphaOscillation : public TSpriteTask {
 public:
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  bool bKill = false;
  float mKillTime = 0, mKillClock = 0;
  unsigned mNow = 0;
  float mProgress = 0, mDuration = 0, mMin = 0, mMax = 0, mStartAlpha = 0;
};

// The position is written through the held sprite, so no pointers into it
// are kept.
class TSpriteOscillation_forward : public TTask_complex {
 public:
  void Start() override;
  void Resume() override;
  void SaveProgress() override;
  void ReadParams() override;

 protected:
  void ApplyProgress() override;

 private:
  LS50::TSpritePtr mSprite;
  float mBaseX = 0, mBaseY = 0, mAmpX = 0, mAmpY = 0;
  bool bActiveX = false, bActiveY = false;
};

class TSpriteHolderOscillation : public TTask_complex {
 public:
  void Start() override;
  void Resume() override;
  void SaveProgress() override;
  void ReadParams() override;

 protected:
  void ApplyProgress() override;

 private:
  float Swing(float p) const;

  LS50::TSpritePtr mSprite;
  float mAmplitude = 0;
  LS50::TVec2 mCentre;
};

// Never ends by itself; puts the sprite back on its start when destroyed.
// The sprite, the previous frame's time and the started flag are TSpriteTask's.
class TSpriteTwoPointOscillation : public TSpriteTask {
 public:
  ~TSpriteTwoPointOscillation() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  unsigned mNow = 0;
  LS50::TVec2 mA, mB, mHome;
  float mDuration = 0, mElapsed = 0;
};

// Puts the sprite back on its base when destroyed.
// The sprite, the previous frame's time and the started flag are TSpriteTask's.
class TSpriteShake : public TSpriteTask {
 public:
  ~TSpriteShake() override;
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  float mAmplitude = 1, mPeriod = 1, mMode = 1;
  bool bRising = false, bFalling = false;
  float mTimer = 0, mDuration = 1;
  LS50::TVec3 mCurrent, mBase;
};

// The sprite, the previous frame's time and the started flag are TSpriteTask's; the
// position is written through the held sprite, so no pointers into it are kept.
class TSpriteTremor : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

  int GetPhase() const { return mPhase; }

 private:
  void Read(bool restoring) override;

  unsigned mNow = 0;
  float mCycleProgress = 0, mPhaseProgress = 0, mCycleDuration = 0;
  float mPhaseDurations[6] = {};
  int mPhase = 0;
  int mCycleCounts[6] = {};
  int mCycleCounter = 0;
  float mAmpX = 0, mAmpY = 0;
  float mFactors[6] = {};
  float mBaseX = 0, mBaseY = 0;
  bool bActiveX = false, bActiveY = false;
};

#pragma once
// Scene darkness that the player's flashlight drives away.
// "Darkness_Destroyer" watches one dark area of a scene: when the switched-on
// flashlight points into it, it sets "<particle_name>.darkness_controll.state"
// to "off" and, in its easy form, dissolves its cloud particles and fades a
// picture out over four seconds. "Flash_Darkness" shows a light spot that
// follows the pointer on the game screen's FX layer. Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "tasks/task_base.h"

class TFXScene;

class TDarkness_Destroyer : public TTask_base {
 public:
  // Light states; 1, 3 and 5 only come from scripts or saved progress and
  // act like 2, 4 and 6.
  enum { kLightNone = 0, kLightReached = 2, kLightSearching = 4, kLightOff = 6 };
  // Darkness states.
  enum { kRising = 0, kFull = 1, kFalling = 2, kGone = 3 };
  static constexpr float kDissolveSeconds = 4;

  void Start() override { SetUp(false); }
  void Resume() override { SetUp(true); }
  void SaveProgress() override;
  bool Animate() override;
  // Flashlight switched as the script says (the display's own switch is
  // followed on the next pass only when it changes).
  void SetFlash(bool on);

  int GetLightState() const { return mLightState; }
  int GetDarknessState() const { return mDarknessState; }
  float GetLevel() const { return mLevel; }
  float GetTimer() const { return mTimer; }
  bool IsDissolving() const { return bDissolving; }
  const LS50::TRect& GetArea() const { return mRect; }

 private:
  void SetUp(bool restoring);
  void Destroy();
  TFXScene* Layer() const;
  LS50::str StateKey() const;
  void FollowFlashlight();
  void StepLevel(float dt);

  float mLevel = 0, mLevelRate = 1;
  unsigned mNow = 0, mLastTime = 0;
  bool bStarted = false;
  LS50::TRect mRect;
  float mCenterX = 0, mCenterY = 0;
  float mTimer = 0;
  int mLightState = kLightNone;
  int mDarknessState = kRising;
  boost::shared_ptr<LS50::TSprite> mPic;
  LS50::str mScene, mParticleName;
  bool bAlive = true, bFlashOn = false, bEasy = false, bDissolving = false;
};

class TFlash_Darkness : public TTask_base {
 public:
  ~TFlash_Darkness() override;
  void Start() override;
  void Resume() override { Start(); }
  bool Animate() override;
  void SetSpotVisible(bool visible);

  const boost::shared_ptr<LS50::TSprite>& GetSpot() const { return mSpot; }

 private:
  boost::shared_ptr<LS50::TSprite> mParent, mSpot;
};

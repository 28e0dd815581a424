#pragma once
// A ghost's apparition on a scene or comic page: "GhostRotation" moves the ghost along a
// circle; "GhostSprite" bobs it and circles four faint additive copies
// around it, each pulsing at its own rate; "GhostSpot" blooms four glow
// spots one after the other. Copies and spots wait hidden until the ghost
// has faded in (its alpha rising past 0.7, or exactly 1 and shown), and wind
// down once its alpha falls. They live in the FX layer of the task's scene
// (on a comic page, in the comic layer "layer"), are not saved (a restored
// task makes them again) and leave with the task. In a game all three
// belong to their scene. Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "tasks/task_base.h"

class TGhostRotation : public TTask_base {
 public:
  // Leaves the ghost at its rest point, on a half-height ellipse round the
  // centre.
  ~TGhostRotation() override;
  void Start() override;
  void Resume() override { Start(); }
  bool Animate() override;

  float GetAngle() const { return mAngle; }
  const boost::shared_ptr<LS50::TSprite>& GetTarget() const { return mTarget; }

 private:
  float StartAngle() const;

  unsigned mNow = 0, mLastMove = 0;
  bool bStarted = false, bLoop = false, bLeft = false;
  boost::shared_ptr<LS50::TSprite> mTarget;
  float mX = 0, mY = 0, mR = 0, mSpeed = 1, mAngle = 0, mEndAngle = 6.28f;
};

class TGhostSprite : public TTask_base {
 public:
  static constexpr int kCopies = 4;

  ~TGhostSprite() override;
  void Start() override;
  void Resume() override { Start(); }
  bool Animate() override;

  const boost::shared_ptr<LS50::TSprite>& GetCopy(int i) const { return mCopies[i]; }
  bool IsActive() const { return bActive; }

 private:
  void Bob(float dt);
  void Pulse(int i, float dt);

  unsigned mNow = 0, mLastUpdate = 0;
  bool bStarted = false;
  bool bTurnBack[kCopies] = {}, bRising[kCopies] = {};
  boost::shared_ptr<LS50::TSprite> mGhost;
  boost::shared_ptr<LS50::TSprite> mCopies[kCopies];
  float mX = 0, mY = 0, mR = 0, mSpeed = 1;
  float mAlphaSpeed[kCopies] = {}, mAlphaTarget[kCopies] = {}, mAlphaOther[kCopies] = {}, mAlpha[kCopies] = {};
  LS50::TVec2 mCreationOffset[kCopies];
  LS50::str mComicLayer;
  int mMainLayer = 0;
  LS50::str mTexture, mPrefix;
  float mAngle[kCopies] = {};
  float mBaseY = 0, mBobHeight = 2, mBobSpeed = 0, mBobY = 0;
  float mPreviousAlpha = 0;
  bool bGoingDown = false, bAlive = true, bActive = false;
};

class TGhostSpot : public TTask_base {
 public:
  static constexpr int kSpots = 4;

  ~TGhostSpot() override;
  void Start() override;
  void Resume() override { Start(); }
  bool Animate() override;

  const boost::shared_ptr<LS50::TSprite>& GetSpot(int i) const { return mSpots[i]; }
  bool IsFinished(int i) const { return bFinished[i]; }

 private:
  void Bloom(int i, float dt);
  LS50::str SpotName(int i) const;
  int SpotLayer(int i) const;

  unsigned mNow = 0, mLastUpdate = 0;
  bool bStarted = false;
  bool bActive[kSpots] = {}, bFadingIn[kSpots] = {};
  boost::shared_ptr<LS50::TSprite> mSpots[kSpots];
  boost::shared_ptr<LS50::TSprite> mGhost;
  bool bFinished[kSpots] = {};
  bool bRepeat = true;
  LS50::str mComicLayer;
  int mLayer = 0;
  LS50::str mPrefix;
  float mElapsed = 0, mPreviousAlpha = 0, mFadeIn = 0, mFadeOut = 0, mStartScale = 0.5f, mEndScale = 1.2f;
  float mScale[kSpots] = {}, mTime[kSpots] = {};
  float mX = 0, mY = 0, mDur = 0;
};

#pragma once
// Tasks that work on whole scenes of the running chapter: a zoom-and-fade
// transition into another scene, a zoom into the current scene under the
// fader, and a timed scale of the current scene with an optional walking
// sway. They need the gameplay task manager as owner (its window and
// chapter); under another owner they end at once without effect. The
// transitions hold the block reason "kSceneChanging" while they run.
// Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "tasks/task_base.h"

class TChapter;
class TGameplayWindow;

// Steps the transitions share: GUI and game screen on or off; the close
// button and note after the current scene's hidden-object flag; the block,
// the bag closed, the clue list hidden and the decks out.
void SetDisplayActive(TGameplayWindow* window, bool active);
void FollowHoScene(TGameplayWindow* window, TChapter* chapter, bool withNote);
void LeaveDisplay(TGameplayWindow* window);

// The frame step shared by the three: the first run stamps the clock.
class TSceneTaskClock {
 public:
  // Seconds since the previous call (0 on the first).
  float Step(unsigned now);

 private:
  bool bStarted = false;
  unsigned mPrevious = 0;
};

class TScaleAndAlphaSetSceneTask : public TTask_base {
 public:
  void Start() override;
  void Resume() override;
  bool Animate() override;

  int GetState() const { return mState; }

 private:
  bool Bind();

  TSceneTaskClock mClock;
  float mElapsed = 0;
  int mState = 0;
  TGameplayWindow* mWindow = nullptr;
  TChapter* mChapter = nullptr;
  LS50::str mDestination;
  LS50::str mPrevious;
  float mDuration = 1;
  LS50::TVec2 mCentre;
  float mEndAlpha = 0;
  float mFullAlpha = 1;
  float mTargetScale = 1.5f;
  float mStartScale = 1;
  float mFadeStart = 0.7f;
  bool bSameScene = false;
};

class TScaleAndMoveScene : public TTask_base {
 public:
  void Start() override;
  void Resume() override;
  bool Animate() override;

 private:
  bool Bind();

  TSceneTaskClock mClock;
  float mElapsed = 0;
  int mState = 0;
  TGameplayWindow* mWindow = nullptr;
  TChapter* mChapter = nullptr;
  float mDuration = 1;
  LS50::TVec2 mCentre;
  float mFaderEndAlpha = 1;
  float mSceneAlpha = 0;
  boost::shared_ptr<LS50::TSprite> mFader;
  float mTargetScale = 1.5f;
  float mStartScale = 1;
  float mFadeStart = 0.7f;
  bool bResumed = false;
};

class TSceneScale : public TTask_base {
 public:
  void Start() override { Read(false); }
  void Resume() override { Read(true); }
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring);

  float mStartScale = 1;
  float mScale = 1;
  float mDestScale = 2;
  float mTimer = 0;
  float mCentreX = 619, mCentreY = 384;
  TSceneTaskClock mClock;
  float mDuration = 0;
  float mProgress = 0;
  TChapter* mChapter = nullptr;
  bool bSway = false;
  boost::shared_ptr<LS50::TSprite> mPivot;
  float mAngle = 0;
  LS50::TVec3 mPosition;
  LS50::TVec3 mBasePosition;
  int mSteps = 4;
  float mAmplitude = 200;
  bool bRunning = false;
};

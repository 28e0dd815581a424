#pragma once
// The two plain scene transitions: "FadeAndSetScene" fades the game screen
// to black through the "fxgs" fader, switches scene behind it and fades
// back once the new scene is there; "NewSceneAlphaAppear" lays the target
// scene over the current one and raises its alpha. Both hold the block
// "kSceneChanging" and switch the GUI and game screen off while they run.
// A saved transition resumes by going to its target at once. They need the
// gameplay task manager as owner and a current scene; without either they
// log one line and end. Main thread only.

#include <boost/shared_ptr.hpp>

#include "gui/scene_transition.h"

class TFadeAndSetSceneTask : public TTask_base {
 public:
  void Start() override;
  void Resume() override;
  bool Animate() override;

  int GetStage() const { return mStage; }

 private:
  bool Bind();
  bool RunStage(float seconds);
  // True once the fader reached the target alpha.
  bool MoveFader(float seconds, float speed);

  TSceneTaskClock mClock;
  int mStage = 0;
  boost::shared_ptr<LS50::TSprite> mFader;
  TGameplayWindow* mWindow = nullptr;
  TChapter* mChapter = nullptr;
  LS50::str mTarget;
  LS50::str mLeaving;
  float mTargetAlpha = 0;
  float mFadeOutSpeed = 0;
  float mFadeInSpeed = 0;
  bool bRising = false;
  bool bResumed = false;
};

class TNewSceneAlphaAppearTask : public TTask_base {
 public:
  void Start() override;
  void Resume() override;
  bool Animate() override;

  int GetStage() const { return mStage; }
  float GetAlpha() const { return mAlpha; }

 private:
  bool Bind();
  bool RunStage(float seconds);

  TSceneTaskClock mClock;
  int mStage = 0;
  TGameplayWindow* mWindow = nullptr;
  TChapter* mChapter = nullptr;
  LS50::str mTarget;
  LS50::str mPrevious;
  float mTargetAlpha = 0;
  float mAlphaSpeed = 0;
  float mAlpha = 0;
  bool bJump = false;
};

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
class TScene;

// Steps the transitions share: GUI and game screen on or off; the close
// button and note after the current scene's hidden-object flag; the block,
// the bag closed, the clue list hidden and the decks out.
void SetDisplayActive(TGameplayWindow* window, bool active);
void FollowHoScene(TGameplayWindow* window, TChapter* chapter, bool withNote);
void LeaveDisplay(TGameplayWindow* window);
// The trace line of a transition's end: its type, where it led and how
// long it took.
void TraceTransitionEnd(const char* type, const LS50::str& scene, unsigned ms);

// The frame step shared by the scene tasks: the first run stamps the clock.
// The transitions' steps that take one frame each take one frame of the
// 60 Hz frame timer they were made for, counted from the first run: a
// slower frame runs every such step whose frame has come, so that a
// transition keeps its length at any frame rate (at 60 frames a second, a
// step a frame). Mends: with a step a frame, a slow machine stretched every
// transition (three times as long at 20 frames a second).
class TSceneTaskClock {
 public:
  static constexpr float kFrameMs = 1000.0f / 60.0f;

  // Seconds since the previous call (0 on the first).
  float Step(unsigned now);

  // One frame of a transition's state machine. state() is the state now;
  // timed(state) tells a state that runs over time (run then gets the
  // seconds it runs for, and calls EndTimed when it ends) from one that
  // takes a frame; run(seconds) runs the state now and returns whether the
  // task goes on.
  template <class State, class Timed, class Run>
  bool RunFrame(float seconds, const State& state, const Timed& timed, const Run& run);
  // A timed state ended over seconds before now: the next step is due one
  // frame after the timer frame in which it ended.
  void EndTimed(float over);
  // Engine ms from the first run to now.
  unsigned ElapsedMs() const { return mElapsedMs; }

 private:
  // Timer frames from the first run to now, rounded (so a frame of 16 or
  // 17 ms counts one).
  int Frames() const;
  // Whether the next one-frame step is due; counts it when it is.
  bool TakeStep();

  bool bStarted = false;
  unsigned mPrevious = 0;
  unsigned mElapsedMs = 0;
  int mPreviousFrames = 0;  // Frames() at the call before
  int mStepFrame = -1;      // the timer frame of the last one-frame step
};

template <class State, class Timed, class Run>
bool TSceneTaskClock::RunFrame(float seconds, const State& state, const Timed& timed, const Run& run) {
  bool entered = false;  // the timed state began within this frame
  while (true) {
    if (timed(state())) {
      if (entered) {
        // It runs from the step before it, when a timer frame has passed since.
        if (mStepFrame >= Frames()) return true;
        seconds = (static_cast<float>(mElapsedMs) - mStepFrame * kFrameMs) / 1000.0f;
      }
      if (!run(seconds)) return false;
      if (timed(state())) return true;
      entered = false;
    } else {
      if (!TakeStep()) return true;
      if (!run(0.0f)) return false;
      entered = true;
    }
  }
}

class TScaleAndAlphaSetSceneTask : public TTask_base {
 public:
  void Start() override;
  void Resume() override;
  bool Animate() override;

  int GetState() const { return mState; }

 private:
  bool Bind();
  bool RunState(TScene* current, float seconds);

  float mElapsed = 0;
  TSceneTaskClock mClock;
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
  bool RunState(TScene* current, float seconds);

  float mElapsed = 0;
  TSceneTaskClock mClock;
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

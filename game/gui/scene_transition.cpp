/*
 * Drives scene changes and scene scaling frame by frame. Start or Resume finds the window and
 * chapter through the task's owner; Animate then advances the task's clock and, for the two
 * transitions, lets RunFrame call RunState for the timer frames that have passed. State 0 raises
 * the block, state 1 zooms over time through ZoomStep, and the later states reset the scene and
 * lower the block. A new way out after state 0 must therefore lower the block itself. TSceneScale
 * has no states and works out its scale from the time run so far.
 */
#include "gui/scene_transition.h"

#include <algorithm>
#include <cmath>

#include "scene/fx_screen.h"
#include "gui/clue_system.h"
#include "gui/gui.h"
#include "base/block_system.h"
#include "scene/chapter.h"
#include "scene/game_screen.h"
#include "scene/gameplay_window.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "scene/scene.h"
#include "render/sprite.h"
#include "tasks/easing.h"
#include "tasks/sprite_task_util.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {

float Zoom(float p) { return ApplyEasing(&p, 1, 3); }

// One zoom step: the progress after adding seconds, the scale set on the
// scene, and the fade fraction (0 until the fade start, 1 at the end).
float ZoomStep(TScene* scene, float& elapsed, float seconds, float duration, float targetScale, float fadeStart,
               float* fade) {
  // With a duration of 2 s and a fade start of 0.7, 1.7 s elapsed gives p = 0.85 and a fade of
  // 0.15 / 0.3 = 0.5.
  elapsed += seconds;
  // No duration would give 0/0 and never end, the scene change blocked for good.
  const float p = duration > 0 ? elapsed / duration : 1.0f;
  *fade = p >= fadeStart ? std::min(1.0f, (p - fadeStart) / (1.0f - fadeStart)) : 0.0f;
  // The scale uses p capped at 1, so a late frame does not zoom past the target. Callers get p
  // uncapped and take p >= 1 as the end.
  scene->SetScale(1.0f + (targetScale - 1.0f) * Zoom(std::min(p, 1.0f)));
  return p;
}

}  // namespace

// Either part may be missing; the other is still switched.
void SetDisplayActive(TGameplayWindow* window, bool active) {
  if (TGui* gui = window->GetGui()) gui->SetActive(active);
  if (gamescreen* screen = window->GetGameScreen()) screen->SetActive(active);
}

// Reads the chapter's current scene at the time of the call, so it has to come after the scene
// switch. Without withNote the note stays as it is.
void FollowHoScene(TGameplayWindow* window, TChapter* chapter, bool withNote) {
  TGui* gui = window->GetGui();
  TScene* scene = chapter->GetCurrentScene();
  if (!gui || !scene) return;
  gui->SetCloseButtonVisible(scene->bHoScene);
  if (!withNote) return;
  if (scene->bHoScene)
    gui->NoteHide();
  else
    gui->NoteShow();
}

// The block raised here is lowered by the last state of the transition, which also switches the
// display on again.
void LeaveDisplay(TGameplayWindow* window) {
  window->GetBlockSystem()->AddBlock(kSceneChanging, 1);
  TGui* gui = window->GetGui();
  if (gui) {
    gui->ForceCloseBag();
    gui->HideActiveClueList();
  }
  SetDisplayActive(window, false);
  if (TClueSystem* clues = gui ? gui->GetClueSystem() : nullptr) clues->MoveDecksOut(0);
}

// The slow-machine measure (bench/transition_time.sh) reads these lines.
void TraceTransitionEnd(const char* type, const str& scene, unsigned ms) {
  LS50::Trace(str::Printf("SceneTransition: %s to '%s' took %u ms", type, scene.c_str(), ms));
}

float TSceneTaskClock::Step(unsigned now) {
  if (!bStarted) {
    bStarted = true;
    mPrevious = now;
  }
  const float seconds = TaskUtil::StepSeconds(now, mPrevious);
  // Taken before the elapsed time grows: EndTimed needs the frame count as it stood at the
  // previous call.
  mPreviousFrames = Frames();
  // Unsigned subtraction keeps the difference right even when the clock wraps past zero.
  mElapsedMs += now - mPrevious;
  mPrevious = now;
  return seconds;
}

int TSceneTaskClock::Frames() const { return static_cast<int>(std::floor(mElapsedMs / kFrameMs + 0.5f)); }

void TSceneTaskClock::EndTimed(float over) {
  // The first timer frame at or after the end; at least the frame after the
  // previous call's (which had not reached it), at most this one.
  const float end = static_cast<float>(mElapsedMs) - std::max(0.0f, over) * 1000.0f;
  // The 0.01 absorbs float rounding, so an end right on a frame does not slip to the next. At 1010
  // ms with 0.01 s over, the end is 1000 ms, which is frame 60.
  const int frame = static_cast<int>(std::ceil(end / kFrameMs - 0.01f));
  // The inner min keeps the lower bound from exceeding the upper one, which std::clamp requires.
  // With calls at 950 ms (frame 57) and 1010 ms (frame 61), frame 60 lies within 58 to 61 and
  // stays, so the step of frame 61 is due in this same call.
  mStepFrame = std::clamp(frame, std::min(mPreviousFrames + 1, Frames()), Frames());
}

bool TSceneTaskClock::TakeStep() {
  // The count starts at -1, so the first step runs on the first call, at frame 0. A following call
  // 50 ms later stands at frame 3 and lets up to three steps through.
  if (mStepFrame + 1 > Frames()) return false;
  ++mStepFrame;
  return true;
}

// Zoom-and-fade transition.

bool TScaleAndAlphaSetSceneTask::Bind() {
  // A missing owner, window or chapter leaves mChapter null, which Animate takes as the sign to
  // end.
  mWindow = mOwner ? mOwner->mGamewindow : nullptr;
  mChapter = mWindow ? mWindow->GetChapter() : nullptr;
  if (!mChapter) return false;
  mPrevious = mChapter->GetCurrentSceneName();
  mDestination = mParams->GetStr("scene");
  // Scripts may name the scene or pass it as the first positional argument; the name wins. The
  // nested defaults in Start work the same way.
  if (mDestination.ByteLength() == 0) mDestination = mParams->GetStr("1");
  return true;
}

void TScaleAndAlphaSetSceneTask::Start() {
  if (!Bind()) return;
  mDuration = mParams->GetReal("dur", mParams->GetReal("2", 1));
  mCentre = LS50::TVec2(mParams->GetReal("centerx", mParams->GetReal("3", 619)),
                        mParams->GetReal("centery", mParams->GetReal("4", 384)));
  mTargetScale = mParams->GetReal("scale_value", 1.5f);
  mFadeStart = mParams->GetReal("alpha_begin_progress_value", 0.7f);
  bSameScene = mPrevious == mDestination;
  // Loaded before the first Animate, so the destination is there when state 0 makes it the new
  // scene.
  if (!mChapter->HasScene(mDestination)) mChapter->LoadScene(mDestination, mPrevious);
}

// The zoom parameters are not read again: bSameScene sends the first Animate straight to the
// destination.
void TScaleAndAlphaSetSceneTask::Resume() {
  Bind();
  bSameScene = true;
}

bool TScaleAndAlphaSetSceneTask::Animate() {
  if (!mChapter) return false;
  const float seconds = mClock.Step(GetTime());
  TScene* current = mChapter->GetCurrentScene();
  // No current scene to zoom (its pivot and alpha would be a null scene's,
  // a crash): the destination is set at once, as for a restored one.
  if (bSameScene || (mState == 0 && !current)) {
    // This path is only taken before state 0 has run, so there is no block to lower and no display
    // to switch back on.
    if (!current) {
      LS50::Trace(str::Printf("SceneTransition: no current scene; '%s' is set at once", mDestination.c_str()));
    } else {
      current->SetScale(1.0f);
    }
    mChapter->SetScene(mDestination);
    TResourceManager::Instance()->UnloadGroup(mPrevious);
    FollowHoScene(mWindow, mChapter, false);
    return false;
  }
  // Only state 1 runs over time. The scene pointer is fetched once for the whole call, so when
  // several steps run in one frame it still means the scene being left; the states after the
  // switch do not use it.
  return mClock.RunFrame(
      seconds, [this] { return mState; }, [](int state) { return state == 1; },
      [this, current](float s) { return RunState(current, s); });
}

bool TScaleAndAlphaSetSceneTask::RunState(TScene* current, float seconds) {
  TBlockSystem* blocks = mWindow->GetBlockSystem();
  TGui* gui = mWindow->GetGui();
  switch (mState) {
    case 0:
      LeaveDisplay(mWindow);
      mEndAlpha = 0;
      mChapter->SetNewScene(mDestination);
      // The old scene has to lie over the new one, as its falling alpha is what uncovers the
      // destination.
      mChapter->DrawCurrentOnTop();
      current->CreateScalePivot(mCentre.x, mCentre.y);
      mState = 1;
      return true;
    case 1: {
      float fade = 0;
      const float p = ZoomStep(current, mElapsed, seconds, mDuration, mTargetScale, mFadeStart, &fade);
      if (fade > 0) current->SetAlpha(1.0f - fade);
      if (p >= 1.0f) {
        // Sets the end values outright: with a fade start above 1 the fade is still 0 here and the
        // alpha would not have moved.
        current->SetAlpha(mEndAlpha);
        current->SetScale(mTargetScale);
        mState = 2;
        // Passes on the overrun: if a 1 s zoom is noticed at 1.05 s, the remaining steps count
        // from the end of the zoom and not from this late frame.
        mClock.EndTimed(mElapsed - mDuration);
      }
      return true;
    }
    case 2:
      // The old scene gets its full alpha, its start scale and no pivot while the pointer still
      // means it, so it is not left transparent and zoomed for a later visit.
      current->SetAlpha(mFullAlpha);
      if (gui) {
        gui->ShowActiveClueList();
        if (TClueSystem* clues = gui->GetClueSystem()) clues->MoveDecksIn(0);
      }
      current->SetScale(mStartScale);
      current->RemoveScalePivot();
      mChapter->NewToCurrent();
      mState = 3;
      // Comes after NewToCurrent so that the close button and note follow the scene just entered.
      FollowHoScene(mWindow, mChapter, true);
      if (TTaskManager* tasks = mWindow->GetTaskManager()) tasks->KillSuspendedLocationTasks(mPrevious);
      return true;
    case 3:
      // Does nothing but let one timer frame pass between the scene switch and the return of the
      // display.
      mState = 4;
      return true;
    default:
      SetDisplayActive(mWindow, true);
      blocks->RemoveBlock(kSceneChanging, 1);
      TResourceManager::Instance()->UnloadGroup(mPrevious);
      TraceTransitionEnd("ScaleAndAlphaSetScene", mDestination, mClock.ElapsedMs());
      return false;
  }
}

// Zoom into the current scene under the fader.

bool TScaleAndMoveScene::Bind() {
  mWindow = mOwner ? mOwner->mGamewindow : nullptr;
  mChapter = mWindow ? mWindow->GetChapter() : nullptr;
  return mChapter != nullptr;
}

void TScaleAndMoveScene::Start() {
  if (!Bind()) return;
  // The fader may be missing; the zoom then runs without darkening, as each use of mFader checks
  // it.
  if (TFX_Screen* fx = mWindow->GetFxGameScreen()) mFader = fx->GetFader();
  mDuration = mParams->GetReal("dur", 1);
  mCentre = TaskUtil::ReadPoint(mParams, "centre", LS50::TVec2(619, 384));
  mTargetScale = mParams->GetReal("scale_value", 1.5f);
  mFadeStart = mParams->GetReal("alpha_begin_progress_value", 0.7f);
}

// A restored zoom is not replayed: Animate ends on its first call, before any block is raised.
void TScaleAndMoveScene::Resume() {
  Bind();
  bResumed = true;
}

bool TScaleAndMoveScene::Animate() {
  if (!mChapter || bResumed) return false;
  const float seconds = mClock.Step(GetTime());
  TScene* current = mChapter->GetCurrentScene();
  if (!current) {
    // No scene to zoom would crash; a block raised already is lowered, so
    // the game does not stay blocked for good.
    if (mState != 0) mWindow->GetBlockSystem()->RemoveBlock(kSceneChanging, 1);
    LS50::Trace("SceneTransition: no current scene to zoom into");
    return false;
  }
  return mClock.RunFrame(
      seconds, [this] { return mState; }, [](int state) { return state == 1; },
      [this, current](float s) { return RunState(current, s); });
}

bool TScaleAndMoveScene::RunState(TScene* current, float seconds) {
  switch (mState) {
    case 0:
      mWindow->GetBlockSystem()->AddBlock(kSceneChanging, 1);
      mFaderEndAlpha = 1.0f;
      current->CreateScalePivot(mCentre.x, mCentre.y);
      mState = 1;
      return true;
    case 1: {
      float fade = 0;
      const float p = ZoomStep(current, mElapsed, seconds, mDuration, mTargetScale, mFadeStart, &fade);
      // The fade fraction is the fader's alpha directly, so the screen darkens while the scene's
      // own alpha stays untouched during the zoom.
      if (fade > 0 && mFader) mFader->mSpec.alpha = fade;
      if (p >= 1.0f) {
        if (mFader) mFader->mSpec.alpha = mFaderEndAlpha;
        current->SetScale(mTargetScale);
        mState = 2;
        mClock.EndTimed(mElapsed - mDuration);
      }
      return true;
    }
    case 2:
      current->SetAlpha(mSceneAlpha);
      if (mFader) mFader->mSpec.alpha = 0;
      current->SetScale(mStartScale);
      current->RemoveScalePivot();
      mState = 3;
      return true;
    default:
      mWindow->GetBlockSystem()->RemoveBlock(kSceneChanging, 1);
      TraceTransitionEnd("ScaleAndMoveScene", current->mName, mClock.ElapsedMs());
      return false;
  }
}

// Timed scale of the current scene.

void TSceneScale::Read(bool restoring) {
  // Start and Resume share this; only a restore takes the saved scale and timer.
  mStartScale = mParams->GetReal("startscale", 1);
  mScale = mStartScale;
  mDestScale = mParams->GetReal("dest", 2);
  mDuration = mParams->GetReal("dur", 0);
  mCentreX = mParams->GetReal("centerx", 619);
  mCentreY = mParams->GetReal("centery", 384);
  TGameplayWindow* window = mOwner ? mOwner->mGamewindow : nullptr;
  mChapter = window ? window->GetChapter() : nullptr;
  TScene* scene = mChapter ? mChapter->GetCurrentScene() : nullptr;
  // The pivot must exist before the sway below asks for it and records its position as the base to
  // swing around.
  if (scene) scene->CreateScalePivot(mCentreX, mCentreY);
  bSway = mParams->GetInt("run", 0) == 1;
  mSteps = mParams->GetInt("steps", 4);
  mAmplitude = mParams->GetReal("amp", 200);
  if (bSway && scene) {
    mPivot = scene->GetScalePivot();
    if (mPivot) mPosition = mBasePosition = mPivot->mSpec.matrix.row[2];
  }
  mAngle = 0;
  if (restoring) {
    mScale = mParams->GetReal("cur_scale", mStartScale);
    // The timer is what carries the progress over: with dur 4, scale 1 to 2 and a saved timer of 1
    // s, the next step goes on from 1.25. The saved scale is recomputed by then.
    mTimer = mParams->GetReal("timer", 0);
  }
}

void TSceneScale::SaveProgress() {
  mParams->SetReal("cur_scale", mScale);
  mParams->SetReal("timer", mTimer);
}

bool TSceneScale::Animate() {
  TScene* scene = mChapter ? mChapter->GetCurrentScene() : nullptr;
  if (!scene) {
    // No scene to scale would crash: said, and the task ends.
    LS50::Trace("SceneScale: no current scene to scale");
    return false;
  }
  const bool first = !bRunning;
  bRunning = true;
  const float seconds = mClock.Step(GetTime());
  // Equal start and destination scales end the task on its first run without touching the scene,
  // even if a duration or a sway was asked for.
  if (first && mDestScale == mStartScale) return false;
  mTimer += seconds;
  // No duration: the destination at once (a negative one would never end).
  mProgress = mDuration > 0 ? mTimer / mDuration : INFINITY;
  mScale = mStartScale + (mDestScale - mStartScale) * std::min(mProgress, 1.0f);
  // A sway without a pivot falls back to the plain scale.
  if (!bSway || !mPivot) {
    scene->SetScale(mProgress >= 1.0f ? mDestScale : mScale);
    return mProgress < 1.0f;
  }
  const float pi = 3.14159265f;
  // Each step is one half-wave, to alternating sides. With 4 steps and progress 0.125 the sine is
  // 1 and the angle pi/32, about 0.098; an amplitude of 200 then moves the pivot about 19.6 in x
  // and 3.8 in y.
  mAngle = std::sin(mSteps * mProgress * pi) * pi * 0.03125f;
  mPosition.x = mBasePosition.x + mAmplitude * std::sin(mAngle);
  mPosition.y = mAmplitude + mBasePosition.y - mAmplitude * std::cos(2 * mAngle);
  if (mProgress >= 1.0f) {
    // The base position goes back, not mPosition: with no duration the progress is infinite, its
    // sine is not a number, and mPosition must not reach the matrix.
    mPivot->mSpec.matrix.row[2] = mBasePosition;
    scene->SetScale(mDestScale);
    return false;
  }
  scene->SetScale(mScale);
  mPivot->mSpec.matrix.row[2] = mPosition;
  return true;
}

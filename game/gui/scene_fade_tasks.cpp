#include "gui/scene_fade_tasks.h"

#include <cmath>

#include "scene/fx_screen.h"
#include "gui/gui.h"
#include "base/block_system.h"
#include "scene/chapter.h"
#include "scene/gameplay_window.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "scene/scene.h"
#include "render/sprite.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {

str TargetOf(const TLuaTableWrapper* params) {
  str target = params ? params->GetStr("scene") : str();
  return target.ByteLength() > 0 || !params ? target : params->GetStr("1");
}

// The window and chapter of the owner; null (one log line) without a
// chapter or a current scene: a launch without one had no scene to leave
// and would run on a null scene.
TChapter* BindChapter(TTaskManager* owner, TGameplayWindow** window, const char* type) {
  *window = owner ? owner->mGamewindow : nullptr;
  TChapter* chapter = *window ? (*window)->GetChapter() : nullptr;
  if (chapter && chapter->GetCurrentScene()) return chapter;
  LS50::Trace(str::Printf("%s: no current scene to leave; the task ends", type));
  return nullptr;
}

void ShowClueList(TGameplayWindow* window) {
  if (TGui* gui = window->GetGui()) gui->ShowActiveClueList();
}

void DecksIn(TGameplayWindow* window) {
  if (TGui* gui = window->GetGui()) gui->MoveDecksIn(false);
}

// The note comes back outside hidden-object scenes (it is not hidden inside
// them); the close button follows the scene's hidden-object flag.
void FollowNewScene(TGameplayWindow* window, TChapter* chapter) {
  TGui* gui = window->GetGui();
  TScene* scene = chapter->GetCurrentScene();
  if (!gui || !scene) return;
  if (!scene->bHoScene) gui->NoteShow();
  gui->SetCloseButtonVisible(scene->bHoScene);
}

void FinishTransition(TGameplayWindow* window, const str& left) {
  SetDisplayActive(window, true);
  window->GetBlockSystem()->RemoveBlock(kSceneChanging, 1);
  TResourceManager::Instance()->UnloadGroup(left);
}

void KillLeftTasks(TGameplayWindow* window, const str& left) {
  if (TTaskManager* tasks = window->GetTaskManager()) tasks->KillSuspendedLocationTasks(left);
}

}  // namespace

// Fade through black.

bool TFadeAndSetSceneTask::Bind() {
  mChapter = BindChapter(mOwner, &mWindow, "FadeAndSetScene");
  mTarget = TargetOf(mParams);
  return mChapter != nullptr;
}

void TFadeAndSetSceneTask::Start() {
  if (!Bind()) return;
  if (TFX_Screen* fx = mWindow->GetFxGameScreen()) mFader = fx->GetFader();
  mLeaving = mChapter->GetCurrentSceneName();
  mFadeInSpeed = mParams->GetReal("fade_speed", 2.0f);
  mFadeOutSpeed = mParams->GetReal("fadein_speed", mFadeInSpeed);
  if (TGui* gui = mWindow->GetGui()) gui->SetCloseButtonVisible(false);
}

void TFadeAndSetSceneTask::Resume() {
  Bind();
  bResumed = true;
}

bool TFadeAndSetSceneTask::MoveFader(float seconds, float speed) {
  // Without the game screen's fader (a null sprite to fade) the fade is done at once.
  if (!mFader) {
    mClock.EndTimed(0);
    return true;
  }
  float& alpha = mFader->mSpec.alpha;
  alpha += (bRising ? 1.0f : -1.0f) * seconds * speed;
  if (bRising ? alpha < mTargetAlpha : alpha > mTargetAlpha) return false;
  mClock.EndTimed(speed > 0 ? std::abs(alpha - mTargetAlpha) / speed : 0.0f);
  alpha = mTargetAlpha;
  return true;
}

bool TFadeAndSetSceneTask::Animate() {
  if (!mChapter) return false;
  const float seconds = mClock.Step(GetTime());
  if (bResumed) {
    mChapter->SetScene(mTarget);
    // With the close button too: the one hidden at the start has nothing
    // else to bring it back, and a hidden-object scene would lack it.
    FollowNewScene(mWindow, mChapter);
    return false;
  }
  return mClock.RunFrame(
      seconds, [this] { return mStage; }, [](int stage) { return stage == 1 || stage == 4; },
      [this](float s) { return RunStage(s); });
}

bool TFadeAndSetSceneTask::RunStage(float seconds) {
  const float alpha = mFader ? mFader->mSpec.alpha : 0.0f;
  switch (mStage) {
    case 0:
      LeaveDisplay(mWindow);
      mTargetAlpha = 1.0f;
      bRising = alpha < 1.0f;
      mStage = 1;
      return true;
    case 1:
      if (!MoveFader(seconds, mFadeOutSpeed)) return true;
      mStage = 2;
      if (!mChapter->HasScene(mTarget)) mChapter->LoadScene(mTarget, mLeaving);
      return true;
    case 2:
      ShowClueList(mWindow);
      mChapter->SetScene(mTarget);
      DecksIn(mWindow);
      mTargetAlpha = 0.0f;
      bRising = alpha < 0.0f;
      mStage = 3;
      // The close button as on the resumed path above.
      FollowNewScene(mWindow, mChapter);
      KillLeftTasks(mWindow, mLeaving);
      return true;
    case 3: {
      // A picture whose texture failed counts as ready.
      TScene* scene = mChapter->GetCurrentScene();
      if (!scene || scene->AreTexturesReady()) mStage = 4;
      return true;
    }
    case 4:
      if (MoveFader(seconds, mFadeInSpeed)) mStage = 5;
      return true;
    default:
      FinishTransition(mWindow, mLeaving);
      TraceTransitionEnd("FadeAndSetScene", mTarget, mClock.ElapsedMs());
      return false;
  }
}

// The new scene appears over the old one.

bool TNewSceneAlphaAppearTask::Bind() {
  mChapter = BindChapter(mOwner, &mWindow, "NewSceneAlphaAppear");
  mTarget = TargetOf(mParams);
  if (mChapter) mPrevious = mChapter->GetCurrentSceneName();
  return mChapter != nullptr;
}

void TNewSceneAlphaAppearTask::Start() {
  if (!Bind()) return;
  mAlphaSpeed = mParams->GetReal("alpha_speed", 2.5f);
  // The scene on screen is never laid over itself (it would be unloaded).
  bJump = mPrevious == mTarget;
  if (!bJump && !mChapter->HasScene(mTarget)) mChapter->LoadScene(mTarget, mPrevious);
}

void TNewSceneAlphaAppearTask::Resume() {
  Bind();
  bJump = true;
}

bool TNewSceneAlphaAppearTask::Animate() {
  if (!mChapter) return false;
  const float seconds = mClock.Step(GetTime());
  if (bJump) {
    // A jump to the scene on screen would unload its own pictures' group.
    if (mPrevious == mTarget) {
      LS50::Trace(str::Printf("NewSceneAlphaAppear: '%s' is already on screen; nothing to do", mTarget.c_str()));
      return false;
    }
    mChapter->SetScene(mTarget);
    TResourceManager::Instance()->UnloadGroup(mPrevious);
    return false;
  }
  return mClock.RunFrame(
      seconds, [this] { return mStage; }, [](int stage) { return stage == 1; },
      [this](float s) { return RunStage(s); });
}

bool TNewSceneAlphaAppearTask::RunStage(float seconds) {
  TScene* incoming = mChapter->GetNewScene();
  switch (mStage) {
    case 0:
      LeaveDisplay(mWindow);
      mTargetAlpha = 1.0f;
      mChapter->SetNewScene(mTarget);
      incoming = mChapter->GetNewScene();
      if (incoming) incoming->SetAlpha(mAlpha);
      mStage = 1;
      return true;
    case 1:
      mAlpha += seconds * mAlphaSpeed;
      if (mAlpha >= mTargetAlpha) {
        mClock.EndTimed(mAlphaSpeed > 0 ? (mAlpha - mTargetAlpha) / mAlphaSpeed : 0.0f);
        mAlpha = mTargetAlpha;
        mStage = 2;
      }
      if (incoming) incoming->SetAlpha(mAlpha);
      return true;
    case 2:
      ShowClueList(mWindow);
      mChapter->NewToCurrent();
      mStage = 3;
      DecksIn(mWindow);
      FollowNewScene(mWindow, mChapter);
      KillLeftTasks(mWindow, mPrevious);
      return true;
    case 3:
      mStage = 4;
      return true;
    default:
      FinishTransition(mWindow, mPrevious);
      TraceTransitionEnd("NewSceneAlphaAppear", mTarget, mClock.ElapsedMs());
      return false;
  }
}

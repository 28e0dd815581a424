/*
 * Carries a task from launch to end: its owner resolves its sprite, Save writes its record as XML,
 * and its destructor reports the end, so deleting a task is what resumes a waiting script. Complex
 * tasks add a progress clock: BeginPhase copies a phase's rate and flags into the task, and each
 * Animate after the timer has started advances the progress, applies it and keeps the clock
 * reading for the next step.
 */
#include "tasks/task_base.h"

#include <tinyxml.h>

#include "base/script_messages.h"
#include "tasks/mm_task_manager.h"
#include "base/lua_table_wrapper.h"
#include "render/sprite.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"
#include "ui/modal_window.h"

using LS50::str;

TIDTask::~TIDTask() {
  // The derived destructor has already deleted the parameters by now, so NotifyDone can rely just
  // on the members of TIDTask.
  if (!bSilent) NotifyDone();
}

void TIDTask::NotifyDone() {
  if (TTaskManager* owner = mOwner) {
    owner->RemoveTask(mTaskId);
    if (bResumable && owner->mScripts) owner->mScripts->ResumeScript(mScriptId);
  }
  if (TComicTaskOwner* comic = mComicOwner) {
    comic->RemoveTask(mTaskId);
    PostGamewindowMessage("Notify", mNotifyTarget, "TaskIsDone", str::Printf("%d", static_cast<int>(mTaskId)),
                          str::Printf("%d", mScriptId), bResumable ? "yes" : "no", 0);
  }
  if (TMMTaskManager* menu = mMenuOwner) {
    menu->RemoveTask(mTaskId);
    if (bResumable && menu->mScripts) menu->mScripts->ResumeScript(mScriptId);
  }
}

void KillTasksSilently(std::map<unsigned, TTask_base*>& tasks, LS50::TModalWindow* listOwner) {
  for (auto& entry : tasks) {
    TTask_base* task = entry.second;
    // A stored pointer may belong to a task that has already ended, so the list is asked before
    // the pointer is used. Without a list owner nothing is deleted, yet the map is still emptied.
    if (listOwner && listOwner->RemoveTask(task)) {
      // Set before the delete, or the destructor would call back into the task's owner while this
      // loop walks the map.
      task->bSilent = true;
      delete task;
    }
  }
  tasks.clear();
}

TTask_base::~TTask_base() {
  delete mParams;
}

void TTask_base::SetParams(TLuaTableWrapper* params) {
  // Mends a use-after-free: handing the task its own table again deleted it and kept the dangling pointer.
  if (params == mParams) return;
  delete mParams;
  mParams = params;
}

TiXmlElement* TTask_base::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("task");
  element->SetAttribute("type", mTypeName.c_str());
  element->SetAttribute("id", str::Printf("%d", static_cast<int>(mTaskId)).c_str());
  element->SetAttribute("scriptid", str::Printf("%d", mScriptId).c_str());
  element->SetAttribute("resume", bResumable ? "1" : "0");
  element->SetAttribute("location", mLocation.c_str());
  element->SetAttribute("suspend", bSuspend ? "1" : "0");
  // Mends a crash: a task made outside a manager has no table to write.
  if (mParams) mParams->Save(element);
  // The parent takes ownership of the linked element, so a caller that passed one must not delete
  // the result.
  if (parent) parent->LinkEndChild(element);
  return element;
}

boost::shared_ptr<LS50::TSprite> TTask_base::GetSprite() const {
  boost::shared_ptr<LS50::TSprite> sprite;
  // The first owner that is set decides: if it finds no sprite, the others are not tried and the
  // empty sprite below stands in.
  if (mOwner && mParams)
    sprite = mOwner->ResolveSprite(mParams);
  else if (mComicOwner && mParams)
    sprite = mComicOwner->GetSprite(mParams);
  else if (mMenuOwner && mParams)
    sprite = mMenuOwner->GetSprite(mParams);
  if (!sprite) sprite = LS50::TSprite::Create(0, LS50::TTexturePtr());
  return sprite;
}

TSceneModel* TTask_base::FindNamedTarget() const { return mOwner ? mOwner->FindModel(mParams) : nullptr; }

void TTask_phase::Set(float duration, bool looped, const str& name) {
  mName = name;
  bLooped = looped;
  SetDuration(duration);
}

void TTask_phase::SetDuration(float duration) {
  if (duration == 0.0f) {
    bInstant = true;
    mRate = 0;
  } else {
    bInstant = false;
    // A duration of 2 seconds gives 0.0005 per millisecond, so 2000 ms bring the progress to 1.
    mRate = 0.001f / duration;
  }
}

TTask_complex::~TTask_complex() {
  DeletePhases();
}

bool TTask_complex::AdvanceProgress() {
  if (bInstant) {
    mProgress = 1;
    return false;
  }
  mTimeNow = GetTime();
  mStep = static_cast<float>(mTimeNow - mLastTime) * mRate;
  float before = mProgress;
  float p = before + mStep;
  mProgress = p;
  if (p < 1) return true;
  if (bLooped) {
    ++mLoopCount;
    // The excess carries into the next round: 0.9 plus a step of 0.3 leaves 0.2.
    mProgress = p - 1;
    return true;
  }
  // Cut to what was left, so that the steps add up to 1: from 0.9, a step of 0.3 counts as 0.1.
  mStep = 1 - before;
  mProgress = 1;
  return false;
}

bool TTask_complex::ResetTimer() {
  bTimerStarted = true;
  mTimeNow = mLastTime = GetTime();
  return true;
}

bool TTask_complex::Animate() {
  if (!bTimerStarted) return ResetTimer();
  bool goOn = AdvanceProgress();
  // Also runs on the last step, so that the end state is applied before the task stops.
  ApplyProgress();
  mLastTime = mTimeNow;
  return goOn;
}

void TTask_complex::AddPhase(float duration, bool looped, const str& name) {
  auto* phase = new TTask_phase;
  phase->Set(duration, looped, name);
  mPhases.push_back(phase);
}

void TTask_complex::BeginPhase() {
  mProgress = 0;
  mLoopCount = 1;
  // A task that added no phase would read past the list.
  if (mPhaseIndex < 0 || mPhaseIndex >= static_cast<int>(mPhases.size())) return;
  const TTask_phase* phase = mPhases[mPhaseIndex];
  mPhaseName = phase->mName;
  mRate = phase->mRate;
  bInstant = phase->bInstant;
  bLooped = phase->bLooped;
}

void TTask_complex::ReadPhases() {
  bAbsolute = !mParams || mParams->GetInt("abs", 1) != 0;
  bool looped = mParams && mParams->GetInt("looped", 0) != 0;
  // Without "dur" the phase is instant: the first Animate starts the timer, the second sets the
  // progress to 1 and ends, even if "looped" is set.
  AddPhase(mParams ? mParams->GetReal("dur", 0) : 0, looped, "main");
  BeginPhase();
}

void TTask_complex::DeletePhases() {
  for (TTask_phase* phase : mPhases) delete phase;
  // Cleared so that a second call (or BeginPhase) never touches freed phases.
  mPhases.clear();
}

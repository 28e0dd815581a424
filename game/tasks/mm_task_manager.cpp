/*
 * Launches the main menu's tasks and keeps them by number until they are removed or killed. A
 * script's table is wrapped into parameters, the launcher makes the task, and the task is set up
 * fully before it joins the owner window's list and starts.
 */
#include "tasks/mm_task_manager.h"

#include "core/script/lua_value.h"
#include "core/script/script.h"
#include "base/lua_table_wrapper.h"
#include "scene/pic.h"
#include "tasks/sprite_look.h"
#include "tasks/task_base.h"
#include "scene/task_hosts.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using LS50::str;

// The call takes ownership even in a host that keeps no pictures, so the caller must not use the
// picture afterwards.
void TMMTaskMenuHost::AddMenuPic(TPic* pic) { delete pic; }

TMMTaskManager::TMMTaskManager() : mLauncher(new TMMTaskLauncher(this)) {}

TMMTaskManager::~TMMTaskManager() {
  // With the launcher gone first, a launch made while the tasks are being killed creates nothing.
  delete mLauncher;
  mLauncher = nullptr;
  KillAll();
  mClock.reset();
}

void TMMTaskManager::RegisterLuaFunctions() {
  LS50::TScript* script = mScripts ? mScripts->GetScript() : nullptr;
  if (script && mLauncher) mLauncher->RegisterLuaFunctions(script->GetState());
}

void TMMTaskManager::LaunchTask(const str& type, const LS50::TLuaTable* table, bool resumable) {
  LaunchTaskWithParams(type, TLuaTableWrapper::CreateFromLuaTable(table), resumable);
}

TTask_base* TMMTaskManager::LaunchTaskWithParams(const str& type, TLuaTableWrapper* params, bool resumable) {
  TTask_base* task = mLauncher ? mLauncher->CreateTask(type) : nullptr;
  if (!task) {
    // The parameters belong to this call from the start, so a failed launch must free them too.
    delete params;
    return nullptr;
  }
  unsigned id = mNextId++;
  task->mTypeName = type;
  task->mTaskId = id;
  task->mScriptId = mScripts ? mScripts->GetCurrentScriptId() : 0;
  task->bResumable = resumable;
  task->SetTimer(0, LS50::TAnimTask::kRelative);
  task->SetClock(mClock);
  task->mNotifyTarget = "MMTaskManager";
  task->mMenuOwner = this;
  task->SetParams(params ? params : new TLuaTableWrapper);
  // The top modal window is chosen at the first launch that finds no owner, then kept for later
  // launches.
  if (!mTaskOwner) {
    LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
    mTaskOwner = windows ? windows->GetTopModal() : nullptr;
  }
  if (mTaskOwner) mTaskOwner->AddTask(task);
  task->Start();
  mTasks[id] = task;
  return task;
}

void TMMTaskManager::RemoveTask(unsigned id) {
  // While KillAll hands mTasks to KillTasksSilently, a removal must not change that map.
  if (bClearing) return;
  mTasks.erase(id);
}

// The map runs by ascending id, which is the order of launching; tasks of other kinds are skipped.
void TMMTaskManager::FinishFades() {
  // In launch order, so that a later fade of the same sprite wins.
  for (auto& entry : mTasks)
    if (auto* fade = dynamic_cast<TSpriteAlpha*>(entry.second)) fade->Finish();
}

void TMMTaskManager::KillAll() {
  bClearing = true;
  KillTasksSilently(mTasks, mTaskOwner);
  bClearing = false;
}

LS50::TSpritePtr TMMTaskManager::GetSprite(const TLuaTableWrapper* params) {
  str kind = params ? params->GetStr("type") : str();
  if (kind.ByteLength() == 0) kind = "sprite";
  str parent = params ? params->GetStr("parent") : str();
  if (parent.ByteLength() == 0) parent = "mainmenu";
  if (kind == "sprite" || kind == "particle") {
    if (parent != "mainmenu" || !mMenu) return LS50::TSpritePtr();
    return mMenu->FindPicSprite(params ? params->GetStr("name") : str());
  }
  // Any other kind gets a new sprite without a texture, whatever its parent or name.
  return LS50::TSprite::Create(0, LS50::TTexturePtr());
}

/*
 * Keeps a map from id to running comic task, while the modal window's list holds and runs the
 * tasks themselves. A launch goes from type name through the factory to a stamped task on that
 * list; the entry leaves the map through RemoveTask, CancelTask or KillAll. The two holders have
 * to agree: a task is deleted here only when the modal's list gives it up, and otherwise it just
 * loses its pointer back to this manager. Sprite lookups are passed on to the registry.
 */
#include "cutscenes/comic_task_manager.h"

#include <lua.hpp>

#include "base/script_messages.h"
#include "base/super_commander.h"
#include "core/script/script.h"
#include "core/script/lua_value.h"
#include "cutscenes/animation_engine.h"
#include "cutscenes/comics_registry.h"
#include "base/lua_table_wrapper.h"
#include "render/sprite.h"
#include "tasks/task_base.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using LS50::str;

TATaskManager::TATaskManager(TComicsObjectRegistry* registry)
    : mRegistry(registry), mLauncher(new TATaskLauncher(this)) {}

TATaskManager::~TATaskManager() {
  // With the launcher gone first, a launch attempted while the remaining tasks are being deleted
  // creates nothing.
  delete mLauncher;
  mLauncher = nullptr;
  // Names an older command set left in the commander's state.
  static const char* const kOldGlobals[] = {
      "Comics_Wait",         "Comics_ScreenFader", "Comics_LayerCreate", "Comics_LayerAlpha",
      "Comics_LayerScale",   "Comics_LayerMove",   "Comics_LayerRemove", "Comics_SpriteCreate",
      "Comics_SpriteAlpha",  "Comics_SpriteScale", "Comics_SpriteMove",  "Comics_SpriteRemove",
      "Comics_ParticleCreate", "Comics_ParticleRemove", "Comics_ParticleSetVar", "Comics_ParticleMove"};
  SuperCommander* commander = SuperCommander::Exists() ? SuperCommander::Instance() : nullptr;
  if (LS50::TScript* script = commander ? commander->GetScript() : nullptr) {
    lua_State* L = script->GetState();
    for (const char* name : kOldGlobals) {
      lua_pushnil(L);
      lua_setglobal(L, name);
    }
  }
  KillAll();
}

void TATaskManager::RegisterLuaFunctions(LS50::TScript* script) {
  if (mLauncher && script) mLauncher->RegisterLuaFunctions(script);
}

LS50::TModalWindow* TATaskManager::GetModal() const {
  // Without a modal of its own the manager uses whichever is on top, so the answer can change
  // between calls.
  if (mModal) return mModal;
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  return windows ? windows->GetTopModal() : nullptr;
}

int TATaskManager::GetScriptId() const { return mEngine ? mEngine->GetScriptId() : 0; }

TTask_base* TATaskManager::LaunchTask(const str& type, const LS50::TLuaTable* table, bool resumable) {
  return LaunchTaskWithParams(type, TLuaTableWrapper::CreateFromLuaTable(table), resumable);
}

// Takes over params: they are deleted when the type is unknown and handed to the task otherwise,
// so the caller must not use them afterwards.
TTask_base* TATaskManager::LaunchTaskWithParams(const str& type, TLuaTableWrapper* params, bool resumable) {
  TTask_base* task = mLauncher ? mLauncher->CreateTask(type) : nullptr;
  if (!task) {
    delete params;
    LS50::Trace(str::Printf("TATaskManager: no comic task of type '%s'%s", type.c_str(),
                            resumable ? "; the waiting script goes on" : ""));
    if (resumable)
      PostGamewindowMessage("Notify", "TATaskManager", "TaskIsDone", "0", str::Printf("%d", GetScriptId()), "yes", 0);
    return nullptr;
  }
  // A launch without a table (nil) still gets an empty one: tasks read their
  // parameters without checking for it.
  if (!params) params = new TLuaTableWrapper;
  const unsigned id = mNextId++;
  const str special = params->GetStr("special_name");
  // A special name replaces the type as the name that HasTask, StopLoopingTasks and CancelTask
  // compare, so such a task is no longer found by its type.
  task->mTypeName = special.ByteLength() > 0 ? special : type;
  task->mTaskId = id;
  task->mScriptId = GetScriptId();
  task->bResumable = resumable;
  LS50::TModalWindow* modal = GetModal();
  task->SetTimer(0, LS50::TAnimTask::kRelative);
  if (modal) task->SetClock(modal->GetClock());
  task->mNotifyTarget = "TATaskManager";
  task->mComicOwner = this;
  if (modal) modal->AddTask(task);
  task->SetParams(params);
  // Start comes after the stamps and parameters because it may read them, as TForestTask does with
  // mComicOwner and mParams. The map entry follows, so HasTask called from within Start does not
  // see the new task.
  task->Start();
  mTasks[id] = task;
  return task;
}

void TATaskManager::RemoveTask(unsigned id) {
  // While KillAll walks the map, a task being deleted may report back here; erasing its entry then
  // would invalidate the iterator of that walk.
  if (bClearing || mTasks.empty()) return;
  mTasks.erase(id);
}

void TATaskManager::KillAll() {
  // A popped comic window has deleted its tasks already (and may itself be
  // going): nothing is left to ask it.
  if (mTasks.empty()) return;
  bClearing = true;
  LS50::TModalWindow* modal = GetModal();
  for (auto& entry : mTasks) {
    TTask_base* task = entry.second;
    if (modal && modal->RemoveTask(task))
      delete task;  // its notification carries the old script id
    else
      task->mComicOwner = nullptr;  // the list that holds it must not call back here
  }
  mTasks.clear();
  bClearing = false;
}

bool TATaskManager::HasTask(const str& name) const {
  for (const auto& entry : mTasks)
    if (entry.second->mTypeName == name) return true;
  return false;
}

void TATaskManager::StopLoopingTasks(const str& name) {
  // Only the flag drops; the entries stay, so HasTask keeps answering true until the tasks are
  // removed.
  for (auto& entry : mTasks)
    if (entry.second->mTypeName == name) entry.second->bKeepRunning = false;
}

bool TATaskManager::CancelTask(const str& type, const str& spriteName) {
  for (auto it = mTasks.begin(); it != mTasks.end(); ++it) {
    TTask_base* task = it->second;
    const TLuaTableWrapper* params = task->GetParams();
    // A task without parameters counts as having an empty name, so it matches an empty spriteName.
    if (task->mTypeName != type || (params ? params->GetStr("name") : str()) != spriteName) continue;
    mTasks.erase(it);
    task->bKeepRunning = false;
    LS50::TModalWindow* modal = GetModal();
    // Off the list it would never run or be freed again: it goes now,
    // without a word to a script that waits for it.
    task->mComicOwner = nullptr;
    // A task the modal does not hold is not deleted here; it is left with bKeepRunning lowered and
    // no owner to call.
    if (modal && modal->RemoveTask(task)) {
      task->bSilent = true;
      delete task;
    }
    return true;
  }
  return false;
}

boost::shared_ptr<LS50::TSprite> TATaskManager::GetSprite(const TLuaTableWrapper* params) const {
  str type = params ? params->GetStr("type") : str();
  if (type.ByteLength() == 0) type = "sprite";
  str parent = params ? params->GetStr("parent") : str();
  if (parent.ByteLength() == 0) parent = "scene";
  const str name = params ? params->GetStr("name") : str();
  static const char* const kRegistryTypes[] = {"sprite", "layer", "particle", "fader", "dialog", "video"};
  bool known = false;
  for (const char* registryType : kRegistryTypes) known = known || type == registryType;
  // An unknown type gets a blank sprite that can be written to, whereas a known type under a
  // parent other than "scene" gives null.
  if (!known) return LS50::TSprite::Create(0, LS50::TTexturePtr());
  if (parent != "scene" || !mRegistry) return boost::shared_ptr<LS50::TSprite>();
  if (type == "layer") return mRegistry->GetLayer(name);
  if (type == "particle") return mRegistry->GetParticle(name);
  if (type == "fader") return mRegistry->GetFader();
  if (type == "dialog") return mRegistry->GetDialogPanel();
  return mRegistry->GetSprite(name);
}

boost::shared_ptr<LS50::TSprite> TATaskManager::GetStageSprite(const LS50::str& name) const {
  return mRegistry ? mRegistry->GetSprite(name) : boost::shared_ptr<LS50::TSprite>();
}

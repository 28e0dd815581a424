/*
 * Creates tasks by type name, keeps them in a map from id to task, and saves, reloads and kills
 * them. A launch gets the task from the launcher, configures it, adds it to a modal window's task
 * list, starts it and records it. Loading follows the same path from XML, but resumes the tasks
 * only after the whole list is read. The map holds plain pointers, so it must stay in step with
 * the window's list, from which a task is taken before it is deleted. Sprite and model lookups go
 * through the chapter, steered by a task's parameters.
 */
#include "tasks/task_manager.h"

#include <tinyxml.h>

#include <cstdlib>
#include <vector>

#include "platform/host/test_hooks.h"
#include "base/lua_table_wrapper.h"
#include "render/sprite.h"
#include "tasks/task_base.h"
#include "scene/task_hosts.h"
#include "tasks/task_launcher.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using LS50::str;
using LS50::TSpritePtr;

TTaskManager::TTaskManager() : mAlive(new bool(true)), mLauncher(new TTaskLauncher(this)) {}

// The order matters. The launcher goes first and its pointer is cleared, so a launch attempted
// while tasks are dying makes nothing. The alive flag turns false before KillAll, so whoever tests
// it from then on sees the manager as gone. The clock is let go last, after the tasks that were
// given it.
TTaskManager::~TTaskManager() {
  delete mLauncher;
  mLauncher = nullptr;
  *mAlive = false;
  KillAll();
  mClock.reset();
}

void TTaskManager::RegisterLuaFunctions() {
  if (mScripts && mScripts->GetScript()) mLauncher->RegisterLuaFunctions(mScripts->GetScript());
}

// The top modal window of the first successful call is remembered, so later tasks join the same
// list even if another window has opened on top. While there is none, each call looks again.
LS50::TModalWindow* TTaskManager::TaskListOwner() {
  if (!mTaskListOwner) {
    LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
    if (windows) mTaskListOwner = windows->GetTopModal();
  }
  return mTaskListOwner;
}

// Sets what a launch, a GUI fade and a load have in common. Parameters, location and the suspended
// state are left to the caller, which must set them before the task starts or resumes.
void TTaskManager::Configure(TTask_base* task, const str& type, unsigned id, int scriptId, bool resumable) {
  task->mTypeName = type;
  task->mTaskId = id;
  task->mScriptId = scriptId;
  task->bResumable = resumable;
  task->SetTimer(0, LS50::TAnimTask::kRelative);
  task->SetClock(mClock);
  task->mNotifyTarget = "TaskManager";
  task->mOwner = this;
}

TTask_base* TTaskManager::LaunchTask(const str& type, const LS50::TLuaTable* table, bool resumable) {
  return LaunchTaskWithParams(type, TLuaTableWrapper::CreateFromLuaTable(table), resumable);
}

// Takes over params: they go to the task, or are deleted when the type is unknown. Null is allowed
// and becomes an empty wrapper, so a task always has parameters to read.
TTask_base* TTaskManager::LaunchTaskWithParams(const str& type, TLuaTableWrapper* params, bool resumable) {
  TTask_base* task = mLauncher ? mLauncher->CreateTask(type) : nullptr;
  if (!task) {
    delete params;
    LS50::Trace(str::Printf("TaskManager: unknown task type '%s'", type.c_str()));
    return nullptr;
  }
  // Counted only once a task exists, so an unknown type uses up no id.
  unsigned id = mNextId++;
  Configure(task, type, id, mScripts ? mScripts->GetCurrentScriptId() : 0, resumable);
  task->SetParams(params ? params : new TLuaTableWrapper);
  // Ties the task to the scene it was launched in, which is how the location kills find it later.
  if (mChapter) {
    str scene = mChapter->GetCurrentSceneName();
    if (scene.Length() > 0) task->SetLocation(scene);
  }
  LS50::TModalWindow* owner = TaskListOwner();
  if (owner) owner->AddTask(task);
  task->Start();
  mTasks[id] = task;
  TraceLaunch(type, resumable);
  return task;
}

// Runs an ordinary "SpriteAlpha" task whose "type" parameter is "fader", which ResolveSprite maps
// to the chapter's fader sprite. Unlike LaunchTask it sets no location, so the fade is not tied to
// the current scene.
void TTaskManager::FadeGui(float dest, float vel, bool resumable) {
  TTask_base* task = mLauncher ? mLauncher->CreateTask("SpriteAlpha") : nullptr;
  if (!task) return;
  unsigned id = mNextId++;
  Configure(task, "SpriteAlpha", id, mScripts ? mScripts->GetCurrentScriptId() : 0, resumable);
  auto* params = new TLuaTableWrapper;
  params->SetReal("dest", dest);
  params->SetReal("vel", vel);
  params->SetStr("type", "fader");
  task->SetParams(params);
  LS50::TModalWindow* owner = TaskListOwner();
  if (owner) owner->AddTask(task);
  task->Start();
  mTasks[id] = task;
  TraceLaunch("GuiFader", resumable);
}

// The launch line is composed and dropped; only a test run that asks for
// such lines sees it.
void TTaskManager::TraceLaunch(const str& type, bool resumable) {
  const str line = str::Printf("TaskManager: task:'%s' pResumable:'%s'", type.c_str(), resumable ? "true" : "false");
  if (LS50::host::GetTestHooks().discardedTraces) LS50::Trace(line);
}

TTask_base* TTaskManager::FindTask(unsigned id) const {
  auto it = mTasks.find(id);
  return it == mTasks.end() ? nullptr : it->second;
}

// Ignored during KillAll, so a task that reports its end there cannot erase entries from the map
// while it is being worked through.
void TTaskManager::RemoveTask(unsigned id) {
  if (bKilling) return;
  mTasks.erase(id);
}

void TTaskManager::KillAll() {
  bKilling = true;
  // Uses the remembered window directly: TaskListOwner could pick up a new one just to end tasks.
  KillTasksSilently(mTasks, mTaskListOwner);
  bKilling = false;
}

void TTaskManager::Kill(const str& location, bool suspendedOnly) {
  // Collected first, because RemoveTask below erases from mTasks and would break the iteration
  // over it.
  std::vector<std::pair<unsigned, TTask_base*>> doomed;
  for (auto& entry : mTasks)
    if (entry.second->GetLocation() == location && (!suspendedOnly || entry.second->IsSuspend()))
      doomed.push_back(entry);
  for (auto& entry : doomed) {
    TTask_base* task = entry.second;
    // Only a task that the window's list gives up is deleted. Otherwise it stays alive and keeps
    // its map entry.
    if (!mTaskListOwner || !mTaskListOwner->RemoveTask(task)) continue;
    task->SetClock(LS50::TClockPtr());
    task->bKeepRunning = false;
    // Silenced so that its end is not reported; the map entry is therefore erased by hand after
    // the delete.
    task->bSilent = true;
    delete task;
    RemoveTask(entry.first);
  }
}

void TTaskManager::KillLocationTasks(const str& location) { Kill(location, false); }

void TTaskManager::KillSuspendedLocationTasks(const str& location) { Kill(location, true); }

void TTaskManager::ReleaseClocks() {
  for (auto& entry : mTasks) entry.second->SetClock(LS50::TClockPtr());
}

// With a parent, the element is linked into it and belongs to it, as TinyXML rules; without one,
// the caller owns the result.
TiXmlElement* TTaskManager::Save(TiXmlElement* parent) {
  auto* element = new TiXmlElement("TaskManager");
  element->SetAttribute("lastid", str::Printf("%d", static_cast<int>(mNextId)).c_str());
  auto* list = new TiXmlElement("tasklist");
  element->LinkEndChild(list);
  for (auto& entry : mTasks) {
    TTask_base* task = entry.second;
    // Suspended tasks are left out of the save.
    if (task->IsSuspend()) continue;
    task->SaveProgress();
    task->Save(list);
  }
  if (parent) parent->LinkEndChild(element);
  return element;
}

namespace {
int IntAttribute(const TiXmlElement* element, const char* name) {
  const char* text = element->Attribute(name);
  return text ? LS50::str(text).ToInt() : 0;
}
// A saved id in [0, 2^30], else -1.
long long SavedId(const TiXmlElement* element, const char* name) {
  // A missing attribute counts as id 0, which is valid. "1073741824" (2^30) is accepted, while
  // "1073741825" and "-5" give -1. A number too large for long long is clamped by strtoll and so
  // is refused too.
  const char* text = element->Attribute(name);
  const long long id = text ? std::strtoll(text, nullptr, 10) : 0;
  return id >= 0 && id <= (1ll << 30) ? id : -1;
}
str StrAttribute(const TiXmlElement* element, const char* name) {
  const char* text = element->Attribute(name);
  return text ? text : "";
}
}  // namespace

void TTaskManager::Load(const TiXmlElement* element) {
  if (!element) return;
  // Ids only grow, one per task launched: ids far beyond any session's count
  // are refused when read, so that none wraps round onto a running task's.
  const long long next = SavedId(element, "lastid");
  // Only a starting value, which the loop raises where needed: a "lastid" of 12 with a saved task
  // 15 makes the next launch use 16.
  mNextId = next >= 0 ? static_cast<unsigned>(next) : 0;
  if (next < 0) LS50::Trace("TaskManager: the saved next task id is out of range; ids go on from the saved tasks'.");
  const TiXmlElement* list = element->FirstChildElement("tasklist");
  for (const TiXmlElement* child = list ? list->FirstChildElement() : nullptr; child;
       child = child->NextSiblingElement()) {
    str type = StrAttribute(child, "type");
    const long long savedId = SavedId(child, "id");
    if (savedId < 0) {
      LS50::Trace("TaskManager: a saved task's id is out of range; the task is skipped.");
      continue;
    }
    const unsigned id = static_cast<unsigned>(savedId);
    TTask_base* task = mLauncher ? mLauncher->CreateTask(type) : nullptr;
    if (!task) {
      LS50::Trace(str::Printf("TaskManager: saved task %u of unknown type '%s' skipped", id, type.c_str()));
      continue;
    }
    // Ids stay unique after a damaged save: the next launch never reuses one.
    if (id >= mNextId) mNextId = id + 1;
    // The task keeps the script id from the save, not that of the script running now.
    Configure(task, type, id, IntAttribute(child, "scriptid"), StrAttribute(child, "resume") == "1");
    auto* params = new TLuaTableWrapper;
    params->Load(child->FirstChildElement("table"));
    task->SetParams(params);
    task->SetLocation(StrAttribute(child, "location"));
    task->SetSuspend(StrAttribute(child, "suspend") == "1");
    LS50::TModalWindow* owner = TaskListOwner();
    if (owner) owner->AddTask(task);
    auto existing = mTasks.find(id);
    if (existing != mTasks.end() && existing->second != task) {
      // A duplicate id in the save: the older task goes quietly, or its end
      // would erase the newer one's entry and drop it from the next save.
      TTask_base* old = existing->second;
      // Deleted only once the window's list has let go of it, so that list never keeps a pointer
      // to a dead task.
      if (owner && owner->RemoveTask(old)) {
        old->bSilent = true;
        delete old;
      }
    }
    mTasks[id] = task;
  }
  // Resuming waits until every task is in place, and works on a copy because a resumed task may
  // launch or end others and so change the map.
  std::vector<TTask_base*> tasks;
  for (auto& entry : mTasks) tasks.push_back(entry.second);
  for (TTask_base* task : tasks) task->Resume();
}

TSpritePtr TTaskManager::GetPicSprite(const str& name) {
  return mChapter ? mChapter->FindPicSprite(name, "") : TSpritePtr();
}

TSpritePtr TTaskManager::ResolveSprite(const TLuaTableWrapper* params) {
  if (!params || !mChapter) return TSpritePtr();
  str type = params->GetStr("type");
  str parent = params->GetStr("parent");
  str name = params->GetStr("name");
  str scene = params->GetStr("scene");
  // An empty value counts as missing, so parameters with only name = "door" look up a pic "door"
  // in the scene.
  if (type.Length() == 0) type = "sprite";
  if (parent.Length() == 0) parent = "scene";
  if (type == "fader") return mChapter->GetFaderSprite();
  if (type == "spriteholder") return mChapter->FindSceneRoot(scene);
  if (type == "sprite") {
    if (parent == "scene") return mChapter->FindPicSprite(name, params->GetStr("zoomname"));
    if (parent == "fxscene" || parent == "gui" || parent == "gamescreen" || parent == "inv")
      return mChapter->FindFxSprite(parent, scene, name);
    return TSpritePtr();
  }
  if (type == "particle") {
    // Narrower than for sprites: "inv" has no particles here, and "zoomname" counts only under
    // "fxscene".
    if (parent == "fxscene" || parent == "gui" || parent == "gamescreen")
      return mChapter->FindFxParticle(parent, scene, parent == "fxscene" ? params->GetStr("zoomname") : str(), name);
    return TSpritePtr();
  }
  // Any other kind: the task gets an empty sprite of its own (GetSprite).
  return TSpritePtr();
}

TSceneModel* TTaskManager::FindModel(const TLuaTableWrapper* params) {
  return mChapter && params ? mChapter->FindModel(params->GetStr("name")) : nullptr;
}

// A pic inside a zoom is keyed "zoom/name": zoom "box" and name "key" give "box/key", while an
// empty zoom gives plain "key".
TSpritePtr TNamedSpriteScene::FindPicSprite(const str& name, const str& zoomName) {
  auto it = mPics.find(zoomName.Length() == 0 ? name : zoomName + "/" + name);
  return it == mPics.end() ? TSpritePtr() : it->second;
}

TSpritePtr TNamedSpriteScene::FindCurrentScenePic(const str& name) {
  auto it = mCurrentScenePics.find(name);
  return it == mCurrentScenePics.end() ? TSpritePtr() : it->second;
}

TSpritePtr TNamedSpriteScene::FindSceneRoot(const str& scene) {
  auto it = mSceneRoots.find(scene);
  return it == mSceneRoots.end() ? TSpritePtr() : it->second;
}

// The separators stay even when a part is empty: parent "gui", no scene and name "lamp" give
// "gui//lamp". Entries must be stored under exactly that form.
TSpritePtr TNamedSpriteScene::FindFxSprite(const str& parent, const str& scene, const str& name) {
  auto it = mFxSprites.find(parent + "/" + scene + "/" + name);
  return it == mFxSprites.end() ? TSpritePtr() : it->second;
}

// The key has four parts, so "fxscene", "hall", no zoom and "spark" give "fxscene/hall//spark".
TSpritePtr TNamedSpriteScene::FindFxParticle(const str& parent, const str& scene, const str& zoom, const str& name) {
  auto it = mFxParticles.find(parent + "/" + scene + "/" + zoom + "/" + name);
  return it == mFxParticles.end() ? TSpritePtr() : it->second;
}

#pragma once
// The gameplay task manager: launches tasks by type name, keeps them by id
// until they end, kills them by location, saves and restores them, and
// resolves the sprite a task animates. Not copyable. Main thread only.
//
// Tasks are owned by the task list of mTaskListOwner (which deletes a task
// when it ends) or, when killed, deleted here; mTasks only points at them.

#include <boost/shared_ptr.hpp>
#include <map>

#include "core/base/clock.h"
#include "core/base/str.h"

class TiXmlElement;
class TLuaTableWrapper;
class TTask_base;
class TTaskLauncher;
class TTaskScriptHost;
class TTaskSceneHost;
class TGameplayWindow;
class THudInterface;
class TSceneModel;
namespace LS50 {
class TLuaTable;
class TModalWindow;
class TSprite;
}  // namespace LS50

class TTaskManager {
 public:
  TTaskManager();
  ~TTaskManager();
  TTaskManager(const TTaskManager&) = delete;
  TTaskManager& operator=(const TTaskManager&) = delete;

  // Registers the launcher globals in the scripts host's Lua state.
  void RegisterLuaFunctions();

  // Starts a task of that type with a copy of table (null: empty). Answers
  // the task, or null (with a log line) for a type the factory does not know.
  TTask_base* LaunchTask(const LS50::str& type, const LS50::TLuaTable* table, bool resumable);
  // The same with a parameter tree the manager takes over.
  TTask_base* LaunchTaskWithParams(const LS50::str& type, TLuaTableWrapper* params, bool resumable);
  // Fades the GUI fader sprite towards alpha dest at speed vel.
  void FadeGui(float dest, float vel, bool resumable);

  void RemoveTask(unsigned id);
  void KillAll();
  void KillLocationTasks(const LS50::str& location);
  void KillSuspendedLocationTasks(const LS50::str& location);
  void ReleaseClocks();

  TiXmlElement* Save(TiXmlElement* parent);
  void Load(const TiXmlElement* element);

  // Empty pointer when the parameters name nothing that exists.
  boost::shared_ptr<LS50::TSprite> ResolveSprite(const TLuaTableWrapper* params);
  boost::shared_ptr<LS50::TSprite> GetPicSprite(const LS50::str& name);
  // The first scene model named by the parameter "name"; null when none.
  TSceneModel* FindModel(const TLuaTableWrapper* params);

  TTaskLauncher* GetLauncher() const { return mLauncher; }
  const std::map<unsigned, TTask_base*>& GetTasks() const { return mTasks; }
  TTask_base* FindTask(unsigned id) const;
  unsigned GetNextId() const { return mNextId; }
  boost::shared_ptr<bool> GetAliveFlag() const { return mAlive; }

 private:
  // Steps shared by a launch and a restore: id fields, timer, clock, owner.
  void Configure(TTask_base* task, const LS50::str& type, unsigned id, int scriptId, bool resumable);
  LS50::TModalWindow* TaskListOwner();
  // The debug line of every launch.
  static void TraceLaunch(const LS50::str& type, bool resumable);
  void Kill(const LS50::str& location, bool suspendedOnly);

  boost::shared_ptr<bool> mAlive;
  std::map<unsigned, TTask_base*> mTasks;
  unsigned mNextId = 1;

 public:
  // Wiring (by the gameplay window). None is owned. The display and the two
  // FX screens are reached through mChapter: the display's class sits in a
  // folder above this one, and the title screen and tests host scenes too.
  // mHud: the display of an owner that is no gameplay window (its dialogue panel).
  THudInterface* mHud = nullptr;
  TTaskSceneHost* mChapter = nullptr;
  TTaskScriptHost* mScripts = nullptr;
  LS50::TClockPtr mClock;
  TGameplayWindow* mGamewindow = nullptr;  // null under other owners
  LS50::TModalWindow* mTaskListOwner = nullptr;

 private:
  TTaskLauncher* mLauncher;  // owned
  bool bKilling = false;
};

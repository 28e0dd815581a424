#pragma once
// The comic engine's own task manager: it launches the tasks a comic script
// asks for by type name on the comic's modal window, numbers them, stamps
// the id of the scene script that launched them, keeps them while they run
// and lets the engine continue the script when a resumable one ends (a
// "TaskIsDone" message on the next frame). It also resolves a comic task's
// target among the comic's named objects. TATaskLauncher is its factory and
// its Lua face (comic_commands.cpp). Main thread only.

#include <map>

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "tasks/task_base.h"

class TAnimationEngine;
class TComicsObjectRegistry;
class TLuaTableWrapper;
class TTask_base;
class TATaskManager;
namespace LS50 {
class TLuaTable;
class TModalWindow;
class TScript;
class TSprite;
}  // namespace LS50

class TATaskLauncher {
 public:
  explicit TATaskLauncher(TATaskManager* manager) : mManager(manager) {}

  // The comic commands as globals of the script's Lua state.
  void RegisterLuaFunctions(LS50::TScript* script);
  // A new task of a comic type name (owned by the caller); null for a name
  // outside the comic factory.
  TTask_base* CreateTask(const LS50::str& type) const;

  // The commands that act at once, reading the script's table itself.
  void FXCreate(const LS50::TLuaTable& params);
  void FXRemove(const LS50::TLuaTable& params);
  void FXSetXY(const LS50::TLuaTable& params);
  void SpriteSetXY(const LS50::TLuaTable& params);
  void SpriteSetScaleXY(const LS50::TLuaTable& params);
  void SpriteSetParams(const LS50::TLuaTable& params);
  void SpriteBlendMode(const LS50::TLuaTable& params);
  void SpritePlay(const LS50::TLuaTable& params);
  void ParticleSetVar(const LS50::TLuaTable& params);
  void DialogRemove(const LS50::TLuaTable& params);
  void CancelledTask(const LS50::TLuaTable& params);

  TATaskManager* GetManager() const { return mManager; }

 private:
  TATaskManager* mManager;  // not owned
};

class TATaskManager : public TComicTaskOwner {
 public:
  explicit TATaskManager(TComicsObjectRegistry* registry);
  ~TATaskManager();
  TATaskManager(const TATaskManager&) = delete;
  TATaskManager& operator=(const TATaskManager&) = delete;

  void RegisterLuaFunctions(LS50::TScript* script);
  // A type outside the factory launches nothing (one log line); a script
  // waiting on it is told that it ended, so it goes on.
  TTask_base* LaunchTask(const LS50::str& type, const LS50::TLuaTable* table, bool resumable);
  TTask_base* LaunchTaskWithParams(const LS50::str& type, TLuaTableWrapper* params, bool resumable);
  void RemoveTask(unsigned id) override;
  // Deletes every task still on the comic's task list (their "TaskIsDone"
  // carries the old script id); tasks the list no longer holds forget this
  // manager.
  void KillAll();
  bool HasTask(const LS50::str& name) const override;
  void StopLoopingTasks(const LS50::str& name);
  // The first task of that type whose "name" parameter is spriteName leaves
  // the task list without notifying anyone; false when none matches.
  bool CancelTask(const LS50::str& type, const LS50::str& spriteName);
  boost::shared_ptr<LS50::TSprite> GetSprite(const TLuaTableWrapper* params) const override;
  boost::shared_ptr<LS50::TSprite> GetStageSprite(const LS50::str& name) const override;

  TComicsObjectRegistry* GetRegistry() const override { return mRegistry; }
  TAnimationEngine* GetEngine() const override { return mEngine; }
  void SetEngine(TAnimationEngine* engine) { mEngine = engine; }
  // The comic's own modal window: its task list runs the comic's tasks. A
  // task launched while the pause dialog is on top would otherwise run in,
  // and be deleted with, the dialog's list.
  void SetModal(LS50::TModalWindow* modal) { mModal = modal; }
  LS50::TModalWindow* GetModal() const;
  TATaskLauncher* GetLauncher() const { return mLauncher; }
  const std::map<unsigned, TTask_base*>& GetTasks() const { return mTasks; }
  int GetScriptId() const;

 private:
  std::map<unsigned, TTask_base*> mTasks;  // not owned: the task list deletes them
  unsigned mNextId = 1;
  TComicsObjectRegistry* mRegistry;  // not owned
  TAnimationEngine* mEngine = nullptr;  // not owned
  LS50::TModalWindow* mModal = nullptr;  // not owned
  TATaskLauncher* mLauncher;  // owned
  bool bClearing = false;
};

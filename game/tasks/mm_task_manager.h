#pragma once
// The main menu's own task manager: it numbers the tasks its scripts start,
// runs them in the menu window's task list on the menu's clock, resolves
// their sprites among the menu's pictures and lets a script that waits on a
// task go on when it ends. It saves nothing and knows no scenes.
// TMMTaskLauncher is its Lua face. Main thread only.

#include <map>

#include <boost/shared_ptr.hpp>

#include "core/base/clock.h"
#include "core/base/str.h"
#include "render/sprite.h"

struct lua_State;
class TFXScene;
class TLuaTableWrapper;
class TMMTaskManager;
class TPic;
class TTask_base;
class TTaskScriptHost;
namespace LS50 {
class TLuaTable;
class TModalWindow;
}  // namespace LS50

// What the tasks and Lua functions use of the main menu.
class TMMTaskMenuHost {
 public:
  virtual ~TMMTaskMenuHost() = default;
  // The sprite of the menu picture of that name (marked changed); empty
  // when none.
  virtual LS50::TSpritePtr FindPicSprite(const LS50::str& name) = 0;
  // Plays an animation of the menu picture of that name.
  virtual void PlayPic(const LS50::str& name, const LS50::str& animation) = 0;
  // A global state of the menu, or def when it is unset.
  virtual LS50::str GetGlobalState(const LS50::str& key, const LS50::str& def) const = 0;
  // A particle system entry in the menu's FX scene.
  virtual void CreateParticle(const LS50::str& name, const LS50::str& file, float x, float y, int layer) = 0;
  // The menu picture of that name (its movie, for the video task); null
  // when none.
  virtual TPic* FindPic(const LS50::str&) const { return nullptr; }
  // The menu's root sprite, under which tasks hang sprites of their own.
  virtual LS50::TSpritePtr GetRootSprite() const { return LS50::TSpritePtr(); }
  // The menu's effect scene; null when it has none.
  virtual TFXScene* GetMenuFxScene() { return nullptr; }
  // Takes the picture into the menu's list, so that scripts and tasks find
  // it by name.
  virtual void AddMenuPic(TPic* pic);
};

class TMMTaskLauncher {
 public:
  explicit TMMTaskLauncher(TMMTaskManager* manager) : mManager(manager) {}

  // Sets the menu's globals in the script's Lua state.
  void RegisterLuaFunctions(lua_State* L);
  // A new task of a main-menu type, owned by the caller; null for a name
  // this factory does not make.
  TTask_base* CreateTask(const LS50::str& type) const;

  TMMTaskManager* GetManager() const { return mManager; }

 private:
  TMMTaskManager* mManager;  // not owned
};

class TMMTaskManager {
 public:
  TMMTaskManager();
  ~TMMTaskManager();
  TMMTaskManager(const TMMTaskManager&) = delete;
  TMMTaskManager& operator=(const TMMTaskManager&) = delete;

  void RegisterLuaFunctions();
  // Nothing when the factory makes nothing of the type (one log line).
  void LaunchTask(const LS50::str& type, const LS50::TLuaTable* table, bool resumable);
  // The same over a wrapped table it takes; the new task, or null.
  TTask_base* LaunchTaskWithParams(const LS50::str& type, TLuaTableWrapper* params, bool resumable);
  void RemoveTask(unsigned id);
  // Sends every running alpha fade to its end value at once; each ends at
  // its next step, as it would have. The menu's tasks stand still under a
  // layer opened over it.
  void FinishFades();
  // Deletes every task still in the task list, silently.
  void KillAll();
  // The target of a task's parameters: a menu picture by "name" for the
  // kinds "sprite" and "particle" under "mainmenu"; empty otherwise.
  LS50::TSpritePtr GetSprite(const TLuaTableWrapper* params);

  const std::map<unsigned, TTask_base*>& GetTasks() const { return mTasks; }
  TMMTaskLauncher* GetLauncher() const { return mLauncher; }

 private:
  std::map<unsigned, TTask_base*> mTasks;
  unsigned mNextId = 1;

 public:
  TTaskScriptHost* mScripts = nullptr;  // not owned
  LS50::TClockPtr mClock;
  LS50::TModalWindow* mTaskOwner = nullptr;  // not owned

 private:
  TMMTaskLauncher* mLauncher;  // owned

 public:
  // The menu through its host face: it lives in a folder above this one,
  // and game folders include only folders below them.
  TMMTaskMenuHost* mMenu = nullptr;  // not owned

 private:
  bool bClearing = false;
};

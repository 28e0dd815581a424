#pragma once
// Gives scripts one Lua global per task type (and the direct actions) and
// makes tasks by type name. Owned by its task manager. Main thread only.
// The Lua side lives in task_launcher_lua.cpp.

#include "core/str.h"

class TTask_base;
class TTaskManager;
namespace LS50 {
class TScript;
}

class TTaskLauncher {
 public:
  explicit TTaskLauncher(TTaskManager* manager) : mManager(manager) {}

  // Sets the globals in the script's Lua state.
  void RegisterLuaFunctions(LS50::TScript* script);
  // A new task of that type name (exact, case-sensitive), owned by the
  // caller; null when no task class of that name is built.
  TTask_base* CreateTask(const LS50::str& type) const;
  // Whether the factory knows the name at all (built or not).
  static bool IsKnownType(const LS50::str& type);

  TTaskManager* GetManager() const { return mManager; }

 private:
  TTaskManager* mManager;  // not owned
};

#pragma once
// The game's task types by name. This layer's own table holds the tasks that
// move, turn, scale, fade and animate pictures, play movies and load
// resources; the layers above add theirs once at start-up (the story's
// InstallGameTaskTypes), so that the task launcher makes every type by name
// without knowing the classes. Main thread only.

#include <cstddef>

#include "core/base/str.h"
#include "tasks/task_base.h"

struct lua_State;
class TTaskLauncher;

template <class T>
TTask_base* MakeTask() {
  return new T;
}

struct TTaskType {
  const char* type;
  bool suspend;  // belongs to its scene: not saved, killed on a scene change
  TTask_base* (*create)();
};

// One layer's part of the game's task vocabulary.
struct TTaskTypeTable {
  const TTaskType* types;
  std::size_t count;
  // Sets the layer's direct-action globals in a gameplay script's Lua state;
  // may be null.
  void (*registerActions)(lua_State* L, TTaskLauncher* launcher);
};

// Adds a layer's table after the ones before it; a table added before is
// not added again.
void AddGameTaskTypes(const TTaskTypeTable& table);
// The row of that type name (exact, case-sensitive) in this layer's table or
// an added one; null when none has it.
const TTaskType* FindGameTaskType(const LS50::str& type);
// Every added table's direct-action globals.
void RegisterGameTaskActions(lua_State* L, TTaskLauncher* launcher);

#pragma once
// The Lua side shared by the task launchers: one global per task type that
// reads its arguments leniently (a missing or wrong value reads as nil,
// false or "") and hands them to the launcher's manager.

#include <cstddef>
#include <memory>

struct lua_State;
class TLuaTableWrapper;
namespace LS50 {
class TLuaTable;
}

enum ELaunchArgs { kLaunchTableBool, kLaunchTable, kLaunchBool, kLaunchNone };

struct TLaunchGlobal {
  const char* global;
  const char* type;
  ELaunchArgs args;
};

// Launches type with the script's table (null when the global takes none).
typedef void (*TLaunchFunction)(void* launcher, const char* type, const LS50::TLuaTable* table, bool resumable);

// Sets one closure per entry over launcher and launch.
void RegisterLaunchGlobals(lua_State* L, void* launcher, const TLaunchGlobal* entries, size_t count,
                           TLaunchFunction launch);

struct TNamedAction {
  const char* name;
  int (*function)(lua_State*);
};

// One global per entry: a closure over the launcher (upvalue 1) and the
// entry's name (upvalue 2).
void RegisterNamedActions(lua_State* L, void* launcher, const TNamedAction* actions, size_t count);

// "QuitGameByScript": asks the main script to post the quit message.
int LuaQuitGameByScript(lua_State* L);

// "SpriteSetXY"'s arguments: the target table's copy and x, y ("x" and
// "y", else the string keys "2" and "3", else 0).
std::unique_ptr<TLuaTableWrapper> ReadSetXYArgument(lua_State* L, float& x, float& y);

// A copy of the table argument at index (an empty table for a non-table).
std::unique_ptr<TLuaTableWrapper> CopyTableArgument(lua_State* L, int index);

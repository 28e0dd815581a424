/*
 * Binds script globals to C functions through Lua closures, so that a call finds its launcher and
 * its own entry in the upvalues. A launch global reads its arguments by the entry's form and
 * passes them to the launch function. The two table helpers instead return a copy that the caller
 * owns. The closures hold the launcher as a bare pointer, so it must outlive every call of these
 * globals.
 */
#include "tasks/launch_globals.h"

#include <lua.hpp>

#include "core/script/lua_value.h"
#include "core/script/script.h"
#include "core/script/window_script.h"
#include "base/lua_table_wrapper.h"
#include "ui/window_manager.h"

namespace {

// Upvalues: the launcher, the launch function, the type name, the argument form.
int LaunchGlobal(lua_State* L) {
  void* launcher = lua_touserdata(L, lua_upvalueindex(1));
  auto launch = reinterpret_cast<TLaunchFunction>(lua_touserdata(L, lua_upvalueindex(2)));
  // The closure's upvalue keeps this string alive while the call runs.
  const char* type = lua_tostring(L, lua_upvalueindex(3));
  auto args = static_cast<ELaunchArgs>(lua_tointeger(L, lua_upvalueindex(4)));
  if (!launcher || !launch || !type) return 0;
  bool resumable = false;
  // The flag follows the table when there is one, else it comes first; a missing argument reads as
  // false.
  if (args == kLaunchTableBool) resumable = lua_toboolean(L, 2) != 0;
  if (args == kLaunchBool) resumable = lua_toboolean(L, 1) != 0;
  if (args == kLaunchTableBool || args == kLaunchTable) {
    // The handle lives only for the call: the manager keeps its own copy.
    lua_pushvalue(L, 1);
    LS50::TLuaTable table(L);
    launch(launcher, type, &table, resumable);
  } else {
    launch(launcher, type, nullptr, resumable);
  }
  return 0;
}

}  // namespace

void RegisterLaunchGlobals(lua_State* L, void* launcher, const TLaunchGlobal* entries, size_t count,
                           TLaunchFunction launch) {
  for (size_t i = 0; i < count; ++i) {
    lua_pushlightuserdata(L, launcher);
    lua_pushlightuserdata(L, reinterpret_cast<void*>(launch));
    lua_pushstring(L, entries[i].type);
    lua_pushinteger(L, entries[i].args);
    // Takes the four pushed values off the stack as upvalues 1 to 4, so their order must match
    // what LaunchGlobal reads.
    lua_pushcclosure(L, &LaunchGlobal, 4);
    lua_setglobal(L, entries[i].global);
  }
}

int LuaQuitGameByScript(lua_State*) {
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  // Does nothing until the window manager has a script.
  if (windows && windows->GetScript())
    windows->GetScript()->DoLuaString("PostMessage( CreateNamedMessage( kQuitNow, 'Quit' ) );");
  return 0;
}

std::unique_ptr<TLuaTableWrapper> ReadSetXYArgument(lua_State* L, float& x, float& y) {
  lua_pushvalue(L, 1);
  LS50::TLuaTable table(L);
  // "2" and "3" are string keys here, not array positions.
  x = static_cast<float>(table.GetNumber("x", table.GetNumber("2", 0)));
  // With "y" = 40 and "3" = 7 the result is 40; without "y" it is 7.
  y = static_cast<float>(table.GetNumber("y", table.GetNumber("3", 0)));
  return std::unique_ptr<TLuaTableWrapper>(TLuaTableWrapper::CreateFromLuaTable(&table));
}

std::unique_ptr<TLuaTableWrapper> CopyTableArgument(lua_State* L, int index) {
  lua_pushvalue(L, index);
  LS50::TLuaTable table(L);
  return std::unique_ptr<TLuaTableWrapper>(TLuaTableWrapper::CreateFromLuaTable(&table));
}

void RegisterNamedActions(lua_State* L, void* launcher, const TNamedAction* actions, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    lua_pushlightuserdata(L, launcher);
    lua_pushstring(L, actions[i].name);
    lua_pushcclosure(L, actions[i].function, 2);
    lua_setglobal(L, actions[i].name);
  }
}

// The cross-sell window's script functions: SetupXSell() and
// LaunchGameLink(index), bound in the main window script's state to the last
// cross-sell window made. They are registered as the window's globals, so
// they are cleared when that window is destroyed.
#include <lua.hpp>

#include "core/window_script.h"
#include "ui/window_manager.h"
#include "ui/xsell_window.h"

namespace LS50 {

namespace {

TXSellWindow* Bound(lua_State* L) { return static_cast<TXSellWindow*>(lua_touserdata(L, lua_upvalueindex(1))); }

int SetupXSellNative(lua_State* L) {
  Bound(L)->SetupXSell();
  return 0;
}

int LaunchGameLinkNative(lua_State* L) {
  Bound(L)->LaunchGameLink(static_cast<int>(luaL_optinteger(L, 1, -1)));
  return 0;
}

}  // namespace

void BindXSellFunctions(TXSellWindow* window) {
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  if (!script) return;
  lua_State* L = script->GetState();
  const struct {
    const char* name;
    lua_CFunction function;
  } kFunctions[] = {{"SetupXSell", &SetupXSellNative}, {"LaunchGameLink", &LaunchGameLinkNative}};
  for (const auto& f : kFunctions) {
    lua_pushlightuserdata(L, window);
    lua_pushcclosure(L, f.function, 1);
    lua_setglobal(L, f.name);
    script->RegisterWindowGlobal(window, f.name);
  }
}

}  // namespace LS50

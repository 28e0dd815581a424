// The cross-sell window's script functions: SetupXSell() and
// LaunchGameLink(index), bound in the main window script's state to the last
// cross-sell window made. They are registered as the window's globals, so
// they are cleared when that window is destroyed; a copy a script kept
// reaches the window through its serial number and does nothing once the
// window is gone (a call would otherwise reach a freed window and crash).
// Main thread only.
#include <cstdint>
#include <map>

#include <lua.hpp>

#include "core/script/window_script.h"
#include "ui/window_manager.h"
#include "ui/xsell_window.h"

namespace LS50 {

namespace {

// Serial number -> live window; serials are never reused.
std::map<uint64_t, TXSellWindow*>& LiveWindows() {
  static std::map<uint64_t, TXSellWindow*> live;
  return live;
}
uint64_t gNextSerial = 1;

TXSellWindow* Bound(lua_State* L) {
  auto it = LiveWindows().find(static_cast<uint64_t>(lua_tonumber(L, lua_upvalueindex(1))));
  return it == LiveWindows().end() ? nullptr : it->second;
}

int SetupXSellNative(lua_State* L) {
  if (TXSellWindow* window = Bound(L)) window->SetupXSell();
  return 0;
}

int LaunchGameLinkNative(lua_State* L) {
  const int index = lua_isnumber(L, 1) ? static_cast<int>(lua_tointeger(L, 1)) : -1;
  if (TXSellWindow* window = Bound(L)) window->LaunchGameLink(index);
  return 0;
}

}  // namespace

void BindXSellFunctions(TXSellWindow* window) {
  const uint64_t serial = gNextSerial++;
  LiveWindows()[serial] = window;
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  if (!script) return;
  lua_State* L = script->GetState();
  const struct {
    const char* name;
    lua_CFunction function;
  } kFunctions[] = {{"SetupXSell", &SetupXSellNative}, {"LaunchGameLink", &LaunchGameLinkNative}};
  for (const auto& f : kFunctions) {
    lua_pushnumber(L, static_cast<lua_Number>(serial));
    lua_pushcclosure(L, f.function, 1);
    lua_setglobal(L, f.name);
    script->RegisterWindowGlobal(window, f.name);
  }
}

void UnbindXSellFunctions(TXSellWindow* window) {
  for (auto it = LiveWindows().begin(); it != LiveWindows().end();) {
    if (it->second == window) it = LiveWindows().erase(it);
    else ++it;
  }
}

}  // namespace LS50

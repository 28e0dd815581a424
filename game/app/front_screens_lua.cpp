#include "app/front_screens_lua.h"

#include <lua.hpp>

#include "app/mainmenu_loading.h"
#include "app/splash_window.h"
#include "core/script/lua_thread.h"

namespace {

float FieldNumber(lua_State* L, int table, const char* key, float fallback) {
  lua_getfield(L, table, key);
  const float value = lua_isnumber(L, -1) ? static_cast<float>(lua_tonumber(L, -1)) : fallback;
  lua_pop(L, 1);
  return value;
}

LS50::str FieldString(lua_State* L, int table, const char* key, const LS50::str& fallback) {
  lua_getfield(L, table, key);
  const char* text = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
  LS50::str value = text ? LS50::str(text) : fallback;
  lua_pop(L, 1);
  return value;
}

// The calling coroutine waits until the screen resumes the main window
// script; called from plain Lua text (not a coroutine) it goes on at once.
int WaitForScreen(lua_State* L) {
  const bool mainThread = lua_pushthread(L) == 1;
  lua_pop(L, 1);
  if (mainThread) return 0;
  StopMainWindowScript();
  lua_settop(L, 0);
  return LS50::TLuaThread::Yield(L);
}

int SplashWindowNative(lua_State* L) {
  std::list<TSplashWindow::sLogo> entries;
  if (lua_istable(L, 1)) {
    lua_pushnil(L);
    while (lua_next(L, 1)) {
      const int value = lua_gettop(L);
      if (lua_istable(L, value)) {
        TSplashWindow::sLogo entry;
        entry.ltype = static_cast<int>(FieldNumber(L, value, "ltype", 1));
        entry.name = FieldString(L, value, "name", "noname");
        entry.pic = FieldString(L, value, "pic", "nologo");
        entry.up = FieldNumber(L, value, "up", 1.0f);
        entry.down = FieldNumber(L, value, "down", 1.0f);
        entry.wait = FieldNumber(L, value, "wait", 1.0f);
        entry.movie = FieldString(L, value, "movie", LS50::str());
        entries.push_back(entry);
      } else {
        LS50::Trace("SplashWindow: an entry that is no table is skipped.");
      }
      lua_pop(L, 1);
    }
  }
  TSplashWindow* splash = TSplashWindow::Show(entries);
  // An empty list closes the window at once: nothing to wait for.
  if (!splash || splash->IsClosed()) return 0;
  return WaitForScreen(L);
}

int MainMenuLoadingNative(lua_State* L) {
  if (!TMainMenuLoading::Show()) return 0;
  return WaitForScreen(L);
}

}  // namespace

void RegisterFrontScreenLua(lua_State* L) {
  lua_register(L, "SplashWindow", SplashWindowNative);
  lua_register(L, "MainMenuLoading", MainMenuLoadingNative);
}

#include "app/front_screens_lua.h"

#include <lua.hpp>

#include "app/mainmenu_loading.h"
#include "app/splash_window.h"
#include "core/script/lua_thread.h"
#include "core/script/lua_value.h"

namespace {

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
  {
    lua_pushvalue(L, 1);
    LS50::TLuaTable table(L);
    LS50::TLuaObjectWrapper* key = nullptr;
    while (LS50::TLuaObjectWrapper* value = table.Next(&key)) {
      // Every value is one entry; one that is no table reads as the defaults.
      if (!value->IsTable()) LS50::Trace("SplashWindow: an entry that is no table shows only the cover.");
      TSplashWindow::sLogo entry;
      entry.ltype = static_cast<int>(value->GetNumber("ltype", 1));
      entry.name = value->GetString("name", "noname");
      entry.pic = value->GetString("pic", "nologo");
      entry.up = static_cast<float>(value->GetNumber("up", 1.0));
      entry.down = static_cast<float>(value->GetNumber("down", 1.0));
      entry.wait = static_cast<float>(value->GetNumber("wait", 1.0));
      entry.movie = value->GetString("movie", LS50::str());
      entries.push_back(entry);
      delete value;
    }
  }
  TSplashWindow* splash = TSplashWindow::Show(entries);
  // An empty list closes the window at once: nothing to wait for.
  if (!splash || splash->IsClosed()) return 0;
  return WaitForScreen(L);
}

int MainMenuLoadingNative(lua_State* L) {
  // Shown before the script stops: without a window manager no screen would ever resume it.
  if (!TMainMenuLoading::Show()) return 0;
  return WaitForScreen(L);
}

}  // namespace

void RegisterFrontScreenLua(lua_State* L) {
  lua_register(L, "SplashWindow", SplashWindowNative);
  lua_register(L, "MainMenuLoading", MainMenuLoadingNative);
}

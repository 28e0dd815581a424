#pragma once
// The Lua globals of the front screens in the main window script:
// "SplashWindow" (table) and "MainMenuLoading" (). Each shows its screen in
// a new modal layer and makes the calling coroutine wait until the screen
// closes. Main thread only.

struct lua_State;

void RegisterFrontScreenLua(lua_State* L);

#pragma once
// The sound and ambience functions of the game's scripts, bound into a Lua
// state by the window that owns it. The functions reach the singletons at
// each call, so a state may outlive a sound system that is rebuilt.

struct lua_State;

enum class TSoundLuaHost {
  kGameplay,  // the gameplay window: ambience names go to the ambient streams
  kMainMenu,  // the main menu: "PlayAmbient" and "StopAmbient" are the ambience track
  kComics,    // the comic cut-scene engine
};

// Only into L: the gameplay window's "PauseAllSound" and the menu's
// "MainMenu_PlaySound" go into the main window script, by the window itself.
void RegisterSoundLuaFunctions(lua_State* L, TSoundLuaHost host);

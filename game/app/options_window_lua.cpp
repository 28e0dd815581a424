// Script functions of the options, quit, choose-player and game-mode
// dialogs, and the record of the globals game dialogs bind to themselves.
#include <lua.hpp>

#include "app/choose_player.h"
#include "widgets/dialog_lua.h"
#include "app/game_mode.h"
#include "app/options_window.h"
#include "app/quit_window.h"
#include "core/script/lua_bind.h"
#include "core/script/window_script.h"
#include "ui/window_manager.h"

// Each call names the dialog twice: first as the owner recorded for the global, then as the object
// the method runs on.
void RegisterOptionsLua(TOptions* options) {
  BindDialogGlobal(options, "ChangeOptionsAlpha", options, &TOptions::FadeTo);
  // The options, quit and game-mode dialogs all use this global name, so its owner can change
  // while an older dialog still exists.
  BindDialogGlobal(options, "CloseMe", options, &TOptions::CloseMe);
  BindDialogGlobal(options, "ToggleFullScreen", options, &TOptions::ToggleFullScreen);
  BindDialogGlobal(options, "SaveVolumes", options, &TOptions::SaveVolumes);
  BindDialogGlobal(options, "RestoreVolumes", options, &TOptions::RestoreVolumes);
}

void RegisterOptionsCloseLua(TOptions* options) {
  // The name is read at the moment of the call, so naming the window later does not change the
  // global: a window called "options" gives "Close_options".
  const LS50::str name = LS50::str("Close_") + options->GetName();
  BindDialogGlobal(options, name.c_str(), options, &TOptions::CloseMe);
}

void RegisterQuitLua(TQuit* quit) {
  BindDialogGlobal(quit, "ChangeQuitAlpha", quit, &TQuit::FadeTo);
  BindDialogGlobal(quit, "CloseMe", quit, &TQuit::CloseMe);
  // Bound to no window: it stays usable after the dialog is gone.
  if (lua_State* L = DialogLuaState()) LPCD::Register(L, "CloseEverything", &TQuit::CloseEverything);
}

void RegisterChoosePlayerLua(TChoosePlayer* window) {
  BindDialogGlobal(window, "SetPlayerChoices", window, &TChoosePlayer::UpdatePlayerChoices);
  BindDialogGlobal(window, "GetCurrentSelectedUser", window, &TChoosePlayer::GetCurrentSelectedUser);
  BindDialogGlobal(window, "GetSelectedPlayerName", window, &TChoosePlayer::GetSelectedPlayerName);
  // No object is passed here, unlike the three lines above: the function runs without a window
  // instance.
  BindDialogGlobal(window, "SetLabel2", &TChoosePlayer::SetLabel2);
}

void RegisterChoosePlayerCloseLua(TChoosePlayer* window) {
  const LS50::str name = LS50::str::Printf("Close_%s", window->GetName().c_str());
  BindDialogGlobal(window, name.c_str(), window, &TChoosePlayer::Close);
}

void RegisterGameModeLua(TGameMode* window) {
  BindDialogGlobal(window, "ChangeHelpAlpha", window, &TGameMode::FadeTo);
  BindDialogGlobal(window, "CloseMe", window, &TGameMode::CloseMe);
}

// Looks the state up afresh on each call and gives null while the window manager or its script is
// missing, so callers must test the result before using it.
lua_State* DialogLuaState() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  return script ? script->GetState() : nullptr;
}

// Maps each global's name to the address of the dialog that owns it. A name has one owner at a
// time. The map is built on the first call, so it does not depend on the start-up order of other
// files.
std::map<std::string, const void*>& DialogBoundGlobals() {
  static std::map<std::string, const void*> globals;
  return globals;
}

// Compares the address only and never reads through it, so a destructor can pass its own object.
// If "CloseMe" is recorded for a quit dialog, releasing an options dialog leaves that global
// alone.
void ReleaseDialogLua(const void* dialog) {
  lua_State* L = DialogLuaState();
  auto& globals = DialogBoundGlobals();
  for (auto it = globals.begin(); it != globals.end();) {
    if (it->second != dialog) {
      ++it;
      continue;
    }
    // Without a Lua state the entries still leave the record; otherwise a new dialog at the same
    // address would match them.
    if (L) {
      // Assigning nil removes the global, and lua_setglobal pops the value, so the Lua stack keeps
      // its height on each pass.
      lua_pushnil(L);
      lua_setglobal(L, it->first.c_str());
    }
    // Erasing ends the life of the name used just above, so it comes last; the returned iterator
    // carries the loop on.
    it = globals.erase(it);
  }
}

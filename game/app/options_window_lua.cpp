// Script functions of the options, quit, choose-player and game-mode dialogs, bound to the window in
// the window manager's main script state. A dialog's globals outlive it in
// the script, so each closed dialog clears every global still bound to it:
// a later call finds nil instead of a deleted window.
#include <map>
#include <string>

#include <lua.hpp>

#include "app/choose_player.h"
#include "app/game_mode.h"
#include "app/options_window.h"
#include "app/quit_window.h"
#include "core/script/lua_bind.h"
#include "core/script/window_script.h"
#include "ui/window_manager.h"

namespace {

// Global name -> the dialog it is bound to. Main thread only.
std::map<std::string, const void*>& BoundGlobals() {
  static std::map<std::string, const void*> globals;
  return globals;
}

lua_State* MainState() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  return script ? script->GetState() : nullptr;
}

template <class... BindArgs>
void Bind(lua_State* L, const void* owner, const char* name, BindArgs... bind) {
  LPCD::Register(L, name, bind...);
  BoundGlobals()[name] = owner;
}

}  // namespace

void RegisterOptionsLua(TOptions* options) {
  lua_State* L = MainState();
  if (!L) return;
  Bind(L, options, "ChangeOptionsAlpha", options, &TOptions::FadeTo);
  Bind(L, options, "CloseMe", options, &TOptions::CloseMe);
  Bind(L, options, "ToggleFullScreen", options, &TOptions::ToggleFullScreen);
  Bind(L, options, "SaveVolumes", options, &TOptions::SaveVolumes);
  Bind(L, options, "RestoreVolumes", options, &TOptions::RestoreVolumes);
}

void RegisterOptionsCloseLua(TOptions* options) {
  lua_State* L = MainState();
  if (!L) return;
  const LS50::str name = LS50::str("Close_") + options->GetName();
  Bind(L, options, name.c_str(), options, &TOptions::CloseMe);
}

void RegisterQuitLua(TQuit* quit) {
  lua_State* L = MainState();
  if (!L) return;
  Bind(L, quit, "ChangeQuitAlpha", quit, &TQuit::FadeTo);
  Bind(L, quit, "CloseMe", quit, &TQuit::CloseMe);
  // Bound to no window: it stays usable after the dialog is gone.
  LPCD::Register(L, "CloseEverything", &TQuit::CloseEverything);
}

void RegisterChoosePlayerLua(TChoosePlayer* window) {
  lua_State* L = MainState();
  if (!L) return;
  Bind(L, window, "SetPlayerChoices", window, &TChoosePlayer::UpdatePlayerChoices);
  Bind(L, window, "GetCurrentSelectedUser", window, &TChoosePlayer::GetCurrentSelectedUser);
  Bind(L, window, "GetSelectedPlayerName", window, &TChoosePlayer::GetSelectedPlayerName);
  Bind(L, window, "SetLabel2", &TChoosePlayer::SetLabel2);
}

void RegisterChoosePlayerCloseLua(TChoosePlayer* window) {
  lua_State* L = MainState();
  if (!L) return;
  const LS50::str name = LS50::str::Printf("Close_%s", window->GetName().c_str());
  Bind(L, window, name.c_str(), window, &TChoosePlayer::Close);
}

void RegisterGameModeLua(TGameMode* window) {
  lua_State* L = MainState();
  if (!L) return;
  Bind(L, window, "ChangeHelpAlpha", window, &TGameMode::FadeTo);
  Bind(L, window, "CloseMe", window, &TGameMode::CloseMe);
}

void ReleaseDialogLua(const void* dialog) {
  lua_State* L = MainState();
  auto& globals = BoundGlobals();
  for (auto it = globals.begin(); it != globals.end();) {
    if (it->second != dialog) {
      ++it;
      continue;
    }
    if (L) {
      lua_pushnil(L);
      lua_setglobal(L, it->first.c_str());
    }
    it = globals.erase(it);
  }
}

// The settings store's functions in the main window script's state.
#include "base/settings.h"
#include "core/script/lua_bind.h"
#include "core/script/window_script.h"
#include "ui/window_manager.h"

namespace {

// Looked up afresh on each call, because the manager or its script may be missing at either end of
// the store's life; null covers both cases.
LS50::TWindowScript* MainScript() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  return manager ? manager->GetScript() : nullptr;
}

// Must hold the same names as the Register calls below: one registered but not listed here would
// stay callable after the store is deleted.
const char* const kNames[] = {"ToggleSoundMute", "ToggleSystemCursor", "SetCurrentGameMode", "GetNumUsers",
                              "GetGameMode", "SetGameMode", "CreateNewUser", "SetCurrentUser",
                              "ChangeCurrentUserName", "DeleteUser", "IsNameInUse", "LogHighScore",
                              "NumMedalsToSubmit", "NumEarnedMedals", "GetMedalName", "GetMedalType",
                              "GetMedalGameMode", "GetMedalGameData", "GetQMGameModeName", "GetQMMedalName"};

}  // namespace

// The constructor calls this before it opens the preferences and hiscores, so no script may call
// these functions until construction is over.
void TSettings::RegisterLuaFunctions() {
  LS50::TWindowScript* script = MainScript();
  // The store still works from C++ without a script, but nothing registers the functions later.
  if (!script) return;
  lua_State* L = script->GetState();
  // Each name is bound to this object, not to whatever Instance() returns at the time of the call.
  LPCD::Register(L, "ToggleSoundMute", this, &TSettings::ToggleSoundMute);
  LPCD::Register(L, "ToggleSystemCursor", this, &TSettings::ToggleSystemCursor);
  LPCD::Register(L, "SetCurrentGameMode", this, &TSettings::SetCurrentGameMode);
  LPCD::Register(L, "GetNumUsers", this, &TSettings::GetNumUsers);
  LPCD::Register(L, "GetGameMode", this, &TSettings::GetGameMode);
  LPCD::Register(L, "SetGameMode", this, &TSettings::SetGameMode);
  LPCD::Register(L, "CreateNewUser", this, &TSettings::CreateNewUser);
  LPCD::Register(L, "SetCurrentUser", this, &TSettings::SetCurrentUser);
  LPCD::Register(L, "ChangeCurrentUserName", this, &TSettings::ChangeCurrentUserName);
  LPCD::Register(L, "DeleteUser", this, &TSettings::DeleteUser);
  LPCD::Register(L, "IsNameInUse", this, &TSettings::IsNameInUse);
  LPCD::Register(L, "LogHighScore", this, &TSettings::LogHighScore);
  LPCD::Register(L, "NumMedalsToSubmit", this, &TSettings::NumMedalsToSubmit);
  LPCD::Register(L, "NumEarnedMedals", this, &TSettings::NumEarnedMedals);
  LPCD::Register(L, "GetMedalName", this, &TSettings::GetMedalName);
  LPCD::Register(L, "GetMedalType", this, &TSettings::GetMedalType);
  LPCD::Register(L, "GetMedalGameMode", this, &TSettings::GetMedalGameMode);
  LPCD::Register(L, "GetMedalGameData", this, &TSettings::GetMedalGameData);
  // Indices start at 0, unlike Lua's own lists: 0 gives "larkspin_gamemode1", 1 gives
  // "larkspin_gamemode2", and 2 an empty string.
  LPCD::Register(L, "GetQMGameModeName", this, &TSettings::GetQMGameModeName);
  LPCD::Register(L, "GetQMMedalName", this, &TSettings::GetQMMedalName);
}

// Runs first in the destructor, while the databases still exist. Create deletes the old store
// before making the new one; in the other order this would wipe the new store's functions, which
// have the same names.
void TSettings::ClearLuaFunctions() {
  // A script that calls them after the store is gone finds nil, not a
  // closure over a deleted store.
  LS50::TWindowScript* script = MainScript();
  if (!script) return;
  for (const char* name : kNames) script->SetGlobalNil(name);
}

// The game manager's functions in the main window script's state.
#include "core/script/lua_bind.h"
#include "core/script/window_script.h"
#include "play/game_manager.h"
#include "ui/window_manager.h"

namespace {

LS50::TWindowScript* MainScript() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  return manager ? manager->GetScript() : nullptr;
}

const char* const kNames[] = {"NewGame",      "LoadGame",        "CurrentUserHasSave",      "GetCurrentUserSavedLevel",
                              "QuitToMainMenu", "NewBonusGame",  "LoadBonusGame",           "CurrentUserHasBonusSave",
                              "GetCurrentUserSavedBonusLevel", "CurrentUserStartedNewGame", "ForgetCurrentUserStory"};

}  // namespace

void TGameManager::RegisterLuaFunctions() {
  LS50::TWindowScript* script = MainScript();
  if (!script) return;
  lua_State* L = script->GetState();
  LPCD::Register(L, "NewGame", this, &TGameManager::NewGame);
  LPCD::Register(L, "LoadGame", this, &TGameManager::LoadGame);
  LPCD::Register(L, "CurrentUserHasSave", this, &TGameManager::CurrentUserHasSave);
  LPCD::Register(L, "GetCurrentUserSavedLevel", this, &TGameManager::GetCurrentUserSavedLevel);
  LPCD::Register(L, "QuitToMainMenu", this, &TGameManager::QuitToMainMenu);
  LPCD::Register(L, "NewBonusGame", this, &TGameManager::NewBonusGame);
  LPCD::Register(L, "LoadBonusGame", this, &TGameManager::LoadBonusGame);
  LPCD::Register(L, "CurrentUserHasBonusSave", this, &TGameManager::CurrentUserHasBonusSave);
  LPCD::Register(L, "GetCurrentUserSavedBonusLevel", this, &TGameManager::GetCurrentUserSavedBonusLevel);
  // These two let the title screen ask before a new game drops a saved story: without them a new game
  // would overwrite the player's saved one unasked.
  LPCD::Register(L, "CurrentUserStartedNewGame", this, &TGameManager::CurrentUserStartedNewGame);
  LPCD::Register(L, "ForgetCurrentUserStory", this, &TGameManager::ForgetCurrentUserStory);
}

void TGameManager::ClearLuaFunctions() {
  // A script that calls them after the manager is gone finds nil, not a
  // closure over a deleted manager.
  LS50::TWindowScript* script = MainScript();
  if (!script) return;
  for (const char* name : kNames) script->SetGlobalNil(name);
}

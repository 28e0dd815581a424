// The script side of the game-state registry.
#include "core/services/game_state_lua.h"

#include "core/services/game_state.h"
#include "core/script/lua_bind.h"

namespace LS50 {

namespace {

// The registry may end before the script state does (engine shutdown), so
// each call looks it up instead of keeping its address.
str GetState(str key) {
  TGameState* states = TGameState::GetExisting();
  return states ? states->GetState(key) : str();
}

void SetState(str key, str value) {
  if (TGameState::GetExisting()) TGameState::LuaSetState(key, value);
}

bool QueryMuteGame() {
  TGameState* states = TGameState::GetExisting();
  return states && states->QueryMuteGame();
}

bool QueryRestartMode() {
  TGameState* states = TGameState::GetExisting();
  return states && states->QueryRestartMode();
}

bool QueryJumpToMenu() {
  TGameState* states = TGameState::GetExisting();
  return states && states->QueryJumpToMenu();
}

}  // namespace

void RegisterGameStateFunctions(lua_State* L) {
  if (!L) return;
  LPCD::Register(L, "GetState", &GetState);
  LPCD::Register(L, "_SetState", &SetState);
  LPCD::Register(L, "QueryMuteGame", &QueryMuteGame);
  LPCD::Register(L, "QueryRestartMode", &QueryRestartMode);
  LPCD::Register(L, "QueryJumpToMenu", &QueryJumpToMenu);
}

}  // namespace LS50

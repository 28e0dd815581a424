#pragma once

struct lua_State;

namespace LS50 {

// Registers the game-state functions GetState, _SetState, QueryMuteGame,
// QueryRestartMode and QueryJumpToMenu as globals of the state. They act on
// the registry that exists when they are called (nothing once it is gone).
void RegisterGameStateFunctions(lua_State* L);

}  // namespace LS50

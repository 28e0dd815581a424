// The comic commands as Lua globals of a scene script's state.
#include <lua.hpp>

#include <cstring>

#include "core/script/lua_value.h"
#include "core/script/script.h"
#include "cutscenes/comic_task_manager.h"
#include "base/lua_table_wrapper.h"
#include "tasks/launch_globals.h"

namespace {

// Argument forms: a table and a flag, a table alone (not resumable), or a
// table and a flag that is ignored (always resumable).
const TLaunchGlobal kLaunchGlobals[] = {
    {"SpriteAlpha", "SpriteAlpha", kLaunchTableBool},
    {"SpriteScale", "SpriteScale", kLaunchTableBool},
    {"SpriteScrew", "SpriteScrew", kLaunchTableBool},
    {"SpriteMove", "SpriteMove", kLaunchTableBool},
    {"SpriteAlphaOscillation", "SpriteAlphaOscillation", kLaunchTableBool},
    {"SpriteScale_relative", "SpriteScale_relative", kLaunchTableBool},
    {"SpriteMove_interp", "SpriteMove_interp", kLaunchTableBool},
    {"SpriteScaleX", "SpriteScaleX", kLaunchTableBool},
    {"SpriteSetCenter", "SpriteSetCenter", kLaunchTable},
    {"SpriteRotate", "SpriteRotate", kLaunchTableBool},
    {"SpriteRotateBySpeed", "SpriteRotateBySpeed", kLaunchTableBool},
    {"SpriteRotateExtended", "SpriteRotateExtended", kLaunchTableBool},
    {"SpriteOscillation_forward", "SpriteOscillation_forward", kLaunchTableBool},
    {"SpriteTremor", "SpriteTremor", kLaunchTableBool},
    {"SpriteMoveBySpeed", "SpriteMoveBySpeed", kLaunchTableBool},
    {"SpriteScaleXY", "SpriteScaleXY", kLaunchTableBool},
    {"SpriteBrakeScaleXY", "SpriteBrakeScaleXY", kLaunchTableBool},
    {"SpriteTwoPointOscillation", "SpriteTwoPointOscillation", kLaunchTable},
    {"SpriteTint", "SpriteTint", kLaunchTableBool},
    {"SpriteHolderOscillation", "SpriteHolderOscillation", kLaunchTableBool},
    {"SpriteCloneScaleX", "SpriteCloneScaleX", kLaunchTableBool},
    {"KeyPressed", "KeyPressed", kLaunchTableBool},
    {"SpriteProjectileMove", "SpriteProjectileMove", kLaunchTableBool},
    {"SpriteMoveWithBraking", "SpriteMoveWithBraking", kLaunchTableBool},
    {"SpriteBrakeMove", "SpriteBrakeMove", kLaunchTableBool},
    {"SpriteAccelerateMove", "SpriteAccelerateMove", kLaunchTableBool},
    {"Wait", "WaitTask", kLaunchTableBool},
    {"LayerSetParams", "LayerSetParams", kLaunchTable},
    {"LayerSetXY", "LayerSetParams", kLaunchTable},
    {"LinkParticle", "LinkParticle", kLaunchTable},
    {"DialogCreate", "DialogCreate", kLaunchTableBool},
    {"GhostRotation", "GhostRotation", kLaunchTableBool},
    {"GhostSprite", "GhostSprite", kLaunchTableBool},
    {"GhostSpot", "GhostSpot", kLaunchTableBool},
    {"DialogWaitEnd", "DialogWaitEnd", kLaunchTableBool},
    {"BlackBarsAlpha", "BlackBarsAlpha", kLaunchTableBool},
    {"ShowCredits", "TCreditsTask", kLaunchTableBool},
    {"Lightning_simple", "Lightning_simple", kLaunchTableBool},
    {"CarTask", "CarTask", kLaunchTableBool},
    {"PhoneTask", "PhoneTask", kLaunchTableBool},
    {"SnowFlake", "SnowFlake", kLaunchTableBool},
    {"CarComics6", "CarComics6", kLaunchTableBool},
    {"BgCycleComics6", "BgCycleComics6", kLaunchTableBool},
    {"BCHouseTask", "BCHouseTask", kLaunchTable},
    {"CameraTask", "CameraTask", kLaunchTable},
    {"ForestTask", "ForestTask", kLaunchTableBool},
    {"SpriteAnimation", "SpriteAnimation", kLaunchTableBool},
    {"UnloadResGroup", "UnloadResGroup", kLaunchTableBool},
    {"LoadResGroup", "LoadResGroup", kLaunchTableBool},
    {"SpriteMoveExtended", "SpriteMoveExtended", kLaunchTableBool},
    {"SpriteRotateByDur", "SpriteRotateByDur", kLaunchTableBool},
    {"SpriteScaleAndRotate", "SpriteScaleAndRotate", kLaunchTableBool},
    {"SpriteMoveAndScale", "SpriteMoveAndScale", kLaunchTableBool},
    {"SpriteScaleAndAlpha", "SpriteScaleAndAlpha", kLaunchTableBool},
    {"SpriteRotateByWind", "SpriteRotateByWind", kLaunchTable},
    {"SpriteScaleAlt", "SpriteScaleAlt", kLaunchTableBool},
    {"BlurSprite", "BlurSprite", kLaunchTableBool},
    {"PlayVideo", "PlayVideo", kLaunchTableBool},
    {"VideoTextScale", "VideoTextScale", kLaunchTableBool},
};

// Commands whose own type names no task has: each drives a real task, aimed
// at the kind of comic object it speaks of unless its table names another.
const struct {
  const char* type;
  const char* task;
  const char* target;
} kStandIns[] = {
    {"SpriteMove_interp", "SpriteMove", nullptr},  // the move reads "interp_mode" itself
    {"SpriteSetCenter", "SetSpriteProps", nullptr},
    {"LayerSetParams", "SetSpriteProps", "layer"},
    {"LinkParticle", "SetSpriteProps", "particle"},
    {"Lightning_simple", "SpriteAlpha", nullptr},  // a flash: the picture's alpha falls from "start_alpha"
};

void Launch(void* launcher, const char* type, const LS50::TLuaTable* table, bool resumable) {
  // A key press is always waited for.
  if (std::strcmp(type, "KeyPressed") == 0) resumable = true;
  TATaskManager* manager = static_cast<TATaskLauncher*>(launcher)->GetManager();
  for (const auto& standIn : kStandIns) {
    if (std::strcmp(type, standIn.type) != 0) continue;
    TLuaTableWrapper* params = TLuaTableWrapper::CreateFromLuaTable(table);
    if (!params) params = new TLuaTableWrapper;
    if (standIn.target && params->GetStr("type").ByteLength() == 0) params->SetStr("type", standIn.target);
    manager->LaunchTaskWithParams(standIn.task, params, resumable);
    return;
  }
  manager->LaunchTask(type, table, resumable);
}

typedef void (TATaskLauncher::*TAction)(const TLuaTableWrapper&);

// Upvalues: the launcher and the index of the action.
const struct {
  const char* name;
  TAction action;
} kActions[] = {
    {"SpritePlay", &TATaskLauncher::SpritePlay},         {"SpriteSetScaleXY", &TATaskLauncher::SpriteSetScaleXY},
    {"FXCreate", &TATaskLauncher::FXCreate},             {"FXRemove", &TATaskLauncher::FXRemove},
    {"SpriteBlendMode", &TATaskLauncher::SpriteBlendMode}, {"FXSetXY", &TATaskLauncher::FXSetXY},
    {"SpriteSetParams", &TATaskLauncher::SpriteSetParams}, {"SpriteSetXY", &TATaskLauncher::SpriteSetXY},
    {"ParticleSetVar", &TATaskLauncher::ParticleSetVar}, {"DialogRemove", &TATaskLauncher::DialogRemove},
    {"CancelledTask", &TATaskLauncher::CancelledTask},   {"FlashComics", nullptr},
};

int RunAction(lua_State* L) {
  auto* launcher = static_cast<TATaskLauncher*>(lua_touserdata(L, lua_upvalueindex(1)));
  const auto index = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(2)));
  if (!launcher || index >= sizeof kActions / sizeof kActions[0] || !kActions[index].action) return 0;
  std::unique_ptr<TLuaTableWrapper> params = CopyTableArgument(L, 1);
  // The copy keeps no Lua booleans: the flags are read with Lua truth here.
  if (lua_istable(L, 1)) {
    for (const char* flag : {"kusecenter", "loop", "play"}) {
      lua_getfield(L, 1, flag);
      if (lua_isboolean(L, -1)) params->SetInt(flag, lua_toboolean(L, -1) ? 1 : 0);
      lua_pop(L, 1);
    }
  }
  (launcher->*kActions[index].action)(*params);
  return 0;
}

}  // namespace

void TATaskLauncher::RegisterLuaFunctions(LS50::TScript* script) {
  lua_State* L = script ? script->GetState() : nullptr;
  if (!L) return;
  RegisterLaunchGlobals(L, this, kLaunchGlobals, sizeof kLaunchGlobals / sizeof kLaunchGlobals[0], &Launch);
  for (size_t i = 0; i < sizeof kActions / sizeof kActions[0]; ++i) {
    lua_pushlightuserdata(L, this);
    lua_pushinteger(L, static_cast<lua_Integer>(i));
    lua_pushcclosure(L, &RunAction, 2);
    lua_setglobal(L, kActions[i].name);
  }
}

// The comic commands as Lua globals of a scene script's state.
#include <lua.hpp>

#include <cstring>

#include "core/script/lua_value.h"
#include "core/script/script.h"
#include "cutscenes/comic_task_manager.h"
#include "base/lua_table_wrapper.h"
#include "tasks/launch_globals.h"

namespace {

// Commands whose own type names no task has: each drives a real task, aimed
// at the kind of comic object it speaks of unless its table names another.
const struct {
  // The type as the command table passes it to Launch, compared exactly and with case.
  const char* type;
  // Must be a type that has a row in the comic factory, since CreateTask finds tasks by that name.
  const char* task;
  // Default for the "type" parameter; null leaves the parameters as the script wrote them.
  const char* target;
} kStandIns[] = {
    {"SpriteMove_interp", "SpriteMove", nullptr},  // the move reads "interp_mode" itself
    {"SpriteSetCenter", "SetSpriteProps", nullptr},
    {"LayerSetParams", "SetSpriteProps", "layer"},
    {"LinkParticle", "SetSpriteProps", "particle"},
    {"Lightning_simple", "SpriteAlpha", nullptr},  // a flash: the picture's alpha falls from "start_alpha"
};

// Shared callback of the launching commands. The launcher arrives as a void pointer and is cast
// back without a check, so RegisterLaunchGlobals must be given a TATaskLauncher, as
// RegisterLuaFunctions does.
void Launch(void* launcher, const char* type, const LS50::TLuaTable* table, bool resumable) {
  // A key press is always waited for.
  if (std::strcmp(type, "KeyPressed") == 0) resumable = true;
  TATaskManager* manager = static_cast<TATaskLauncher*>(launcher)->GetManager();
  for (const auto& standIn : kStandIns) {
    if (std::strcmp(type, standIn.type) != 0) continue;
    // The parameters have to be built here because the target may need adding before the launch.
    // If the script's table yields none, an empty set takes its place, so SetStr below has
    // something to write to.
    TLuaTableWrapper* params = TLuaTableWrapper::CreateFromLuaTable(table);
    if (!params) params = new TLuaTableWrapper;
    // A "type" given by the script wins. For example, LayerSetXY launches "LayerSetParams", which
    // becomes SetSpriteProps with "type" set to "layer", unless the table says "sprite".
    if (standIn.target && params->GetStr("type").ByteLength() == 0) params->SetStr("type", standIn.target);
    manager->LaunchTaskWithParams(standIn.task, params, resumable);
    return;
  }
  manager->LaunchTask(type, table, resumable);
}

// An immediate command is a launcher method taking just the table, so a new one must have this
// signature to fit in the table below.
typedef void (TATaskLauncher::*TAction)(const LS50::TLuaTable&);

// The commands in the order they are registered. An entry with a type
// launches it: with a table and a flag, a table alone (not resumable), or a
// table and a flag that is ignored (always resumable). An entry without one
// acts at once (upvalues: the launcher and the entry's index); "FlashComics"
// does nothing.
const struct {
  // Its type decides how the entry is registered: null means a closure over RunAction, otherwise a
  // launch through Launch. The global name is needed in both cases.
  TLaunchGlobal launch;
  // Read only for entries without a launch type. Null is allowed there and makes the command do
  // nothing.
  TAction action;
} kCommands[] = {
    {{"SpriteAlpha", "SpriteAlpha", kLaunchTableBool}, nullptr},
    {{"SpriteScale", "SpriteScale", kLaunchTableBool}, nullptr},
    {{"SpriteScrew", "SpriteScrew", kLaunchTableBool}, nullptr},
    {{"SpriteMove", "SpriteMove", kLaunchTableBool}, nullptr},
    {{"SpriteAlphaOscillation", "SpriteAlphaOscillation", kLaunchTableBool}, nullptr},
    {{"SpritePlay", nullptr, kLaunchNone}, &TATaskLauncher::SpritePlay},
    {{"SpriteScale_relative", "SpriteScale_relative", kLaunchTableBool}, nullptr},
    {{"SpriteMove_interp", "SpriteMove_interp", kLaunchTableBool}, nullptr},
    {{"SpriteScaleX", "SpriteScaleX", kLaunchTableBool}, nullptr},
    {{"SpriteSetCenter", "SpriteSetCenter", kLaunchTable}, nullptr},
    {{"SpriteSetScaleXY", nullptr, kLaunchNone}, &TATaskLauncher::SpriteSetScaleXY},
    {{"SpriteRotate", "SpriteRotate", kLaunchTableBool}, nullptr},
    {{"SpriteRotateBySpeed", "SpriteRotateBySpeed", kLaunchTableBool}, nullptr},
    {{"SpriteRotateExtended", "SpriteRotateExtended", kLaunchTableBool}, nullptr},
    {{"SpriteOscillation_forward", "SpriteOscillation_forward", kLaunchTableBool}, nullptr},
    {{"SpriteTremor", "SpriteTremor", kLaunchTableBool}, nullptr},
    {{"SpriteMoveBySpeed", "SpriteMoveBySpeed", kLaunchTableBool}, nullptr},
    {{"SpriteScaleXY", "SpriteScaleXY", kLaunchTableBool}, nullptr},
    {{"SpriteBrakeScaleXY", "SpriteBrakeScaleXY", kLaunchTableBool}, nullptr},
    {{"SpriteTwoPointOscillation", "SpriteTwoPointOscillation", kLaunchTable}, nullptr},
    {{"SpriteTint", "SpriteTint", kLaunchTableBool}, nullptr},
    {{"SpriteHolderOscillation", "SpriteHolderOscillation", kLaunchTableBool}, nullptr},
    {{"SpriteCloneScaleX", "SpriteCloneScaleX", kLaunchTableBool}, nullptr},
    {{"KeyPressed", "KeyPressed", kLaunchTableBool}, nullptr},
    {{"SpriteProjectileMove", "SpriteProjectileMove", kLaunchTableBool}, nullptr},
    {{"SpriteMoveWithBraking", "SpriteMoveWithBraking", kLaunchTableBool}, nullptr},
    {{"SpriteBrakeMove", "SpriteBrakeMove", kLaunchTableBool}, nullptr},
    {{"SpriteAccelerateMove", "SpriteAccelerateMove", kLaunchTableBool}, nullptr},
    {{"FXCreate", nullptr, kLaunchNone}, &TATaskLauncher::FXCreate},
    {{"FXRemove", nullptr, kLaunchNone}, &TATaskLauncher::FXRemove},
    {{"SpriteBlendMode", nullptr, kLaunchNone}, &TATaskLauncher::SpriteBlendMode},
    {{"SpritePlay", nullptr, kLaunchNone}, &TATaskLauncher::SpritePlay},
    {{"FXSetXY", nullptr, kLaunchNone}, &TATaskLauncher::FXSetXY},
    {{"Wait", "WaitTask", kLaunchTableBool}, nullptr},
    {{"LayerSetParams", "LayerSetParams", kLaunchTable}, nullptr},
    {{"SpriteSetParams", nullptr, kLaunchNone}, &TATaskLauncher::SpriteSetParams},
    {{"LayerSetXY", "LayerSetParams", kLaunchTable}, nullptr},
    {{"SpriteSetXY", nullptr, kLaunchNone}, &TATaskLauncher::SpriteSetXY},
    {{"ParticleSetVar", nullptr, kLaunchNone}, &TATaskLauncher::ParticleSetVar},
    {{"LinkParticle", "LinkParticle", kLaunchTable}, nullptr},
    {{"DialogCreate", "DialogCreate", kLaunchTableBool}, nullptr},
    {{"GhostRotation", "GhostRotation", kLaunchTableBool}, nullptr},
    {{"GhostSprite", "GhostSprite", kLaunchTableBool}, nullptr},
    {{"GhostSpot", "GhostSpot", kLaunchTableBool}, nullptr},
    {{"DialogWaitEnd", "DialogWaitEnd", kLaunchTableBool}, nullptr},
    {{"DialogRemove", nullptr, kLaunchNone}, &TATaskLauncher::DialogRemove},
    {{"BlackBarsAlpha", "BlackBarsAlpha", kLaunchTableBool}, nullptr},
    {{"FlashComics", nullptr, kLaunchNone}, nullptr},
    {{"ShowCredits", "TCreditsTask", kLaunchTableBool}, nullptr},
    {{"Lightning_simple", "Lightning_simple", kLaunchTableBool}, nullptr},
    {{"CarTask", "CarTask", kLaunchTableBool}, nullptr},
    {{"PhoneTask", "PhoneTask", kLaunchTableBool}, nullptr},
    {{"SnowFlake", "SnowFlake", kLaunchTableBool}, nullptr},
    {{"CarComics6", "CarComics6", kLaunchTableBool}, nullptr},
    {{"BgCycleComics6", "BgCycleComics6", kLaunchTableBool}, nullptr},
    {{"BCHouseTask", "BCHouseTask", kLaunchTable}, nullptr},
    {{"CameraTask", "CameraTask", kLaunchTable}, nullptr},
    {{"ForestTask", "ForestTask", kLaunchTableBool}, nullptr},
    {{"SpriteAnimation", "SpriteAnimation", kLaunchTableBool}, nullptr},
    {{"UnloadResGroup", "UnloadResGroup", kLaunchTableBool}, nullptr},
    {{"LoadResGroup", "LoadResGroup", kLaunchTableBool}, nullptr},
    {{"SpriteMoveExtended", "SpriteMoveExtended", kLaunchTableBool}, nullptr},
    {{"SpriteRotateByDur", "SpriteRotateByDur", kLaunchTableBool}, nullptr},
    {{"SpriteScaleAndRotate", "SpriteScaleAndRotate", kLaunchTableBool}, nullptr},
    {{"SpriteMoveAndScale", "SpriteMoveAndScale", kLaunchTableBool}, nullptr},
    {{"SpriteScaleAndAlpha", "SpriteScaleAndAlpha", kLaunchTableBool}, nullptr},
    {{"SpriteRotateByWind", "SpriteRotateByWind", kLaunchTable}, nullptr},
    {{"SpriteScaleAlt", "SpriteScaleAlt", kLaunchTableBool}, nullptr},
    {{"BlurSprite", "BlurSprite", kLaunchTableBool}, nullptr},
    {{"PlayVideo", "PlayVideo", kLaunchTableBool}, nullptr},
    {{"CancelledTask", nullptr, kLaunchNone}, &TATaskLauncher::CancelledTask},
    {{"VideoTextScale", "VideoTextScale", kLaunchTableBool}, nullptr},
};

// One C function serves all the immediate commands; the index in the second upvalue tells it which
// row was called.
int RunAction(lua_State* L) {
  auto* launcher = static_cast<TATaskLauncher*>(lua_touserdata(L, lua_upvalueindex(1)));
  const auto index = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(2)));
  // The cast to size_t turns a negative index into a huge one, so the single upper bound rejects
  // both. This is also where a row without an action, such as "FlashComics", returns quietly.
  if (!launcher || index >= sizeof kCommands / sizeof kCommands[0] || !kCommands[index].action) return 0;
  // Fields are read from the script's table as it is: the text key "1" is
  // not the array index 1, and a number given as text stays that text.
  lua_pushvalue(L, 1);
  // Built on the copy of the first argument just pushed, and used only during this call; actions
  // that need the values later must copy them.
  const LS50::TLuaTable table(L);
  (launcher->*kCommands[index].action)(table);
  // Tells Lua there are no results. Values still on this call's stack are dropped by Lua, so no
  // pop is needed.
  return 0;
}

}  // namespace

// Puts the commands into one script state; a null script or one without a state is left alone. The
// globals hold this launcher as a bare pointer that Lua does not manage, so the launcher must live
// as long as scripts can call them.
void TATaskLauncher::RegisterLuaFunctions(LS50::TScript* script) {
  lua_State* L = script ? script->GetState() : nullptr;
  if (!L) return;
  // A later row with the same global name replaces an earlier one. "SpritePlay" is listed twice,
  // but both rows name the same action, so the order makes no difference there.
  for (size_t i = 0; i < sizeof kCommands / sizeof kCommands[0]; ++i) {
    if (kCommands[i].launch.type) {
      // Registers a single row at a time, which lets launching and immediate commands share one
      // table. The row's address stays valid because the table is static.
      RegisterLaunchGlobals(L, this, &kCommands[i].launch, 1, &Launch);
      continue;
    }
    // The push order fixes the upvalue numbers: launcher first, index second, as RunAction reads
    // them. The index stands in for the action itself because a pointer to a member function
    // cannot be stored in a void pointer.
    lua_pushlightuserdata(L, this);
    lua_pushinteger(L, static_cast<lua_Integer>(i));
    lua_pushcclosure(L, &RunAction, 2);
    lua_setglobal(L, kCommands[i].launch.global);
  }
}

// The main menu's task factory and its Lua globals.
#include <lua.hpp>


#include "core/script/lua_value.h"
#include "cutscenes/button_glow_task.h"
#include "cutscenes/keypressed_task.h"
#include "cutscenes/logo_task.h"
#include "cutscenes/mm_light_tasks.h"
#include "tasks/mm_task_manager.h"
#include "cutscenes/small_effect_tasks.h"
#include "cutscenes/moon_task.h"
#include "gui/popup_tutorial.h"
#include "base/lua_table_wrapper.h"
#include "tasks/launch_globals.h"
#include "tasks/sprite_task_util.h"
#include "tasks/sprite_frames.h"
#include "tasks/sprite_look.h"
#include "gui/scene_transition.h"
#include "tasks/sprite_move.h"
#include "tasks/sprite_oscillate.h"
#include "tasks/sprite_pickup_move.h"
#include "tasks/sprite_pulse.h"
#include "tasks/sprite_rotate.h"
#include "tasks/sprite_scale.h"
#include "tasks/sprite_scale_curves.h"
#include "tasks/sprite_scale_fade.h"
#include "tasks/sprite_shear.h"
#include "tasks/sprite_speed_move.h"
#include "tasks/sprite_spiral_move.h"
#include "tasks/wait_task.h"
#include "tasks/resource_tasks.h"
#include "cutscenes/profiles_button.h"

#include "tasks/task_row.h"

using LS50::str;

namespace {

// The main menu's own list, in its lookup order.
const TTaskRow kRows[] = {
    {"SetSpriteProps", MakeTask<TSetSpriteProps>},
    {"ProfilesButton", MakeTask<TProfilesButton>},
    {"SpriteMoveBySpeed", MakeTask<TSpriteMoveBySpeed>},
    {"SpriteCenterMove", MakeTask<TSpriteCenterMove>},
    {"SpriteSpiralMove", MakeTask<TSpriteSpiralMove>},
    {"SpriteScaleXY", MakeTask<TSpriteScaleXY>},
    {"MoonTask", MakeTask<TMoonTask>},
    {"WaitTask", MakeTask<TWaitTask>},
    {"SpriteMove", MakeTask<TSpriteMove>},
    {"SpriteTwoPointOscillation", MakeTask<TSpriteTwoPointOscillation>},
    {"SpriteAlpha", MakeTask<TSpriteAlpha>},
    {"SpriteAlphaOscillation", MakeTask<TSpriteAlphaOscillation>},
    {"SpriteScewX", MakeTask<TSpriteSkewX>},
    {"ButtonAlphaOscillate", MakeTask<TButtonAlphaOscilate>},
    {"SpriteScale", MakeTask<TSpriteScale>},
    {"SpriteScaleByDuration", MakeTask<TSpriteScaleByDuration>},
    {"SpriteTremor", MakeTask<TSpriteTremor>},
    {"SpriteScale_relative", MakeTask<TSpriteScale_relative>},
    {"SpriteTint", MakeTask<TSpriteTint>},
    {"SpriteRotate", MakeTask<TSpriteRotate>},
    {"SpriteRotateBySpeed", MakeTask<TSpriteRotateBySpeed>},
    {"SpriteOscillation_forward", MakeTask<TSpriteOscillation_forward>},
    {"SpriteHolderOscillation", MakeTask<TSpriteHolderOscillation>},
    {"KeyPressed", MakeTask<TKeypressedTask>},
    {"SpriteProjectileMove", MakeTask<TSpriteProjectileMove>},
    {"SpriteScaleX", MakeTask<TSpriteScaleX>},
    {"SpriteCloneScaleX", MakeTask<TSpriteCenterScaleX>},
    {"ScaleAndMoveScene", MakeTask<TScaleAndMoveScene>},
    {"SpriteMoveAndOscillationY", MakeTask<TSpriteMoveAndOscillationY>},
    {"TaskLoading", MakeTask<TTaskLoading>},
    {"MMLanternTask", MakeTask<TMMLanternTask>},
    {"MMSearchLightTask", MakeTask<TMMSearchLightTask>},
    {"SpriteMoveWithBraking", MakeTask<TSpriteMoveWithBraking>},
    {"SpritePlayAlt", MakeTask<TSpritePlayAlt>},
    {"SpriteFadedRotateOscilation", MakeTask<TSpriteFadedRotateOscilation>},
    {"LogoTask", MakeTask<TLogoTask>},
    {"Compass", MakeTask<TCompass>},
    {"PopUpTutorial", MakeTask<TPopUpTutorial>},
    {"SpriteScaleAlt", MakeTask<TSpriteScaleAlt>},
    {"PlayVideo", MakeTask<TPlayVideo>},
    {"SpriteScaleAlphaLoop", MakeTask<TSpriteScaleAlphaLoop>},
};

// Each row gives the Lua name, the task type to launch and the form of the arguments. The two
// names differ for SpriteSkewX, whose type is spelt SpriteScewX in kRows. Order and count matter:
// RegisterLuaFunctions cuts this table at places 9, 39 and 43, so a row put in or moved shifts the
// direct functions among the globals.
const TLaunchGlobal kLaunchGlobals[] = {
    {"ProfilesButton", "ProfilesButton", kLaunchTable},
    {"SetSpriteProps", "SetSpriteProps", kLaunchTable},
    {"SpriteMoveBySpeed", "SpriteMoveBySpeed", kLaunchTableBool},
    {"SpriteMoveAndOscillationY", "SpriteMoveAndOscillationY", kLaunchTableBool},
    {"SpriteHolderOscillation", "SpriteHolderOscillation", kLaunchTableBool},
    {"FadeAndSetScene", "FadeAndSetScene", kLaunchTableBool},
    {"NewSceneAlphaAppear", "NewSceneAlphaAppear", kLaunchTableBool},
    {"ScaleAndAlphaSetScene", "ScaleAndAlphaSetScene", kLaunchTableBool},
    {"ScaleAndMoveScene", "ScaleAndMoveScene", kLaunchTableBool},
    {"SpriteScaleXY", "SpriteScaleXY", kLaunchTableBool},
    {"WaitTask", "WaitTask", kLaunchTableBool},
    {"SpriteMove", "SpriteMove", kLaunchTableBool},
    {"SpriteTwoPointOscillation", "SpriteTwoPointOscillation", kLaunchTable},
    {"SpriteAlpha", "SpriteAlpha", kLaunchTableBool},
    {"SpriteAlphaOscillation", "SpriteAlphaOscillation", kLaunchTableBool},
    {"SpriteSkewX", "SpriteScewX", kLaunchTableBool},
    {"SpriteScale", "SpriteScale", kLaunchTableBool},
    {"SpriteScaleByDuration", "SpriteScaleByDuration", kLaunchTableBool},
    {"SpriteScaleX", "SpriteScaleX", kLaunchTableBool},
    {"SpriteCloneScaleX", "SpriteCloneScaleX", kLaunchTableBool},
    {"SpriteMoveWithBraking", "SpriteMoveWithBraking", kLaunchTableBool},
    {"SpriteTremor", "SpriteTremor", kLaunchTableBool},
    {"SpriteScale_relative", "SpriteScale_relative", kLaunchTableBool},
    {"SpriteTint", "SpriteTint", kLaunchTableBool},
    {"SpriteRotate", "SpriteRotate", kLaunchTableBool},
    {"SpriteRotateBySpeed", "SpriteRotateBySpeed", kLaunchTableBool},
    {"SpriteOscillation_forward", "SpriteOscillation_forward", kLaunchTableBool},
    {"KeyPressed", "KeyPressed", kLaunchBool},
    {"SpriteProjectileMove", "SpriteProjectileMove", kLaunchTableBool},
    {"SpritePickUpMove", "SpritePickUpMove", kLaunchTableBool},
    {"TaskLoading", "TaskLoading", kLaunchTableBool},
    {"ComicsOn", "ComicsOn", kLaunchTableBool},
    {"SpritePlayAlt", "SpritePlayAlt", kLaunchTableBool},
    {"ButtonAlphaOscillate", "ButtonAlphaOscillate", kLaunchTableBool},
    {"SpriteFadedRotateOscilation", "SpriteFadedRotateOscilation", kLaunchTableBool},
    {"MMLanternTask", "MMLanternTask", kLaunchTableBool},
    {"MMSearchLightTask", "MMSearchLightTask", kLaunchTableBool},
    {"LogoTask", "LogoTask", kLaunchTableBool},
    {"Compass", "Compass", kLaunchTableBool},
    {"SpriteScaleAlt", "SpriteScaleAlt", kLaunchTableBool},
    {"PlayVideo", "PlayVideo", kLaunchTableBool},
    {"SpriteScaleAlphaLoop", "SpriteScaleAlphaLoop", kLaunchTableBool},
    {"MoonTask", "MoonTask", kLaunchTableBool},
};

// Finds the launcher in the closure's first upvalue, so it works just for functions registered
// with one, as RegisterLuaFunctions does. The pointer is a light userdata, which Lua neither frees
// nor keeps alive: the launcher must outlast every call from the scripts.
TMMTaskLauncher* Launcher(lua_State* L) {
  return static_cast<TMMTaskLauncher*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// Callback for RegisterLaunchGlobals. The void pointer must have been made from a
// TMMTaskLauncher*, as it is in RegisterLuaFunctions, since a cast from void* adjusts nothing for
// a base class.
void Launch(void* launcher, const char* type, const LS50::TLuaTable* table, bool resumable) {
  static_cast<TMMTaskLauncher*>(launcher)->GetManager()->LaunchTask(type, table, resumable);
}

// Compares two arguments as text. lua_tostring gives null for nil, a boolean or a plain table,
// which then counts as empty, so CompareStr(nil, "") is true; a number is turned into text, so 5
// equals "5".
int CompareStr(lua_State* L) {
  const char* a = lua_tostring(L, 1);
  const char* b = lua_tostring(L, 2);
  lua_pushboolean(L, str(a ? a : "") == str(b ? b : ""));
  return 1;
}

// A newer tip sends the menu's running ones away at once.
int PopUpTutorial(lua_State* L) {
  // A missing second argument reads as false, while 0 reads as true, as in Lua itself.
  bool resumable = lua_toboolean(L, 2) != 0;
  TMMTaskManager* manager = Launcher(L)->GetManager();
  // Done before the launch, so the new tip is not among those sent away.
  for (const auto& entry : manager->GetTasks())
    if (entry.second->mTypeName == "PopUpTutorial")
      if (auto* tip = dynamic_cast<TPopUpTutorial*>(entry.second)) tip->FastKill();
  // The flag may lie above the table on the stack, so the table is pushed again to be on top when
  // the wrapper is built.
  lua_pushvalue(L, 1);
  LS50::TLuaTable table(L);
  manager->LaunchTask("PopUpTutorial", &table, resumable);
  return 0;
}

// Particle variables are set through the FX layers' own functions.
int FXParticleSetVar(lua_State*) { return 0; }

// Creates a particle effect in the menu. A table without a type counts as "sprite" and is passed
// over without a message, as is a call while the manager has no menu; missing x, y and layer
// become 0.
int FXCreate(lua_State* L) {
  auto params = CopyTableArgument(L, 1);
  TMMTaskManager* manager = Launcher(L)->GetManager();
  if (params->GetStr("type", "sprite") != "particle" || !manager->mMenu) return 0;
  manager->mMenu->CreateParticle(params->GetStr("name"), params->GetStr("texture"), params->GetReal("x", 0),
                                 params->GetReal("y", 0), static_cast<int>(params->GetReal("layer", 0)));
  return 0;
}

// Maps the script's number to the sprite's blend mode: 1 becomes 2, 2 becomes 4, 3 stays 3, and
// anything else, a missing value included, becomes 0. A fraction is cut first, so 1.9 counts as 1.
int SpriteBlendMode(lua_State* L) {
  auto params = CopyTableArgument(L, 1);
  LS50::TSpritePtr target = Launcher(L)->GetManager()->GetSprite(params.get());
  if (!target) return 0;
  int mode = static_cast<int>(params->GetReal("blendmode", 0));
  target->mSpec.blendMode = mode == 1 ? 2 : mode == 2 ? 4 : mode == 3 ? 3 : 0;
  return 0;
}

// A missing parent means "scene" and a missing play means "main"; a call for another parent does
// nothing.
int SpritePlay(lua_State* L) {
  auto params = CopyTableArgument(L, 1);
  TMMTaskManager* manager = Launcher(L)->GetManager();
  if (params->GetStr("parent", "scene") != "scene" || !manager->mMenu) return 0;
  manager->mMenu->PlayPic(params->GetStr("name"), params->GetStr("play", "main"));
  return 0;
}

// ReadSetXYArgument fills both numbers and returns the table by which the sprite is then looked
// up; when no sprite is found, the call has no effect.
int SpriteSetXY(lua_State* L) {
  float x, y;
  std::unique_ptr<TLuaTableWrapper> params = ReadSetXYArgument(L, x, y);
  LS50::TSpritePtr target = Launcher(L)->GetManager()->GetSprite(params.get());
  if (target) TaskUtil::SetPosition(*target, LS50::TVec2(x, y));
  return 0;
}

}  // namespace

// Makes a task from its type name by way of kRows. The two messages tell the failures apart: no
// row bears the name, or the row is there but CreateFromRow made nothing. Both return null, so the
// caller must be ready for it.
TTask_base* TMMTaskLauncher::CreateTask(const str& type) const {
  const TTaskRow* row = FindTaskRow(kRows, type);
  if (!row) {
    LS50::Trace(str::Printf("MMTaskManager: unknown task type '%s'", type.c_str()));
    return nullptr;
  }
  TTask_base* task = CreateFromRow(*row);
  if (!task) LS50::Trace(str::Printf("MMTaskManager: the task type '%s' is not available", type.c_str()));
  return task;
}

// Publishes launch globals and direct functions in one sequence. Each turn registers the launch
// rows up to the entry's `after`, then the entry's own function: 9 rows and QuitGameByScript, 30
// rows and CompareStr, no rows before PopUpTutorial, the last 4 before FXParticleSetVar, and none
// before the rest.
void TMMTaskLauncher::RegisterLuaFunctions(lua_State* L) {
  if (!L) return;
  // In the menu's own order: each direct function follows the launch
  // globals before it (after the first `after` of them).
  struct {
    // Counted from the table's start, and must not fall from one entry to the next: the difference
    // taken below is unsigned and would wrap to a huge count. The last value must equal the
    // table's size, or the remaining launch globals stay unregistered.
    size_t after;
    const char* name;
    lua_CFunction function;
  } const kDirect[] = {{9, "QuitGameByScript", &LuaQuitGameByScript}, {39, "CompareStr", &CompareStr},
                       {39, "PopUpTutorial", &PopUpTutorial},         {43, "FXParticleSetVar", &FXParticleSetVar},
                       {43, "FXCreate", &FXCreate},                   {43, "SpriteBlendMode", &SpriteBlendMode},
                       {43, "SpritePlay", &SpritePlay},               {43, "SpriteSetXY", &SpriteSetXY}};
  // Stops the build when a row is added or removed, so that the places above get adjusted; a mere
  // reordering goes unnoticed.
  static_assert(sizeof kLaunchGlobals / sizeof kLaunchGlobals[0] == 43, "the direct functions' places");
  size_t registered = 0;
  for (const auto& entry : kDirect) {
    RegisterLaunchGlobals(L, this, kLaunchGlobals + registered, entry.after - registered, &Launch);
    registered = entry.after;
    // lua_pushcclosure pops this pointer and keeps it as upvalue 1, where Launcher looks;
    // lua_setglobal then pops the closure, so each turn leaves the stack as it found it.
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, entry.function, 1);
    lua_setglobal(L, entry.name);
  }
}

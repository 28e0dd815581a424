// The task launcher's Lua globals. Arguments are read leniently, as scripts
// expect: a missing or wrong value reads as nil, false, 0 or "".
#include <lua.hpp>

#include <memory>

#include "core/script/lua_value.h"
#include "base/lua_table_wrapper.h"
#include "core/script/script.h"
#include "core/script/window_script.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "scene/pic.h"
#include "tasks/launch_globals.h"
#include "tasks/task_launcher.h"
#include "tasks/fx_actions.h"
#include "tasks/task_manager.h"
#include "tasks/task_types.h"
#include "ui/window_manager.h"

namespace {

// Both names of a row are equal except for Flash_darkness, whose second name has a capital D. Type
// names are matched exactly, so the spelling of each string matters. The last value says which
// arguments the global reads.
const TLaunchGlobal kLaunchGlobals[] = {
    {"SpriteMoveBySpeed", "SpriteMoveBySpeed", kLaunchTableBool},
    {"SpriteAccelerateMove", "SpriteAccelerateMove", kLaunchTableBool},
    {"SpriteScrew", "SpriteScrew", kLaunchTableBool},
    {"SetSpriteProps", "SetSpriteProps", kLaunchTableBool},
    {"SpriteScaleAlphaLoop", "SpriteScaleAlphaLoop", kLaunchTableBool},
    {"SpriteScaleAndAlpha", "SpriteScaleAndAlpha", kLaunchTableBool},
    {"SpriteMoveAndOscillationY", "SpriteMoveAndOscillationY", kLaunchTableBool},
    {"SpriteHolderOscillation", "SpriteHolderOscillation", kLaunchTableBool},
    {"FadeAndSetScene", "FadeAndSetScene", kLaunchTableBool},
    {"NewSceneAlphaAppear", "NewSceneAlphaAppear", kLaunchTableBool},
    {"ScaleAndAlphaSetScene", "ScaleAndAlphaSetScene", kLaunchTableBool},
    {"ScaleAndMoveScene", "ScaleAndMoveScene", kLaunchTableBool},
    {"SpriteScaleXY", "SpriteScaleXY", kLaunchTableBool},
    {"SpriteScaleAndRotate", "SpriteScaleAndRotate", kLaunchTableBool},
    {"WaitTask", "WaitTask", kLaunchTableBool},
    {"SpriteMove", "SpriteMove", kLaunchTableBool},
    {"AmuletDoorMove", "AmuletDoorMove", kLaunchTableBool},
    {"SpriteTwoPointOscillation", "SpriteTwoPointOscillation", kLaunchTable},
    {"SpriteAlpha", "SpriteAlpha", kLaunchTableBool},
    {"SpriteAlphaOscillation", "SpriteAlphaOscillation", kLaunchTableBool},
    {"SpriteScale", "SpriteScale", kLaunchTableBool},
    {"SpriteScaleX", "SpriteScaleX", kLaunchTableBool},
    {"SpriteCloneScaleX", "SpriteCloneScaleX", kLaunchTableBool},
    {"SpriteMoveWithBraking", "SpriteMoveWithBraking", kLaunchTableBool},
    {"SpriteTremor", "SpriteTremor", kLaunchTableBool},
    {"SpriteScale_relative", "SpriteScale_relative", kLaunchTableBool},
    {"SpriteTint", "SpriteTint", kLaunchTableBool},
    {"SpriteRotate", "SpriteRotate", kLaunchTableBool},
    {"SpriteRotateBySpeed", "SpriteRotateBySpeed", kLaunchTableBool},
    {"SpriteRotateExtended", "SpriteRotateExtended", kLaunchTableBool},
    {"PickUpWindow", "PickUpWindow", kLaunchTableBool},
    {"SpriteOscillation_forward", "SpriteOscillation_forward", kLaunchTableBool},
    {"KeyPressed", "KeyPressed", kLaunchBool},
    {"SpriteProjectileMove", "SpriteProjectileMove", kLaunchTableBool},
    {"SpritePickUpDust", "SpritePickUpDust", kLaunchTableBool},
    {"SpritePickUpMove", "SpritePickUpMove", kLaunchTableBool},
    {"SpritePickUpMove2", "SpritePickUpMove2", kLaunchTableBool},
    {"TaskLoading", "TaskLoading", kLaunchTableBool},
    {"SpriteCenterMove", "SpriteCenterMove", kLaunchTableBool},
    {"SpriteSpiralMove", "SpriteSpiralMove", kLaunchTableBool},
    {"ComicsOn", "ComicsOn", kLaunchTableBool},
    {"LaserTask", "LaserTask", kLaunchTable},
    {"BoardTask", "BoardTask", kLaunchTable},
    {"HintSparksTask", "HintSparksTask", kLaunchTableBool},
    {"SpritePlayAlt", "SpritePlayAlt", kLaunchTableBool},
    {"GhostRotation", "GhostRotation", kLaunchTableBool},
    {"GhostSprite", "GhostSprite", kLaunchTableBool},
    {"GhostSpot", "GhostSpot", kLaunchTableBool},
    {"MoonTask", "MoonTask", kLaunchTableBool},
    {"PlayNamedSound2", "PlayNamedSound2", kLaunchTableBool},
    {"CardDeckMove", "CardDeckMove", kLaunchTableBool},
    {"LogoTask", "LogoTask", kLaunchTableBool},
    {"Compass", "Compass", kLaunchTableBool},
    {"RandomMove", "RandomMove", kLaunchTableBool},
    {"StarFallTask", "StarFallTask", kLaunchTableBool},
    {"UnloadResGroup", "UnloadResGroup", kLaunchTableBool},
    {"LoadResGroup", "LoadResGroup", kLaunchTableBool},
    {"SpriteShake", "SpriteShake", kLaunchTableBool},
    {"Darkness_Destroyer", "Darkness_Destroyer", kLaunchTableBool},
    {"Flash_darkness", "Flash_Darkness", kLaunchNone},
    // "AutoSave" reads no table and never holds its caller: it saves at its first frame.
    {"AutoSave", "AutoSave", kLaunchNone},
    {"PlayMovie", "PlayMovie", kLaunchTableBool},
    {"CameraTask", "CameraTask", kLaunchTable},
    {"SpriteRotateByWind", "SpriteRotateByWind", kLaunchTable},
    {"SpriteRotateByDur", "SpriteRotateByDur", kLaunchTableBool},
    {"PlayingVideo", "PlayingVideo", kLaunchTableBool},
    {"FormParticles", "FormParticles", kLaunchTableBool},
    {"ModelMove", "ModelMove", kLaunchTableBool},
    {"BlurSprite", "BlurSprite", kLaunchTableBool},
    {"TutorialEnableDialog", "TutorialEnableDialog", kLaunchBool},
    {"SceneScale", "SceneScale", kLaunchTableBool},
    {"PlayVideo", "PlayVideo", kLaunchTableBool},
    {"WitchTask", "WitchTask", kLaunchTableBool},
    {"SpriteScaleAlt", "SpriteScaleAlt", kLaunchTableBool},
    {"SpriteMoveExtended", "SpriteMoveExtended", kLaunchTableBool},
    {"SpriteAnimation", "SpriteAnimation", kLaunchTableBool},
    {"SpriteRotateLooped", "SpriteRotateLooped", kLaunchTableBool},
    {"Clouds", "Clouds", kLaunchTableBool},
    {"BirdsTask", "BirdsTask", kLaunchTableBool},
    {"SpriteScaleOscillation", "SpriteScaleOscillation", kLaunchTableBool},
    {"SpriteMoveBezier", "SpriteMoveBezier", kLaunchTableBool},
    {"SpriteDrag", "SpriteDrag", kLaunchTableBool},
    {"Bg51Signs", "Bg51Signs", kLaunchBool},
    {"Bg51Darkfield", "Bg51Darkfield", kLaunchBool},
    {"ShowCredits", "ShowCredits", kLaunchBool},
    {"RuneDisappearTask", "RuneDisappearTask", kLaunchTableBool},
    {"WrongMessage", "WrongMessage", kLaunchTableBool},
};

// The closures that call this carry the launcher as their first upvalue. It is a light userdata,
// which Lua neither owns nor collects, so the launcher must outlive any call a script can still
// make to these globals.
TTaskLauncher* Launcher(lua_State* L) {
  return static_cast<TTaskLauncher*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The callback behind the globals of kLaunchGlobals. The pointer must be the TTaskLauncher that
// RegisterLuaFunctions passed as this, since the cast back from void is unchecked. Without a
// manager the call does nothing.
void Launch(void* launcher, const char* type, const LS50::TLuaTable* table, bool resumable) {
  TTaskLauncher* self = static_cast<TTaskLauncher*>(launcher);
  if (self->GetManager()) self->GetManager()->LaunchTask(type, table, resumable);
}

// Declared ahead because StopVideo uses it before its definition further down.
LS50::str StringArgument(lua_State* L, int index);

// Takes the chapter from the game elements, not from the launcher upvalue. With no chapter, or no
// pic of that name, the call quietly does nothing.
int StopVideo(lua_State* L) {
  TChapter* chapter = TGameElements::Instance()->mChapter;
  TPic* pic = chapter ? chapter->FindPic(StringArgument(L, 1)) : nullptr;
  if (pic) pic->StopMovie();
  return 0;
}

// The wrapper is used without a null test, here and in the functions below, so CopyTableArgument
// has to give one whatever the script passed. Whether a task was found is dropped: returning 0
// gives the script no result.
int LuaCancelledTask(lua_State* L) {
  auto params = CopyTableArgument(L, 1);
  Launcher(L)->CancelledTask(params->GetStr("task"), params->GetStr("sprite_name"));
  return 0;
}

// The coordinates start unset and are filled through the references, so ReadSetXYArgument has to
// write both on every path, even for a missing argument.
int LuaSpriteSetXY(lua_State* L) {
  float x, y;
  std::unique_ptr<TLuaTableWrapper> params = ReadSetXYArgument(L, x, y);
  Launcher(L)->SpriteSetXY(params.get(), x, y);
  return 0;
}

// The number goes on just as the script gave it, with 0 when it is missing; no range is checked at
// this point.
int LuaSpriteBlendMode(lua_State* L) {
  auto params = CopyTableArgument(L, 1);
  Launcher(L)->SpriteBlendMode(params.get(), params->GetInt("blendmode", 0));
  return 0;
}

int LuaSpriteParams(lua_State* L) {
  auto params = CopyTableArgument(L, 1);
  Launcher(L)->SpriteParams(params.get());
  return 0;
}

// The action is a template argument, so each use becomes a plain C function of its own that Lua
// can hold. That spares a second upvalue to tell the five effect globals apart.
template <void (*Action)(TTaskManager*, const TLuaTableWrapper*)>
int LuaFxAction(lua_State* L) {
  auto params = CopyTableArgument(L, 1);
  Action(Launcher(L)->GetManager(), params.get());
  return 0;
}

// A table with only name = "door" asks for the parent "scene", the name "door" and the play value
// "main". The name itself has no default of its own.
int LuaSpritePlay(lua_State* L) {
  auto params = CopyTableArgument(L, 1);
  LS50::str play = params->GetStr("play", "main");
  Launcher(L)->SpritePlay(params->GetStr("parent", "scene"), params->GetStr("name"), play);
  return 0;
}

// Goes straight to the manager, which builds the parameters itself, so no table is read. The
// arguments are the target value, the speed and the resumable flag; a missing number reads as 0,
// so GUI_Fader(1) asks for a fade to 1 at speed 0.
int GuiFader(lua_State* L) {
  Launcher(L)->GetManager()->FadeGui(static_cast<float>(lua_tonumber(L, 1)), static_cast<float>(lua_tonumber(L, 2)),
                                     lua_toboolean(L, 3) != 0);
  return 0;
}

// Ignores its arguments: the task gets no table and is never resumable.
int PlayRandomWritingSound(lua_State* L) {
  Launcher(L)->GetManager()->LaunchTask("PlayRandomWritingSound", nullptr, false);
  return 0;
}

int SetNoteText(lua_State* L) {
  // TLuaTable is built from the state without an index, so the table it should wrap is first
  // copied to the top of the stack.
  lua_pushvalue(L, 1);
  LS50::TLuaTable table(L);
  Launcher(L)->GetManager()->LaunchTask("SetNoteText", &table, lua_toboolean(L, 2) != 0);
  return 0;
}

// Keeps a global callable although it has no effect; without it, a script that calls the name
// would stop with an error about calling a nil value.
int DoNothing(lua_State*) { return 0; }

// Upvalues: the launcher, the tip's type name.
int LuaLaunchTip(lua_State* L) {
  // One function serves both tip globals; the type name that RegisterLuaFunctions stored in the
  // second upvalue tells them apart.
  const char* type = lua_tostring(L, lua_upvalueindex(2));
  // Read before the push below. If the script passed only one argument, the pushed copy would land
  // in slot 2, where any table reads as true, and the tip would wrongly become resumable.
  const bool resumable = lua_toboolean(L, 2) != 0;
  lua_pushvalue(L, 1);
  LS50::TLuaTable table(L);
  Launcher(L)->LaunchTip(type ? type : "", &table, resumable);
  return 0;
}

int LuaOverlayMessage(lua_State* L) {
  // Taken before the table is pushed, for the same reason as in LuaLaunchTip: with a single
  // argument the copy would occupy slot 2.
  const bool resumable = lua_toboolean(L, 2) != 0;
  lua_pushvalue(L, 1);
  LS50::TLuaTable table(L);
  Launcher(L)->OverlayMessage(&table, resumable);
  return 0;
}

// Thin actions on the heads-up display and the chapter of the game in
// progress; nothing without one.
int LuaAddNeededItemForScene(lua_State* L) {
  if (TChapter* chapter = TGameElements::Instance()->mChapter)
    chapter->AddNeededItem(StringArgument(L, 1), StringArgument(L, 2));
  return 0;
}

// Lua's own truth rule applies: a missing argument, nil or false switches the letterbox off, while
// anything else switches it on, even 0 or an empty string.
int LuaWideFx(lua_State* L) {
  Launcher(L)->Wide_FX(lua_toboolean(L, 1) != 0);
  return 0;
}

// lua_isstring also accepts numbers, so 12 reads as "12", and lua_tostring then turns that stack
// slot into a string in place. Nil, booleans and tables give "", so the pointer handed to str is
// never null.
LS50::str StringArgument(lua_State* L, int index) {
  const char* text = lua_isstring(L, index) ? lua_tostring(L, index) : "";
  return LS50::str(text);
}

// The script's order is label, avatar, time. Omitted trailing arguments go on as empty strings.
int LuaWideFxResumeText(lua_State* L) {
  Launcher(L)->WideFxResumeText(StringArgument(L, 1), StringArgument(L, 2), StringArgument(L, 3));
  return 0;
}


}  // namespace


namespace {

// Leaves the stack as it found it: lua_pushcclosure pops the one upvalue and lua_setglobal pops
// the closure. The launcher has to be the first upvalue, since that is where Launcher looks for
// it.
void SetClosure(lua_State* L, TTaskLauncher* launcher, const char* global, lua_CFunction function) {
  lua_pushlightuserdata(L, launcher);
  lua_pushcclosure(L, function, 1);
  lua_setglobal(L, global);
}

}  // namespace

// Does nothing for a null script or one without a Lua state, so a caller need not check the state
// first.
void TTaskLauncher::RegisterLuaFunctions(LS50::TScript* script) {
  lua_State* L = script ? script->GetState() : nullptr;
  if (!L) return;
  // Set in groups, not one list: the display's and the cut-scenes' actions are registered by their own folders
  // (a game folder includes only folders below it); no name is set twice, so no script can tell the order.
  RegisterLaunchGlobals(L, this, kLaunchGlobals, sizeof kLaunchGlobals / sizeof kLaunchGlobals[0], &Launch);
  SetClosure(L, this, "QuitGameByScript", &LuaQuitGameByScript);
  SetClosure(L, this, "StopVideo", &StopVideo);
  SetClosure(L, this, "CancelledTask", &LuaCancelledTask);
  SetClosure(L, this, "SpriteSetXY", &LuaSpriteSetXY);
  SetClosure(L, this, "SpriteBlendMode", &LuaSpriteBlendMode);
  SetClosure(L, this, "SpriteParams", &LuaSpriteParams);
  SetClosure(L, this, "SpritePlay", &LuaSpritePlay);
  SetClosure(L, this, "FXCreate", &LuaFxAction<&FxCreate>);
  SetClosure(L, this, "FXRemove", &LuaFxAction<&FxRemove>);
  SetClosure(L, this, "FXParticleSetVar", &LuaFxAction<&FxParticleSetVar>);
  SetClosure(L, this, "CreateShine", &LuaFxAction<&FxCreateShine>);
  SetClosure(L, this, "RemoveShine", &LuaFxAction<&FxRemoveShine>);
  SetClosure(L, this, "GUI_Fader", &GuiFader);
  SetClosure(L, this, "PlayRandomWritingSound", &PlayRandomWritingSound);
  SetClosure(L, this, "SetNoteText", &SetNoteText);
  SetClosure(L, this, "AddSpirit", &DoNothing);
  SetClosure(L, this, "Wide_FX", &LuaWideFx);
  SetClosure(L, this, "Overlay_Message", &LuaOverlayMessage);
  SetClosure(L, this, "AddNeededItemForScene", &LuaAddNeededItemForScene);
  SetClosure(L, this, "Wide_FX_ResumeText", &LuaWideFxResumeText);
  // These need a second upvalue, so SetClosure does not fit. The push order fixes the numbering:
  // launcher first, type name second. Lua keeps its own copy of the pushed string.
  for (const char* tip : {"PopUpTutorial", "PopUpTutorial2"}) {
    lua_pushlightuserdata(L, this);
    lua_pushstring(L, tip);
    lua_pushcclosure(L, &LuaLaunchTip, 2);
    lua_setglobal(L, tip);
  }
  // Runs last, and setting a Lua global replaces any earlier value without notice, so a name
  // repeated there would hide the one set above.
  RegisterGameTaskActions(L, this);
}

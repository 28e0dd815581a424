// The task launcher's Lua globals. Arguments are read leniently, as scripts
// expect: a missing or wrong value reads as nil, false, 0 or "".
#include <lua.hpp>

#include <memory>

#include "core/script/lua_value.h"
#include "play/lua_table_wrapper.h"
#include "core/script/script.h"
#include "core/script/window_script.h"
#include "tasks/task_launcher.h"
#include "tasks/task_manager.h"
#include "ui/window_manager.h"

namespace {

enum EArgs { kTableBool, kTable, kBool, kNone };

struct TLaunchGlobal {
  const char* global;
  const char* type;
  EArgs args;
};

const TLaunchGlobal kLaunchGlobals[] = {
    {"SpriteMoveBySpeed", "SpriteMoveBySpeed", kTableBool},
    {"SpriteAccelerateMove", "SpriteAccelerateMove", kTableBool},
    {"SpriteScrew", "SpriteScrew", kTableBool},
    {"SetSpriteProps", "SetSpriteProps", kTableBool},
    {"SpriteScaleAlphaLoop", "SpriteScaleAlphaLoop", kTableBool},
    {"SpriteScaleAndAlpha", "SpriteScaleAndAlpha", kTableBool},
    {"SpriteMoveAndOscillationY", "SpriteMoveAndOscillationY", kTableBool},
    {"SpriteHolderOscillation", "SpriteHolderOscillation", kTableBool},
    {"FadeAndSetScene", "FadeAndSetScene", kTableBool},
    {"NewSceneAlphaAppear", "NewSceneAlphaAppear", kTableBool},
    {"ScaleAndAlphaSetScene", "ScaleAndAlphaSetScene", kTableBool},
    {"ScaleAndMoveScene", "ScaleAndMoveScene", kTableBool},
    {"SpriteScaleXY", "SpriteScaleXY", kTableBool},
    {"SpriteScaleAndRotate", "SpriteScaleAndRotate", kTableBool},
    {"WaitTask", "WaitTask", kTableBool},
    {"SpriteMove", "SpriteMove", kTableBool},
    {"AmuletDoorMove", "AmuletDoorMove", kTableBool},
    {"SpriteTwoPointOscillation", "SpriteTwoPointOscillation", kTable},
    {"SpriteAlpha", "SpriteAlpha", kTableBool},
    {"SpriteAlphaOscillation", "SpriteAlphaOscillation", kTableBool},
    {"SpriteScale", "SpriteScale", kTableBool},
    {"SpriteScaleX", "SpriteScaleX", kTableBool},
    {"SpriteCloneScaleX", "SpriteCloneScaleX", kTableBool},
    {"SpriteMoveWithBraking", "SpriteMoveWithBraking", kTableBool},
    {"SpriteTremor", "SpriteTremor", kTableBool},
    {"SpriteScale_relative", "SpriteScale_relative", kTableBool},
    {"SpriteTint", "SpriteTint", kTableBool},
    {"SpriteRotate", "SpriteRotate", kTableBool},
    {"SpriteRotateBySpeed", "SpriteRotateBySpeed", kTableBool},
    {"SpriteRotateExtended", "SpriteRotateExtended", kTableBool},
    {"PickUpWindow", "PickUpWindow", kTableBool},
    {"SpriteOscillation_forward", "SpriteOscillation_forward", kTableBool},
    {"KeyPressed", "KeyPressed", kBool},
    {"SpriteProjectileMove", "SpriteProjectileMove", kTableBool},
    {"SpritePickUpDust", "SpritePickUpDust", kTableBool},
    {"SpritePickUpMove", "SpritePickUpMove", kTableBool},
    {"SpritePickUpMove2", "SpritePickUpMove2", kTableBool},
    {"TaskLoading", "TaskLoading", kTableBool},
    {"SpriteCenterMove", "SpriteCenterMove", kTableBool},
    {"SpriteSpiralMove", "SpriteSpiralMove", kTableBool},
    {"ComicsOn", "ComicsOn", kTableBool},
    {"LaserTask", "LaserTask", kTable},
    {"BoardTask", "BoardTask", kTable},
    {"HintSparksTask", "HintSparksTask", kTableBool},
    {"SpritePlayAlt", "SpritePlayAlt", kTableBool},
    {"GhostRotation", "GhostRotation", kTableBool},
    {"GhostSprite", "GhostSprite", kTableBool},
    {"GhostSpot", "GhostSpot", kTableBool},
    {"MoonTask", "MoonTask", kTableBool},
    {"PlayNamedSound2", "PlayNamedSound2", kTableBool},
    {"CardDeckMove", "CardDeckMove", kTableBool},
    {"LogoTask", "LogoTask", kTableBool},
    {"Compass", "Compass", kTableBool},
    {"RandomMove", "RandomMove", kTableBool},
    {"StarFallTask", "StarFallTask", kTableBool},
    {"UnloadResGroup", "UnloadResGroup", kTableBool},
    {"LoadResGroup", "LoadResGroup", kTableBool},
    {"SpriteShake", "SpriteShake", kTableBool},
    {"Darkness_Destroyer", "Darkness_Destroyer", kTableBool},
    {"Flash_darkness", "Flash_Darkness", kNone},
    {"AutoSave", "AutoSave", kNone},
    {"PlayMovie", "PlayMovie", kTableBool},
    {"CameraTask", "CameraTask", kTable},
    {"SpriteRotateByWind", "SpriteRotateByWind", kTable},
    {"SpriteRotateByDur", "SpriteRotateByDur", kTableBool},
    {"PlayingVideo", "PlayingVideo", kTableBool},
    {"FormParticles", "FormParticles", kTableBool},
    {"ModelMove", "ModelMove", kTableBool},
    {"BlurSprite", "BlurSprite", kTableBool},
    {"TutorialEnableDialog", "TutorialEnableDialog", kBool},
    {"SceneScale", "SceneScale", kTableBool},
    {"PlayVideo", "PlayVideo", kTableBool},
    {"WitchTask", "WitchTask", kTableBool},
    {"SpriteScaleAlt", "SpriteScaleAlt", kTableBool},
    {"SpriteMoveExtended", "SpriteMoveExtended", kTableBool},
    {"SpriteAnimation", "SpriteAnimation", kTableBool},
    {"SpriteRotateLooped", "SpriteRotateLooped", kTableBool},
    {"Clouds", "Clouds", kTableBool},
    {"BirdsTask", "BirdsTask", kTableBool},
    {"SpriteScaleOscillation", "SpriteScaleOscillation", kTableBool},
    {"SpriteMoveBezier", "SpriteMoveBezier", kTableBool},
    {"SpriteDrag", "SpriteDrag", kTableBool},
    {"Bg51Signs", "Bg51Signs", kBool},
    {"Bg51Darkfield", "Bg51Darkfield", kBool},
    {"ShowCredits", "ShowCredits", kBool},
    {"RuneDisappearTask", "RuneDisappearTask", kTableBool},
    {"WrongMessage", "WrongMessage", kTableBool},
};

TTaskLauncher* Launcher(lua_State* L) {
  return static_cast<TTaskLauncher*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// Upvalues: the launcher, the type name, the argument form.
int LaunchGlobal(lua_State* L) {
  TTaskLauncher* launcher = Launcher(L);
  const char* type = lua_tostring(L, lua_upvalueindex(2));
  auto args = static_cast<EArgs>(lua_tointeger(L, lua_upvalueindex(3)));
  if (!launcher || !launcher->GetManager() || !type) return 0;
  bool resumable = false;
  if (args == kTableBool) resumable = lua_toboolean(L, 2) != 0;
  if (args == kBool) resumable = lua_toboolean(L, 1) != 0;
  if (args == kTableBool || args == kTable) {
    // The handle lives only for the call: the manager keeps its own copy.
    lua_pushvalue(L, 1);
    LS50::TLuaTable table(L);
    launcher->GetManager()->LaunchTask(type, &table, resumable);
  } else {
    launcher->GetManager()->LaunchTask(type, nullptr, resumable);
  }
  return 0;
}

int QuitGameByScript(lua_State*) {
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  if (windows && windows->GetScript())
    windows->GetScript()->DoLuaString("PostMessage( CreateNamedMessage( kQuitNow, 'Quit' ) );");
  return 0;
}

// Scene pictures with videos come with the chapter; until then no picture
// bears the name, which leaves nothing to stop.
int StopVideo(lua_State*) { return 0; }

// Actions on a table: the table is copied for the call.
std::unique_ptr<TLuaTableWrapper> CopyArgument(lua_State* L, int index) {
  lua_pushvalue(L, index);
  LS50::TLuaTable table(L);
  return std::unique_ptr<TLuaTableWrapper>(TLuaTableWrapper::CreateFromLuaTable(&table));
}

int LuaCancelledTask(lua_State* L) {
  auto params = CopyArgument(L, 1);
  Launcher(L)->CancelledTask(params->GetStr("task"), params->GetStr("sprite_name"));
  return 0;
}

int LuaSpriteSetXY(lua_State* L) {
  lua_pushvalue(L, 1);
  LS50::TLuaTable table(L);
  // "2" and "3" are string keys here, not array positions.
  float x = static_cast<float>(table.GetNumber("x", table.GetNumber("2", 0)));
  float y = static_cast<float>(table.GetNumber("y", table.GetNumber("3", 0)));
  std::unique_ptr<TLuaTableWrapper> params(TLuaTableWrapper::CreateFromLuaTable(&table));
  Launcher(L)->SpriteSetXY(params.get(), x, y);
  return 0;
}

int LuaSpriteBlendMode(lua_State* L) {
  auto params = CopyArgument(L, 1);
  Launcher(L)->SpriteBlendMode(params.get(), params->GetInt("blendmode", 0));
  return 0;
}

int LuaSpriteParams(lua_State* L) {
  auto params = CopyArgument(L, 1);
  Launcher(L)->SpriteParams(params.get());
  return 0;
}

int LuaSpritePlay(lua_State* L) {
  auto params = CopyArgument(L, 1);
  LS50::str play = params->GetStr("play", "main");
  Launcher(L)->SpritePlay(params->GetStr("parent", "scene"), params->GetStr("name"), play);
  return 0;
}

int GuiFader(lua_State* L) {
  Launcher(L)->GetManager()->FadeGui(static_cast<float>(lua_tonumber(L, 1)), static_cast<float>(lua_tonumber(L, 2)),
                                     lua_toboolean(L, 3) != 0);
  return 0;
}

int PlayRandomWritingSound(lua_State* L) {
  Launcher(L)->GetManager()->LaunchTask("PlayRandomWritingSound", nullptr, false);
  return 0;
}

int SetNoteText(lua_State* L) {
  lua_pushvalue(L, 1);
  LS50::TLuaTable table(L);
  Launcher(L)->GetManager()->LaunchTask("SetNoteText", &table, lua_toboolean(L, 2) != 0);
  return 0;
}

int DoNothing(lua_State*) { return 0; }

// Upvalues: the launcher, the tip's type name.
int LuaLaunchTip(lua_State* L) {
  const char* type = lua_tostring(L, lua_upvalueindex(2));
  const bool resumable = lua_toboolean(L, 2) != 0;
  lua_pushvalue(L, 1);
  LS50::TLuaTable table(L);
  Launcher(L)->LaunchTip(type ? type : "", &table, resumable);
  return 0;
}

int LuaWideFx(lua_State* L) {
  Launcher(L)->WideFx(lua_toboolean(L, 1) != 0);
  return 0;
}

LS50::str StringArgument(lua_State* L, int index) {
  const char* text = lua_isstring(L, index) ? lua_tostring(L, index) : "";
  return LS50::str(text);
}

int LuaWideFxResumeText(lua_State* L) {
  Launcher(L)->WideFxResumeText(StringArgument(L, 1), StringArgument(L, 2), StringArgument(L, 3));
  return 0;
}

// Actions on parts of the game that are not built yet (the heads-up display,
// FX containers, clue cards, notes, flashlight, overlay windows): one log
// line per call, so that scripts go on.
int NotAvailable(lua_State* L) {
  const char* name = lua_tostring(L, lua_upvalueindex(2));
  LS50::Trace(LS50::str::Printf("TaskLauncher: %s is not available", name ? name : "?"));
  return 0;
}

const char* const kUnavailable[] = {
    "Scene_Fonarik", "Scene_Fonarik_SetActive", "Overlay_Message", "Darkness_Destroyer_Flash", "SetActiveCard", "ClickEmulation", "GetNote", "NoteHide", "NoteShow",
    "SetNoteVisible", "FXCreate", "FXRemove", "CreateShine", "RemoveShine", "FXParticleSetVar",
    "SetFonarikEnabled", "NoteClicked", "DisableFonarik", "FonarikGlow", "FonarikGlowEnd",
    "AddNeededItemForScene", "SetQuestNum", "CloseBag", "GuiSetVisible",
    "SetTextHint"};

void SetClosure(lua_State* L, TTaskLauncher* launcher, const char* global, lua_CFunction function) {
  lua_pushlightuserdata(L, launcher);
  lua_pushcclosure(L, function, 1);
  lua_setglobal(L, global);
}

}  // namespace

void TTaskLauncher::RegisterLuaFunctions(LS50::TScript* script) {
  lua_State* L = script ? script->GetState() : nullptr;
  if (!L) return;
  for (const TLaunchGlobal& entry : kLaunchGlobals) {
    lua_pushlightuserdata(L, this);
    lua_pushstring(L, entry.type);
    lua_pushinteger(L, entry.args);
    lua_pushcclosure(L, &LaunchGlobal, 3);
    lua_setglobal(L, entry.global);
  }
  SetClosure(L, this, "QuitGameByScript", &QuitGameByScript);
  SetClosure(L, this, "StopVideo", &StopVideo);
  SetClosure(L, this, "CancelledTask", &LuaCancelledTask);
  SetClosure(L, this, "SpriteSetXY", &LuaSpriteSetXY);
  SetClosure(L, this, "SpriteBlendMode", &LuaSpriteBlendMode);
  SetClosure(L, this, "SpriteParams", &LuaSpriteParams);
  SetClosure(L, this, "SpritePlay", &LuaSpritePlay);
  SetClosure(L, this, "GUI_Fader", &GuiFader);
  SetClosure(L, this, "PlayRandomWritingSound", &PlayRandomWritingSound);
  SetClosure(L, this, "SetNoteText", &SetNoteText);
  SetClosure(L, this, "AddSpirit", &DoNothing);
  SetClosure(L, this, "Wide_FX", &LuaWideFx);
  SetClosure(L, this, "Wide_FX_ResumeText", &LuaWideFxResumeText);
  for (const char* tip : {"PopUpTutorial", "PopUpTutorial2"}) {
    lua_pushlightuserdata(L, this);
    lua_pushstring(L, tip);
    lua_pushcclosure(L, &LuaLaunchTip, 2);
    lua_setglobal(L, tip);
  }
  for (const char* name : kUnavailable) {
    lua_pushlightuserdata(L, this);
    lua_pushstring(L, name);
    lua_pushcclosure(L, &NotAvailable, 2);
    lua_setglobal(L, name);
  }
}

// The task launcher's direct actions on scene lights (the darkness, the
// flashlight's spot, the lit-window mask) and the scene's small script
// hooks: an emulated click, a note's picture handed to a script, the
// flashlight's glow scripts.
#include <lua.hpp>

#include <cstdlib>
#include <memory>
#include <vector>

#include "base/script_messages.h"
#include "core/script/lua_value.h"
#include "cutscenes/darkness_tasks.h"
#include "cutscenes/fonarik_task.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "base/lua_table_wrapper.h"
#include "scene/pic.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "tasks/launch_globals.h"
#include "tasks/task_launcher.h"
#include "tasks/task_manager.h"
#include "ui/modal_window.h"

using LS50::str;

namespace {

TTaskManager* Manager(lua_State* L) {
  return static_cast<TTaskLauncher*>(lua_touserdata(L, lua_upvalueindex(1)))->GetManager();
}

// Every live task of that class and type name.
template <class T>
std::vector<T*> Running(TTaskManager* manager, const char* type) {
  std::vector<T*> found;
  for (const auto& entry : manager->GetTasks())
    if (entry.second->mTypeName == type)
      if (T* task = dynamic_cast<T*>(entry.second)) found.push_back(task);
  return found;
}

// "scene", else the first array element: a "scene" given empty stays empty.
str SceneOf(const TLuaTableWrapper* params) { return params->GetStr("scene", params->GetStr("1")); }

std::vector<TFonarikTask*> MasksOf(TTaskManager* manager, const str& scene) {
  std::vector<TFonarikTask*> found;
  for (TFonarikTask* task : Running<TFonarikTask>(manager, "Scene_Fonarik"))
    if (task->GetScene() == scene) found.push_back(task);
  return found;
}

int DarknessDestroyerFlash(lua_State* L) {
  const bool on = lua_toboolean(L, 1) != 0;
  TTaskManager* manager = Manager(L);
  for (TFlash_Darkness* task : Running<TFlash_Darkness>(manager, "Flash_Darkness")) task->SetSpotVisible(on);
  for (TDarkness_Destroyer* task : Running<TDarkness_Destroyer>(manager, "Darkness_Destroyer")) task->SetFlash(on);
  return 0;
}

int SceneFonarik(lua_State* L) {
  TTaskManager* manager = Manager(L);
  if (lua_toboolean(L, 2)) {
    lua_pushvalue(L, 1);
    LS50::TLuaTable table(L);
    manager->LaunchTask("Scene_Fonarik", &table, false);
    return 0;
  }
  auto params = CopyTableArgument(L, 1);
  // Collected first: deleting a task changes the manager's map.
  for (TFonarikTask* task : MasksOf(manager, SceneOf(params.get()))) {
    LS50::TModalWindow* owner = manager->mTaskListOwner;
    if (!owner || !owner->RemoveTask(task)) continue;
    delete task;  // not silent: its id leaves the manager
  }
  return 0;
}

int SceneFonarikSetActive(lua_State* L) {
  auto params = CopyTableArgument(L, 1);
  const bool active = lua_toboolean(L, 2) != 0;
  for (TFonarikTask* task : MasksOf(Manager(L), SceneOf(params.get()))) task->SetActive(active);
  return 0;
}

int ClickEmulation(lua_State* L) {
  auto params = CopyTableArgument(L, 1);
  PostGamewindowMessage("MouseEvent", "Scene", "MouseClick", params->GetStr("zone"), "false", str(), 0);
  return 0;
}

int NoteClicked(lua_State* L) {
  // Read as Lua reads strings: a number given for a field is its text.
  lua_pushvalue(L, 1);
  const LS50::TLuaTable params(L);
  const str name = params.GetString("name");
  TChapter* chapter = TGameElements::Instance()->mChapter;
  TPic* pic = chapter ? chapter->FindPic(name) : nullptr;
  if (!pic) {
    LS50::Trace(str::Printf("NoteClicked: no picture '%s'", name.c_str()));
    return 0;
  }
  str x = params.GetString("x"), y = params.GetString("y");
  if (x.ByteLength() == 0) x = "600";
  if (y.ByteLength() == 0) y = "300";
  const boost::shared_ptr<LS50::TSprite>& sprite = pic->GetSprite();
  const LS50::TTexturePtr& texture = sprite->GetTexture();
  const float w = texture ? float(texture->GetWidth()) : 0, h = texture ? float(texture->GetHeight()) : 0;
  auto* table = new TLuaTableWrapper;
  table->SetStr("name", name);
  table->SetStr("texture", pic->mTextureKey);
  table->SetStr("text", params.GetString("text"));
  table->SetStr("hand", params.GetString("hand"));
  table->SetReal("x", sprite->mSpec.matrix(2, 0) + w / 2);
  table->SetReal("y", sprite->mSpec.matrix(2, 1) + h / 2);
  table->SetInt("dx", std::atoi(x.c_str()));
  table->SetInt("dy", std::atoi(y.c_str()));
  PostDefaultScript("NoteClicked", table);
  return 0;
}

// Upvalue 2: the default script's name.
int PostNamedScript(lua_State* L) {
  PostDefaultScript(lua_tostring(L, lua_upvalueindex(2)), nullptr);
  return 0;
}

const TNamedAction kLightActions[] = {
    {"Darkness_Destroyer_Flash", &DarknessDestroyerFlash},
    {"Scene_Fonarik", &SceneFonarik},
    {"Scene_Fonarik_SetActive", &SceneFonarikSetActive},
    {"ClickEmulation", &ClickEmulation},
    {"NoteClicked", &NoteClicked},
    {"FonarikGlow", &PostNamedScript},
    {"FonarikGlowEnd", &PostNamedScript},
};

}  // namespace

void RegisterLightActions(lua_State* L, TTaskLauncher* launcher) {
  RegisterNamedActions(L, launcher, kLightActions, sizeof kLightActions / sizeof kLightActions[0]);
}

// The task launcher's direct actions on the heads-up display: its
// visibility, the bag, the hint area's text, the quest, the note flags and
// the flashlight, the active clue card.
// Under an owner without a display (the task demo window) each writes one
// line and does nothing.
#include <lua.hpp>

#include "scene/card_listener.h"
#include "gui/gui.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "scene/gameplay_window.h"
#include "tasks/launch_globals.h"
#include "tasks/task_launcher.h"
#include "tasks/task_manager.h"

namespace {

TGui* Hud(lua_State* L) {
  auto* launcher = static_cast<TTaskLauncher*>(lua_touserdata(L, lua_upvalueindex(1)));
  TGameplayWindow* window = launcher ? launcher->GetManager()->mGamewindow : nullptr;
  TGui* gui = window ? window->GetGui() : nullptr;
  if (!gui) {
    const char* name = lua_tostring(L, lua_upvalueindex(2));
    LS50::Trace(LS50::str::Printf("TaskLauncher: %s needs the heads-up display", name ? name : "?"));
  }
  return gui;
}

bool Flag(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }

LS50::str Text(lua_State* L, int index) {
  const char* text = lua_isstring(L, index) ? lua_tostring(L, index) : "";
  return LS50::str(text);
}

int GuiSetVisible(lua_State* L) {
  if (TGui* gui = Hud(L)) gui->SetVisible(Flag(L, 1));
  return 0;
}

int CloseBag(lua_State* L) {
  if (TGui* gui = Hud(L)) gui->ForceCloseBag();
  return 0;
}

int SetTextHint(lua_State* L) {
  if (TGui* gui = Hud(L)) gui->SetTextHint(Flag(L, 1), Text(L, 2));
  return 0;
}

int SetQuestNum(lua_State* L) {
  if (TGui* gui = Hud(L)) gui->SetQuestNum(int(lua_tointeger(L, 1)));
  return 0;
}

// The note is the player's from now on and shown; the argument is not used.
int GetNote(lua_State* L) {
  if (TGui* gui = Hud(L)) gui->GetNote();
  return 0;
}

int SetNoteVisible(lua_State* L) {
  if (TGui* gui = Hud(L)) gui->SetNoteVisible(Flag(L, 1));
  return 0;
}

int NoteHide(lua_State* L) {
  if (TGui* gui = Hud(L)) gui->NoteHide();
  return 0;
}

int NoteShow(lua_State* L) {
  if (TGui* gui = Hud(L)) gui->NoteShow();
  return 0;
}

int SetFonarikEnabled(lua_State* L) {
  if (TGui* gui = Hud(L)) gui->PickFonarik(Flag(L, 1));
  return 0;
}

// {ho_scene, item}: an item the card listener knows for that scene becomes
// the active card's, and its card in that scene comes out of the stack.
LS50::str Field(lua_State* L, const char* key) {
  if (!lua_istable(L, 1)) return LS50::str();
  lua_getfield(L, 1, key);
  LS50::str value = Text(L, -1);
  lua_pop(L, 1);
  return value;
}

int SetActiveCard(lua_State* L) {
  const LS50::str scene = Field(L, "ho_scene"), item = Field(L, "item");
  TCardListener* listener = TCardListener::Instance();
  if (!listener->HasItem(scene, item)) return 0;
  listener->SetItemActive(scene, item);
  if (TChapter* chapter = TGameElements::Instance()->mChapter) {
    // Mends: the errand's card became the active one while it stayed in its
    // scene's stack, out of sight; its item counts as found, so it comes out.
    chapter->OnItemPicked(scene, item);
    chapter->ActivateCardZones();
    chapter->ActivateCard(scene);
  }
  if (TGui* gui = Hud(L)) gui->SetActiveCard(scene, item);
  return 0;
}

int DisableFonarik(lua_State* L) {
  if (TGui* gui = Hud(L)) gui->FonarikOff();
  return 0;
}

const TNamedAction kHudActions[] = {
    {"GuiSetVisible", &GuiSetVisible}, {"CloseBag", &CloseBag},       {"SetTextHint", &SetTextHint},
    {"SetQuestNum", &SetQuestNum},     {"GetNote", &GetNote},         {"SetNoteVisible", &SetNoteVisible},
    {"NoteHide", &NoteHide},           {"NoteShow", &NoteShow},       {"SetFonarikEnabled", &SetFonarikEnabled},
    {"DisableFonarik", &DisableFonarik}, {"SetActiveCard", &SetActiveCard},
};

}  // namespace

void RegisterHudActions(lua_State* L, TTaskLauncher* launcher) {
  RegisterNamedActions(L, launcher, kHudActions, sizeof kHudActions / sizeof kHudActions[0]);
}

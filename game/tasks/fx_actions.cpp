/*
 * Carries out script requests to create, change and remove effects. Each action reads its table,
 * lets Select or SceneLayer find the scene layer or screen meant, and passes the values on.
 * Nothing is kept here between calls: an effect is addressed by its name, so a removal needs the
 * same type, parent, scene and zoom settings as the creation. A missing table or target makes the
 * call do nothing.
 */
#include "tasks/fx_actions.h"

#include "scene/fx_scene.h"
#include "scene/fx_screen.h"
#include "base/game_elements.h"
#include "base/lua_table_wrapper.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {

// At most one of the two is set. Both stay null for an unknown parent or a scene that is not
// found, and the callers test each before use.
struct TFxTarget {
  TFXScene* scene = nullptr;
  TFX_Screen* screen = nullptr;
};

str SceneName(TTaskManager* manager, const TLuaTableWrapper* params) {
  // The current scene is only the default; a "scene" entry in the table wins. Without a chapter
  // the default is empty.
  const str current = manager->mChapter ? manager->mChapter->GetCurrentSceneName() : str();
  return params->GetStr("scene", current);
}

TFXScene* SceneLayer(TTaskManager* manager, const TLuaTableWrapper* params, bool useZoom) {
  if (!manager->mChapter) return nullptr;
  return manager->mChapter->FindFxScene(SceneName(manager, params),
                                        useZoom ? params->GetStr("zoomname") : str());
}

TFxTarget Select(TTaskManager* manager, const TLuaTableWrapper* params, bool useZoom) {
  TFxTarget target;
  const str parent = params->GetStr("parent", "scene");
  TGameElements* elements = TGameElements::Instance();
  if (parent == "scene")
    target.scene = SceneLayer(manager, params, useZoom);
  else if (parent == "gui")
    target.screen = elements->mFxGui;
  else if (parent == "gamescreen")
    target.screen = elements->mFxGameScreen;
  return target;
}

LS50::TColor ReadColour(const TLuaTableWrapper* params) {
  const TLuaTableWrapper* colour = params->FindChild("color");
  if (!colour) return LS50::TColor(1, 1, 1, 1);
  // The channels are the table's entries 1 to 4, and a missing one counts as 1: a table with only
  // 0.5 gives (0.5, 1, 1, 1).
  return LS50::TColor(colour->GetReal("1", 1), colour->GetReal("2", 1), colour->GetReal("3", 1),
                      colour->GetReal("4", 1));
}

// A number value arrives as a number child; its text is what is kept.
str ValueText(const TLuaTableWrapper* params, const char* key) {
  // Nine significant digits are enough to tell apart any two single precision values; 0.25 becomes
  // "0.25" and 3 becomes "3".
  const TLuaTableWrapper* child = params->FindChild(key);
  if (child && (child->GetKind() == TLuaTableWrapper::kReal || child->GetKind() == TLuaTableWrapper::kInt))
    return str::Printf("%.9g", child->NumberValue());
  return params->GetStr(key);
}

}  // namespace

void FxCreate(TTaskManager* manager, const TLuaTableWrapper* params) {
  if (!params) return;
  const str type = params->GetStr("type", "sprite");
  // Text ignores "zoomname" and looks up its scene layer with an empty zoom name, while the other
  // types use the entry. FxRemove makes the same choice, and the two must stay alike for a removal
  // to reach its effect.
  const TFxTarget target = Select(manager, params, type != "text");
  const str name = params->GetStr("name"), texture = params->GetStr("texture");
  const float x = params->GetReal("x", 0), y = params->GetReal("y", 0), alpha = params->GetReal("alpha", 1.0f);
  const bool useCentre = params->GetBool("usecenter", false);
  const int layer = params->GetInt("layer", 0);
  if (type == "sprite") {
    if (target.scene) target.scene->CreateSprite(name, texture, x, y, alpha, layer, useCentre, true);
    if (target.screen) target.screen->CreateSprite(name, texture, x, y, alpha, useCentre);
  } else if (type == "particle") {
    if (target.scene) target.scene->CreateParticle(name, texture, x, y, layer, true);
    if (target.screen) target.screen->CreateParticle(name, texture, x, y);
  } else if (type == "text") {
    const str text = params->GetStr("text", "notext"), font = params->GetStr("font", "fonts/georgia.mvec");
    const int size = params->GetInt("size", 8);
    const LS50::TColor colour = ReadColour(params);
    if (target.scene) target.scene->CreateText(name, text, font, size, x, y, alpha, layer, useCentre, colour);
    if (target.screen) target.screen->CreateText(name, text, font, size, x, y, alpha, layer, useCentre, colour);
  }
}

void FxRemove(TTaskManager* manager, const TLuaTableWrapper* params) {
  if (!params) return;
  const str type = params->GetStr("type", "sprite");
  const TFxTarget target = Select(manager, params, type != "text");
  const str name = params->GetStr("name");
  // Sprites and text share one removal call, but the type still counts, as it chose the layer
  // above.
  if (type == "sprite" || type == "text") {
    if (target.scene) target.scene->RemoveSprite(name);
    if (target.screen) target.screen->Remove(name);
  } else if (type == "particle") {
    if (target.scene) target.scene->RemoveParticle(name);
    if (target.screen) target.screen->RemoveParticle(name);
  }
}

void FxParticleSetVar(TTaskManager* manager, const TLuaTableWrapper* params) {
  if (!params) return;
  const TFxTarget target = Select(manager, params, true);
  const str name = params->GetStr("name"), var = params->GetStr("varname"), value = ValueText(params, "varvalue");
  if (target.scene) target.scene->SetParticleVar(name, var, value);
  if (target.screen) target.screen->SetParticleVar(name, var, value);
}

void FxCreateShine(TTaskManager* manager, const TLuaTableWrapper* params) {
  if (!params) return;
  // The "parent" entry is not read: a shine goes to a scene layer, never to a screen.
  if (TFXScene* scene = SceneLayer(manager, params, true))
    scene->CreateShine(params->GetStr("name"), params->GetReal("x", 0), params->GetReal("y", 0));
}

void FxRemoveShine(TTaskManager* manager, const TLuaTableWrapper* params) {
  if (!params) return;
  if (TFXScene* scene = SceneLayer(manager, params, true)) scene->RemoveShine(params->GetStr("name"));
}

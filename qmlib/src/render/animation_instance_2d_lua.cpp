// The Lua side of 2D animation playback: lua key frames run in the main
// window script, and read back what they left in the global thisAnim.
#include <lua.hpp>

#include "core/script/window_script.h"
#include "render/animation_instance_2d.h"
#include "ui/window_manager.h"

namespace LS50 {

namespace {

TScript* MainScript() {
  TWindowManager* manager = TWindowManager::GetInstance();
  return manager ? manager->GetScript() : nullptr;
}

// thisAnim[key] as text ("" when it is no string or number), then cleared.
str TakeString(lua_State* L, int table, const char* key) {
  lua_getfield(L, table, key);
  str value = lua_isstring(L, -1) ? str(lua_tostring(L, -1)) : str();
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_setfield(L, table, key);
  return value;
}

double TakeNumber(lua_State* L, int table, const char* key) {
  lua_getfield(L, table, key);
  const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : TAnimLuaFields::kUnset;
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_setfield(L, table, key);
  return value;
}

}  // namespace

bool T2dAnimationInstance::RunLuaText(const str& text) {
  TScript* script = MainScript();
  if (!script || !script->GetState()) return false;
  script->DoLuaString(text);
  return true;
}

bool T2dAnimationInstance::RunLua(const str& text, TAnimLuaFields* fields) {
  TScript* script = MainScript();
  if (!script) return false;
  lua_State* L = script->GetState();
  if (!L) return false;
  // Stale fields of an earlier run must not count for this one.
  lua_pushnil(L);
  lua_setglobal(L, "thisAnim");
  script->DoLuaString(text);
  const int top = lua_gettop(L);
  lua_getglobal(L, "thisAnim");
  const int table = lua_gettop(L);
  fields->isTable = lua_istable(L, table);
  if (fields->isTable) {
    fields->jumpTo = TakeString(L, table, "jumpto");
    fields->switchToTimeline = TakeString(L, table, "switchtotimeline");
    fields->delay = TakeNumber(L, table, "delay");
    fields->textureFrame = TakeNumber(L, table, "textureframe");
    fields->defaultTime = TakeNumber(L, table, "defaulttime");
  }
  lua_settop(L, top);
  return true;
}

}  // namespace LS50

// Lua glue of the scripts manager: RunScript, _break and the _params table,
// which is built and read through the C API so that no Lua source is ever
// made from parameter data (texts with quotes, backslashes or line breaks
// arrive as they are).
#include <lua.hpp>

#include "core/script/lua_bind.h"
#include "core/script/lua_value.h"
#include "core/script/script.h"
#include "base/lua_table_wrapper.h"
#include "scene/phased_script.h"
#include "scene/scripts_manager.h"

using LS50::str;

namespace {

// Keys that read as whole numbers become Lua integers, so positional items
// stay positional.
void PushKey(lua_State* L, const str& key) {
  const char* text = key.c_str();
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (key.ByteLength() > 0 && end && *end == '\0' && str::Printf("%ld", number) == key)
    lua_pushnumber(L, static_cast<lua_Number>(number));
  else
    lua_pushlstring(L, text, static_cast<size_t>(key.ByteLength()));
}

void PushTree(lua_State* L, const TLuaTableWrapper& node, int depth) {
  switch (node.GetKind()) {
    case TLuaTableWrapper::kStr:
      lua_pushlstring(L, node.StrValue().c_str(), static_cast<size_t>(node.StrValue().ByteLength()));
      return;
    case TLuaTableWrapper::kReal:
    case TLuaTableWrapper::kInt: lua_pushnumber(L, node.NumberValue()); return;
    default: break;
  }
  lua_newtable(L);
  if (depth > 32) return;
  for (const auto& child : node.Children()) {
    PushKey(L, child.first);
    PushTree(L, *child.second, depth + 1);
    lua_settable(L, -3);
  }
}

int BreakScript(lua_State* L) {
  auto* script = static_cast<TPhasedScript*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (script) script->Break();
  return 0;
}

}  // namespace

void BindScriptsManagerFunctions(LS50::TScript* script, TScriptsManager* manager) {
  lua_State* L = script ? script->GetState() : nullptr;
  if (!L) return;
  LPCD::Register(L, "RunScript", manager, &TScriptsManager::RunScript);
}

void BindBreakFunction(LS50::TScript* thread, TPhasedScript* script) {
  lua_State* L = thread ? thread->GetState() : nullptr;
  if (!L) return;
  lua_pushlightuserdata(L, script);
  lua_pushcclosure(L, &BreakScript, 1);
  lua_setglobal(L, "_break");
}

void PushParamsGlobal(LS50::TScript* thread, const TLuaTableWrapper& tree) {
  lua_State* L = thread ? thread->GetState() : nullptr;
  if (!L) return;
  PushTree(L, tree, 0);
  lua_setglobal(L, "_params");
}

TLuaTableWrapper* ReadParamsGlobal(LS50::TScript* thread) {
  lua_State* L = thread ? thread->GetState() : nullptr;
  if (!L) return new TLuaTableWrapper;
  lua_getglobal(L, "_params");
  LS50::TLuaTable table(L);
  return TLuaTableWrapper::CreateFromLuaTable(&table);
}

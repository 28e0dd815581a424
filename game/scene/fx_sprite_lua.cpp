// The Lua globals of an effect sprite's particle state: "gParent" (the
// sprite, a light user value) and "CreateFx" {x, y, layer, spec}, which
// hangs a child effect under gParent.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include <lua.hpp>

#include "scene/fx_sprite.h"
#include "core/script/script.h"

namespace {

// A description step or a script-set value gets this many VM instructions
// before it is stopped; the JIT is off in effect states so the count holds.
constexpr int kInstructionBudget = 2000000;

void StopRunaway(lua_State* L, lua_Debug*) { luaL_error(L, "particle script exceeded its instruction budget"); }

bool IsIdentifier(const LS50::str& text) {
  const char* c = text.c_str();
  if (!*c || !(isalpha(static_cast<unsigned char>(*c)) || *c == '_')) return false;
  for (; *c; ++c)
    if (!(isalnum(static_cast<unsigned char>(*c)) || *c == '_')) return false;
  return true;
}

// A whole-text decimal number.
bool ReadNumber(const std::string& text, double* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  *value = strtod(text.c_str(), &end);
  return end && *end == '\0' && !isspace(static_cast<unsigned char>(text[0])) && std::isfinite(*value) &&
         text.find_first_of("xXnN") == std::string::npos;
}

// A string literal in matching single or double quotes, without escapes.
bool ReadQuoted(const std::string& text, std::string* value) {
  if (text.size() < 2) return false;
  const char quote = text.front();
  if ((quote != '"' && quote != '\'') || text.back() != quote) return false;
  *value = text.substr(1, text.size() - 2);
  return value->find(quote) == std::string::npos && value->find('\\') == std::string::npos;
}

double NumberField(lua_State* L, int table, const char* key, double fallback) {
  lua_getfield(L, table, key);
  const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : fallback;
  lua_pop(L, 1);
  return value;
}

int CreateFx(lua_State* L) {
  const int top = lua_gettop(L);
  // Mends: a call without its table raised an error inside the description's step.
  if (!lua_istable(L, 1)) return 0;
  const float x = static_cast<float>(NumberField(L, 1, "x", 0));
  const float y = static_cast<float>(NumberField(L, 1, "y", 0));
  const int layer = static_cast<int>(NumberField(L, 1, "layer", 0));
  lua_getfield(L, 1, "spec");
  const LS50::str spec(lua_isstring(L, -1) ? lua_tostring(L, -1) : "");
  lua_getglobal(L, "gParent");
  TFxSprite* parent = static_cast<TFxSprite*>(lua_touserdata(L, -1));
  lua_settop(L, top);
  TFxSpritePtr child = TFxSprite::Create(layer, spec, nullptr);
  child->mSpec.matrix.row[2] = LS50::TVec3(x, y, 0);
  if (parent) parent->AddChild(child, false);
  return 0;
}

}  // namespace

void TFxSprite::BindLua() {
  lua_State* L = mSystem.GetScript() ? mSystem.GetScript()->GetState() : nullptr;
  if (!L) return;
  lua_pushcfunction(L, &CreateFx);
  lua_setglobal(L, "CreateFx");
  lua_pushlightuserdata(L, static_cast<TFxSprite*>(this));
  lua_setglobal(L, "gParent");
}

void TFxSprite::LockLua() {
  lua_State* L = mSystem.GetScript() ? mSystem.GetScript()->GetState() : nullptr;
  if (!L) return;
  for (const char* name : {"io", "os", "package", "require", "module", "load", "loadstring", "loadfile", "dofile",
                           "debug", "ffi", "jit"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  GuardLua();
}

void TFxSprite::GuardLua() {
  lua_State* L = mSystem.GetScript() ? mSystem.GetScript()->GetState() : nullptr;
  if (!L) return;
  // Compiled loops never reach the count hook.
  luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
  ArmBudget();
}

void TFxSprite::ArmBudget() {
  lua_State* L = mSystem.GetScript() ? mSystem.GetScript()->GetState() : nullptr;
  // Setting the hook restarts its count, so each step gets the whole budget.
  if (L) lua_sethook(L, &StopRunaway, LUA_MASKCOUNT, kInstructionBudget);
}

bool TFxSprite::SetVariable(const LS50::str& name, const LS50::str& value) {
  lua_State* L = mSystem.GetScript() ? mSystem.GetScript()->GetState() : nullptr;
  const std::string text(value.c_str());
  double number = 0;
  std::string quoted;
  const bool isNumber = ReadNumber(text, &number);
  const bool isFlag = text == "true" || text == "false";
  if (!IsIdentifier(name) || (!isNumber && !isFlag && !ReadQuoted(text, &quoted))) {
    LS50::Trace(LS50::str::Printf("TFxSprite: refused particle variable \"%s\" = \"%s\" (name and number, true, "
                                  "false or quoted string only)",
                                  name.c_str(), value.c_str()));
    return false;
  }
  if (!L) return false;
  if (isNumber)
    lua_pushnumber(L, number);
  else if (isFlag)
    lua_pushboolean(L, text == "true");
  else
    lua_pushlstring(L, quoted.data(), quoted.size());
  lua_setglobal(L, name.c_str());
  return true;
}

// Typed reads of a window's description table with the default-style chain.
#include "ui/window_style.h"

#include <lua.hpp>

#include "core/script/lua_value.h"

namespace LS50 {

namespace {

// Restores the Lua stack top when a getter leaves, found or not.
class TStackGuard {
 public:
  explicit TStackGuard(lua_State* L) : L(L), mTop(L ? lua_gettop(L) : 0) {}
  ~TStackGuard() {
    if (L) lua_settop(L, mTop);
  }

 private:
  lua_State* L;
  int mTop;
};

// The value on top as a window setting's boolean. Popped, except a value of
// another type, which the getter's restored stack top removes.
bool PopBool(lua_State* L) {
  bool value = false;
  switch (lua_type(L, -1)) {
    case LUA_TNIL: break;
    case LUA_TBOOLEAN: value = lua_toboolean(L, -1) != 0; break;
    case LUA_TNUMBER: value = lua_tonumber(L, -1) != 0; break;
    case LUA_TSTRING:
      Trace(str::Printf("PopBool used on lua string %s", lua_tostring(L, -1)));
      break;
    default:
      Trace(str::Printf("PopBool used on a type that isn't a number, a boolean, or nil. (type: %d)",
                        lua_type(L, -1)));
      return false;
  }
  lua_pop(L, 1);
  return value;
}

}  // namespace

// With the style's table on top: leaves the value found in its place and
// answers true, or removes the table and answers false. Lookup order: the
// table, gCurrentDefaultStyle, its "parent", that table's "parent", ...
bool TWindowStyle::FindKey(const char* key, bool useDefault) const {
  lua_State* L = mTable->GetLuaState();
  int slot = lua_gettop(L);
  bool first = true;
  for (;;) {
    if (lua_istable(L, -1)) lua_getfield(L, -1, key);
    else lua_getglobal(L, key);
    if (!lua_isnil(L, -1)) {
      lua_replace(L, slot);
      lua_settop(L, slot);
      return true;
    }
    lua_pop(L, 1);
    if (first && useDefault) {
      lua_getglobal(L, "gCurrentDefaultStyle");
    } else if (lua_istable(L, -1)) {
      lua_getfield(L, -1, "parent");
    } else {
      lua_pushnil(L);
    }
    first = false;
    if (!lua_istable(L, -1)) {
      lua_settop(L, slot - 1);
      return false;
    }
  }
}

// Read on the table's own Lua state, not always the main window script's:
// a table of another state (game code's) read there would crash.
bool TWindowStyle::PushStyleValue(const char* key) const {
  if (!mTable) return false;  // a style made without a table would crash: every key is missing
  mTable->Push();
  return FindKey(key, true);
}

double TWindowStyle::GetNumber(const char* key, double def) const {
  lua_State* L = mTable ? mTable->GetLuaState() : nullptr;
  TStackGuard guard(L);
  if (!PushStyleValue(key)) return def;
  return lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0.0;
}

int TWindowStyle::GetInt(const char* key, int def) const {
  double value = GetNumber(key, static_cast<double>(def));
  // Beyond an int (or not a number): 0, not an undefined conversion.
  if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
  return static_cast<int>(value);
}

str TWindowStyle::GetString(const char* key, str def) const {
  lua_State* L = mTable ? mTable->GetLuaState() : nullptr;
  TStackGuard guard(L);
  if (!PushStyleValue(key)) return def;
  size_t length = 0;
  const char* text = lua_isstring(L, -1) ? lua_tolstring(L, -1, &length) : nullptr;
  return text ? str(text, static_cast<int>(length)) : str();
}

bool TWindowStyle::GetBool(const char* key, bool def) const {
  lua_State* L = mTable ? mTable->GetLuaState() : nullptr;
  TStackGuard guard(L);
  if (!PushStyleValue(key)) return def;
  return PopBool(L);
}

TColor TWindowStyle::GetColor(const char* key, TColor def) const {
  lua_State* L = mTable ? mTable->GetLuaState() : nullptr;
  TStackGuard guard(L);
  if (!PushStyleValue(key)) return def;
  float c[4] = {0, 0, 0, 0};
  if (lua_istable(L, -1)) {
    for (int i = 0; i < 4; ++i) {
      lua_rawgeti(L, -1, i + 1);
      c[i] = static_cast<float>(lua_tonumber(L, -1));
      lua_pop(L, 1);
    }
  }
  return TColor(c[0], c[1], c[2], c[3]);
}

TLuaTable* TWindowStyle::GetTable(const char* key) const {
  lua_State* L = mTable ? mTable->GetLuaState() : nullptr;
  TStackGuard guard(L);
  if (!PushStyleValue(key)) return nullptr;
  return new TLuaTable(L);
}

TLuaFunction* TWindowStyle::GetFunction(const char* key) const {
  lua_State* L = mTable ? mTable->GetLuaState() : nullptr;
  TStackGuard guard(L);
  if (!PushStyleValue(key)) return nullptr;
  return new TLuaFunction(L);
}

}  // namespace LS50

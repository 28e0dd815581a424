/*
 * Keeps Lua values reachable from C++ by storing them in the registry under the handle's address,
 * and reads tables through such handles. Getters push the value, look up one key and hand a
 * non-nil result to a Pop helper, which converts it and clears the stack. The registry entry lives
 * exactly as long as the handle, so the Lua state must still be open when a handle is deleted.
 */
#include "core/script/lua_value.h"

#include "core/script/script.h"

#include <lua.hpp>

namespace LS50 {

namespace {

// Pops the value on top into the registry under the handle's address.
void StoreTop(lua_State* L, const void* key) {
  lua_pushlightuserdata(L, const_cast<void*>(key));
  // Turns value, key into key, value, the order lua_rawset pops them in; a nil value removes the
  // entry.
  lua_insert(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

// Pushes value[key]; leaves nothing and answers false when it is nil.
template <class PushKey>
bool PushLookup(const TLuaObjectWrapper& self, lua_State* L, PushKey pushKey) {
  self.Push();
  // Mends an unprotected Lua error (the program's end) on indexing a value that is no table.
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  pushKey();
  // Honours __index, so a lookup can run script code.
  lua_gettable(L, -2);
  lua_remove(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  return true;
}

str PopText(lua_State* L) {
  str text;
  // A boolean or table gives empty text, not the caller's default, which stands only for nil.
  if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
    size_t length = 0;
    // Converts a number in place, but only the stack's copy; the table keeps its number.
    const char* bytes = lua_tolstring(L, -1, &length);
    text = str(bytes, static_cast<int>(length));
  }
  lua_pop(L, 1);
  return text;
}

double PopNumber(lua_State* L) {
  // Text that reads as a number converts, so "12" gives 12; other unsuitable values give 0.
  double value = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return value;
}

TLuaTable* PopTable(lua_State* L) {
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return nullptr;
  }
  return new TLuaTable(L);
}

} // namespace

TLuaObjectWrapper::TLuaObjectWrapper(lua_State* state) : L(state) { StoreTop(L, this); }

TLuaObjectWrapper::TLuaObjectWrapper(const TLuaObjectWrapper& other) : L(other.L) {
  other.Push();
  StoreTop(L, this);
}

TLuaObjectWrapper::~TLuaObjectWrapper() {
  // Storing nil drops the registry entry, so the collector may take the value once nothing else
  // refers to it.
  lua_pushnil(L);
  StoreTop(L, this);
}

void TLuaObjectWrapper::Push() const {
  lua_pushlightuserdata(L, const_cast<TLuaObjectWrapper*>(this));
  lua_rawget(L, LUA_REGISTRYINDEX);
}

bool TLuaObjectWrapper::IsTable() const {
  Push();
  bool table = lua_istable(L, -1);
  lua_pop(L, 1);
  return table;
}

bool TLuaObjectWrapper::PushField(const char* key) const {
  return PushLookup(*this, L, [&] { lua_pushstring(L, key); });
}

bool TLuaObjectWrapper::PushIndex(double index) const {
  return PushLookup(*this, L, [&] { lua_pushnumber(L, index); });
}

int TLuaObjectWrapper::GetLength() const {
  Push();
  int length = static_cast<int>(lua_objlen(L, -1));
  lua_pop(L, 1);
  return length;
}

str TLuaObjectWrapper::GetString(const char* key, str def) const {
  return PushField(key) ? PopText(L) : def;
}

str TLuaObjectWrapper::GetStringAt(double index, str def) const {
  return PushIndex(index) ? PopText(L) : def;
}

double TLuaObjectWrapper::GetNumber(const char* key, double def) const {
  return PushField(key) ? LS50::PopNumber(L) : def;
}

double TLuaObjectWrapper::GetNumberAt(double index, double def) const {
  return PushIndex(index) ? LS50::PopNumber(L) : def;
}

bool TLuaObjectWrapper::GetBool(const char* key, bool def) const {
  if (!PushField(key)) return def;
  // A stored false arrives here and is returned as false, even when def is true.
  bool value = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  return value;
}

TLuaTable* TLuaObjectWrapper::GetTable(const char* key) const {
  return PushField(key) ? PopTable(L) : nullptr;
}

TLuaTable* TLuaObjectWrapper::GetTableAt(double index) const {
  return PushIndex(index) ? PopTable(L) : nullptr;
}

namespace {

// Reads the table on top (popping it) over the default's components.
TColor PopColor(lua_State* L, TColor color) {
  if (lua_istable(L, -1)) {
    // Lua counts from 1, so parts[0] reads element 1. With {1, 0.5} over a default of 0, 0, 0, 1
    // the result is 1, 0.5, 0, 1.
    float* parts[] = {&color.r, &color.g, &color.b, &color.a};
    for (int i = 0; i < 4; ++i) {
      lua_rawgeti(L, -1, i + 1);
      if (!lua_isnil(L, -1)) *parts[i] = static_cast<float>(lua_tonumber(L, -1));
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  return color;
}

} // namespace

TColor TLuaObjectWrapper::GetColor(str key, TColor def) const {
  return PushField(key.c_str()) ? PopColor(L, def) : def;
}

TColor TLuaObjectWrapper::GetColorAt(double index, TColor def) const {
  return PushIndex(index) ? PopColor(L, def) : def;
}

TLuaObjectWrapper* TLuaObjectWrapper::Next(TLuaObjectWrapper** key) const {
  Push();
  if (*key) {
    (*key)->Push();
    // Safe only after the push: the stack now holds the key that the deleted handle kept alive.
    delete *key;
  } else {
    lua_pushnil(L);
  }
  *key = nullptr;
  // Mends an unprotected Lua error (the program's end) on walking a value that is no table.
  if (!lua_istable(L, -2)) {
    lua_pop(L, 2);
    return nullptr;
  }
  // Pops the old key; at the end it pushes nothing, so only the table is left to pop.
  if (!lua_next(L, -2)) {
    lua_pop(L, 1);
    return nullptr;
  }
  // The value lies above the key, so its handle must be made first; each constructor pops one. The
  // caller owns both handles, and has to delete *key itself if it stops early.
  auto* value = new TLuaObjectWrapper(L);
  *key = new TLuaObjectWrapper(L);
  lua_pop(L, 1);
  return value;
}

void TLuaObjectWrapper::RegisterWithScript() {
  // With no script to take it, the handle stays the caller's to delete.
  lua_getglobal(L, "_SCRIPT");
  auto* script = static_cast<TScript*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  // Mends a crash on a state that runs no script (no _SCRIPT global).
  if (script) script->RegisterObject(this);
}

} // namespace LS50

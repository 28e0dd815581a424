#pragma once
// Engine-side handles on Lua values. A handle keeps its value alive in the
// state's registry under a key equal to the handle's own address, so a
// handle never moves: copies go through the copy constructor, which makes a
// second registry entry for the same value. Main thread only, like the
// state. The header does not include Lua.
#include "core/base/colour.h"
#include "core/base/str.h"

struct lua_State;

namespace LS50 {

class TLuaTable;

class TLuaObjectWrapper {
public:
  // Takes the value on top of L's stack into the registry and pops it.
  explicit TLuaObjectWrapper(lua_State* L);
  TLuaObjectWrapper(const TLuaObjectWrapper& other);
  TLuaObjectWrapper& operator=(const TLuaObjectWrapper&) = delete;
  virtual ~TLuaObjectWrapper();

  lua_State* GetLuaState() const { return L; }

  // Pushes the referenced value.
  void Push() const;
  bool IsTable() const;
  // Push value[key] / value[index]; true with the value left on the stack
  // when it is not nil, else nothing is left and false.
  bool PushField(const char* key) const;
  bool PushIndex(double index) const;
  // The length operator without metamethods (strings, tables, userdata).
  int GetLength() const;

  // Field getters; every getter leaves the stack as it found it. A nil
  // field gives the default; a field of an unsuitable type the neutral value.
  str GetString(const char* key, str def = str()) const;
  str GetStringAt(double index, str def = str()) const;
  double GetNumber(const char* key, double def = 0) const;
  double GetNumberAt(double index, double def = 0) const;
  bool GetBool(const char* key, bool def = false) const;
  // New handles the caller deletes, or null when the field is no table.
  TLuaTable* GetTable(const char* key) const;
  TLuaTable* GetTableAt(double index) const;

  // The sub-table's elements 1 to 4 as red, green, blue, alpha; a missing
  // element keeps the default's component; no sub-table gives the default.
  TColor GetColor(str key, TColor def) const;
  TColor GetColorAt(double index, TColor def) const;

  // One step of traversal: *key null starts at the beginning. Deletes *key;
  // on a further entry returns a new handle of its value and stores a new
  // handle of its key in *key; at the end null in both.
  TLuaObjectWrapper* Next(TLuaObjectWrapper** key) const;

  // Hands this handle to the script of the state's _SCRIPT global, which
  // deletes it before its next resume or call.
  void RegisterWithScript();
  // The registry is shared by all threads of a state: the script that
  // deletes a registered handle points it at its own main state first, as
  // the coroutine the handle was made in may be gone by then.
  void Rehome(lua_State* state) { L = state; }

protected:
  lua_State* L;
};

// A handle meant to hold a table (nothing checks it).
class TLuaTable : public TLuaObjectWrapper {
public:
  explicit TLuaTable(lua_State* state) : TLuaObjectWrapper(state) {}
  TLuaTable(const TLuaObjectWrapper& other) : TLuaObjectWrapper(other) {}
};

// A handle on a function.
class TLuaFunction : public TLuaObjectWrapper {
public:
  explicit TLuaFunction(lua_State* state) : TLuaObjectWrapper(state) {}
};

} // namespace LS50

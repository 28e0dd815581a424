#pragma once
// The read-only view through which a window's Init and PostChildrenInit read
// their settings: a Lua table (the window's description) answering typed
// lookups with defaults. Keys the table lacks are looked up in the shared
// default style gCurrentDefaultStyle and along its "parent" chain. Made on
// the stack; the table handle is not owned. Main thread only. The header
// does not include Lua.

#include "core/base/colour.h"
#include "core/base/rect.h"
#include "core/base/str.h"

namespace LS50 {

class TLuaFunction;
class TLuaTable;

class TWindowStyle {
 public:
  explicit TWindowStyle(TLuaTable* table) : mTable(table) {}
  virtual ~TWindowStyle() {}

  double GetNumber(const char* key, double def) const;
  int GetInt(const char* key, int def) const;
  str GetString(const char* key, str def) const;
  bool GetBool(const char* key, bool def) const;
  TColor GetColor(const char* key, TColor def) const;
  // New handles owned by the caller, or null when the key is missing.
  TLuaTable* GetTable(const char* key) const;
  TLuaFunction* GetFunction(const char* key) const;
  TLuaTable* GetLuaTable() const { return mTable; }
  // With the style's table on top of its Lua stack: puts the value found for
  // the key in the table's place and answers true, or pops the table and
  // answers false.
  bool FindKey(const char* key, bool useDefault) const;

 private:
  // Pushes the value for the key; false (and nothing pushed) when missing.
  bool PushStyleValue(const char* key) const;

  TLuaTable* mTable;
};

}  // namespace LS50

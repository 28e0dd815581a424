// Copy of a Lua table into a parameter tree.
#include <lua.hpp>

#include "core/script/lua_value.h"
#include "base/lua_table_wrapper.h"

using LS50::str;

namespace {

// Keys of the table on top of L become children of node. Depth keeps a
// self-referencing table from recursing without end.
void CopyTable(lua_State* L, TLuaTableWrapper* node, int depth) {
  if (depth > 32) return;
  int table = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    str key;
    int keyType = lua_type(L, -2);
    if (keyType == LUA_TNUMBER) {
      // As Lua writes a number (lua_tostring would turn the key itself into
      // a string and upset lua_next).
      key = str::Printf(LUA_NUMBER_FMT, lua_tonumber(L, -2));
    } else if (keyType == LUA_TSTRING) {
      key = lua_tostring(L, -2);
    }
    // Keys that Lua has no text for (booleans, tables) are left out.
    if (keyType == LUA_TNUMBER || keyType == LUA_TSTRING) {
      switch (lua_type(L, -1)) {
        // Strings that read as numbers come back as numbers, as Lua sees them.
        case LUA_TNUMBER: node->SetReal(key, lua_tonumber(L, -1)); break;
        case LUA_TSTRING:
          if (lua_isnumber(L, -1))
            node->SetReal(key, lua_tonumber(L, -1));
          else
            node->SetStr(key, lua_tostring(L, -1));
          break;
        case LUA_TTABLE: {
          auto* child = new TLuaTableWrapper;
          lua_pushvalue(L, -1);
          CopyTable(L, child, depth + 1);
          lua_pop(L, 1);
          node->SetChild(key, child);
          break;
        }
        default: break;
      }
    }
    lua_pop(L, 1);
  }
}

}  // namespace

TLuaTableWrapper* TLuaTableWrapper::CreateFromLuaTable(const LS50::TLuaTable* table) {
  auto* node = new TLuaTableWrapper;
  if (!table || !table->GetLuaState()) return node;
  lua_State* L = table->GetLuaState();
  table->Push();
  if (lua_istable(L, -1)) CopyTable(L, node, 0);
  lua_pop(L, 1);
  return node;
}

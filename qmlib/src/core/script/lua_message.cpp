/*
 * Lets Lua own engine messages: a userdata block holds one TMessage pointer, and the shared
 * metatable reads the message's fields and deletes it on collection. That metatable must be
 * registered before the first push. For a message coming back from a script, a registry handle
 * keeps the userdata while the wrapper carries copies of its fields.
 */
#include "core/script/lua_message.h"

#include "core/script/lua_bind.h"

#include <lua.hpp>

#include <cstring>

namespace LS50 {

namespace {

const char kMetatable[] = "qmMessageMetatable";

int MessageIndex(lua_State* L) {
  TMessage* msg = TMessage::FromLua(L, 1);
  const char* key = lua_tostring(L, 2);
  if (!msg || !key) return 0;  // mends a crash on a key that is no text (a table, a boolean)
  if (std::strcmp(key, "type") == 0) {
    lua_pushnumber(L, msg->mType);
    return 1;
  }
  if (std::strcmp(key, "name") == 0) {
    LPCD::Push(L, msg->mName);
    return 1;
  }
  return 0;
}

int MessageCollect(lua_State* L) {
  auto** block = static_cast<TMessage**>(lua_touserdata(L, 1));
  if (block) {
    delete *block;
    *block = nullptr;  // a resurrected userdata must not delete twice
  }
  return 0;
}

} // namespace

void TMessage::PushToLua(lua_State* L, TMessage* msg) {
  auto** block = static_cast<TMessage**>(lua_newuserdata(L, sizeof(TMessage*)));
  *block = msg;
  // With no registry entry this pushes nil, so the userdata gets no metatable and nothing deletes
  // msg on collection.
  lua_getfield(L, LUA_REGISTRYINDEX, kMetatable);
  lua_setmetatable(L, -2);
}

TMessage* TMessage::FromLua(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA) return nullptr;
  return *static_cast<TMessage**>(lua_touserdata(L, index));
}

void RegisterMessageMetatable(lua_State* L) {
  luaL_newmetatable(L, kMetatable);
  lua_pushcfunction(L, MessageIndex);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, MessageCollect);
  lua_setfield(L, -2, "__gc");
  lua_pop(L, 1);
}

TMessage* TLuaMessage::GetMessage() const {
  Push();
  // The pointer stays valid after the pop because the handle's registry entry still holds the
  // userdata.
  TMessage* msg = TMessage::FromLua(L, -1);
  lua_pop(L, 1);
  return msg;
}

TLuaMessageWrapper::TLuaMessageWrapper(lua_State* L) : mLuaMessage(L) {
  // A null message leaves the base defaults: type 0, empty name, null data.
  if (TMessage* msg = mLuaMessage.GetMessage()) {
    mType = msg->mType;
    mName = msg->mName;
    mData = msg->mData;
  }
}

} // namespace LS50

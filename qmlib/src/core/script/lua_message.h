#pragma once
// Messages on the Lua side. A message that a script posts travels through
// the queue as a TLuaMessageWrapper, which keeps the script's own userdata
// alive so that the same Lua object comes back to a script.
#include "core/script/lua_value.h"
#include "core/script/message.h"

namespace LS50 {

// A handle on a message userdata.
class TLuaMessage : public TLuaObjectWrapper {
public:
  explicit TLuaMessage(lua_State* L) : TLuaObjectWrapper(L) {}
  // The message its userdata holds; the stack is unchanged.
  TMessage* GetMessage() const;
};

class TLuaMessageWrapper : public TMessage {
public:
  // Takes the message userdata on top of L's stack (popping it) and copies
  // type, name and data from the message it holds.
  explicit TLuaMessageWrapper(lua_State* L);

  const char* GetClassName() const override { return "TLuaMessageWrapper"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TMessage::IsKindOf(id); }
  ~TLuaMessageWrapper() override = default;
  static void* ClassId() { return reinterpret_cast<void*>(&ClassId); }
  // Null when msg is no TLuaMessageWrapper.
  static TLuaMessageWrapper* FromMessage(TMessage* msg) {
    return msg && msg->IsKindOf(&ClassId) ? static_cast<TLuaMessageWrapper*>(msg) : nullptr;
  }

  TLuaMessage mLuaMessage;
};

// Makes the "qmMessageMetatable" registry entry of a state (__index gives
// type and name, __gc deletes the message). Window-script states call it.
void RegisterMessageMetatable(lua_State* L);

} // namespace LS50

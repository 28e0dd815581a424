#pragma once
// The message object that windows, engine code, game code and scripts
// exchange through the window manager's queue. Ownership: whoever made it
// until it is posted, then the queue until delivery; once pushed to Lua the
// Lua collector deletes it. The game derives its own message classes.
#include "core/base/class_id.h"
#include "core/base/str.h"

struct lua_State;

namespace LS50 {

class TLuaMessage;

class TMessage {
public:
  enum EType {
    kGeneric = 0,
    kCloseWindow = 1,
    kDefaultAction = 2,
    kButtonPress = 3,
    kPressAnyKey = 4,
    kQuitNow = 5,
    kModalClosed = 6,
    kTextEditChanged = 7,
    kCommandOnly = 8,
    kSliderValChanged = 9,
    kSliderMouseUp = 10,
    kSliderPageUp = 11,
    kSliderPageDown = 12,
    kLowMemoryWarning = 13,
    kUserMessageBase = 1000,  // first type free for the game's own messages
  };

  TMessage(int type = kGeneric, str name = str(), void* data = nullptr)
      : mType(type), mName(name), mData(data) {}

  virtual const char* GetClassName() const { return "TMessage"; }
  virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
  virtual bool IsType(TClassId id) const { return id == ClassId(); }
  virtual ~TMessage() = default;

  // A new message of type 0, empty name, no data; its address is the id.
  static void* Create();
  static TClassId ClassId() { return &Create; }

  // Pushes a userdata that owns msg from now on (its __gc deletes it).
  // The state must hold the "qmMessageMetatable" registry entry.
  static void PushToLua(lua_State* L, TMessage* msg);
  // The message held by the message userdata at index; null for nil or for
  // anything that is no userdata. Pass only message userdata or nil.
  static TMessage* FromLua(lua_State* L, int index);

  int mType;
  str mName;
  void* mData;  // for the receiver; never owned
};

} // namespace LS50

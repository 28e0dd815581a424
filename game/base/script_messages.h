#pragma once
// The game's messages on the window manager's queue: commands for the
// gameplay window or the main menu, requests to run script-manager scripts
// and Lua text for the script commander. Receivers recognise them with
// MessageCast. The queue owns a posted message and deletes it after
// delivery. Main thread only.

#include "core/script/message.h"
#include "core/base/str.h"

class TLuaTableWrapper;

// A command addressed by type ("MouseEvent"), target ("Scene", "Gui") and
// command ("MouseClick", "Quit", "ClearHand"), with three text parameters
// (param1 usually an object or zone name) and a number.
class TGamewindowMessage : public LS50::TMessage {
 public:
  QM_SELF_CLASS_ID
  const char* GetClassName() const override { return "TGamewindowMessage"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == &ClassId || id == LS50::TMessage::ClassId(); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }

  LS50::str mGameType;  // not mType: that name is the base's int type, which it would hide
  LS50::str mTarget;
  LS50::str mCommand;
  LS50::str mParam1, mParam2, mParam3;
  int mValue = 0;
};

// Runs the scripts registered under a name ("DefaultScript") or the scripts
// of one script object ("GenericScript").
class ScriptManagerMessage : public LS50::TMessage {
 public:
  QM_SELF_CLASS_ID
  const char* GetClassName() const override { return "ScriptManagerMessage"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == &ClassId || id == LS50::TMessage::ClassId(); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  // The parameters stay with the message until a receiver takes them.
  ~ScriptManagerMessage() override;
  // Hands the parameters over: the receiver's script manager deletes them
  // after the run.
  TLuaTableWrapper* TakeParameters();

  LS50::str mScriptName;
  LS50::str mKind;
  void* mScriptObject = nullptr;  // not owned
  TLuaTableWrapper* mParameters = nullptr;
};

// Lua statements to run for a named owner (empty: the commander itself).
class SuperCommanderScript : public LS50::TMessage {
 public:
  QM_SELF_CLASS_ID
  const char* GetClassName() const override { return "SuperCommanderScript"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == &ClassId || id == LS50::TMessage::ClassId(); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }

  LS50::str mOwner;
  LS50::str mScript;
};

// The message as that class, or null.
template <class T>
T* MessageCast(LS50::TMessage* message) {
  return (message && message->IsKindOf(T::ClassId)) ? static_cast<T*>(message) : nullptr;
}

// Each posts a new message to the platform window manager's queue (without
// one the message is dropped).
void PostGamewindowMessage(const LS50::str& type, const LS50::str& target, const LS50::str& command,
                           const LS50::str& param1, const LS50::str& param2, const LS50::str& param3, int value);
// Takes the parameters (may be null).
void PostDefaultScript(const LS50::str& scriptName, TLuaTableWrapper* parameters);
void PostGenericScript(void* scriptObject);
// Note the order: the Lua text first, the owner second.
void PostSuperCommanderScript(const LS50::str& script, const LS50::str& owner);

// Shows the string-table text of label as an overlay message for that many
// seconds (the scripts' "Overlay_Message").
void PostOverlayMessage(const LS50::str& label, double seconds);

// Runs Lua text at once in the window manager's main script; nothing without one.
void RunOnMainScript(const char* text);

/*
 * Builds the game's messages on the heap, fills their fields and passes them to the window
 * manager's queue through one shared helper, which also covers the case of no manager. A script's
 * parameter table travels inside its message and changes owner with it. RunOnMainScript alone goes
 * round the queue, so its text has run by the time it returns.
 */
#include "base/script_messages.h"

#include "base/lua_table_wrapper.h"
#include "core/script/window_script.h"
#include "ui/window_manager.h"

namespace {

// Ownership passes in here on both paths, so a caller must not touch the message afterwards.
void Post(LS50::TMessage* message) {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (!manager) {
    // Mends: a message posted after the window manager was gone leaked.
    delete message;
    return;
  }
  manager->PostMessage(message);
}

}  // namespace

// Mends: the parameters of a message no receiver took were leaked.
ScriptManagerMessage::~ScriptManagerMessage() { delete mParameters; }

// Clearing the field leaves the destructor a null to delete, so the table is not freed twice; a
// second call returns null.
TLuaTableWrapper* ScriptManagerMessage::TakeParameters() {
  TLuaTableWrapper* parameters = mParameters;
  mParameters = nullptr;
  return parameters;
}

void PostGamewindowMessage(const LS50::str& type, const LS50::str& target, const LS50::str& command,
                           const LS50::str& param1, const LS50::str& param2, const LS50::str& param3,
                           int value) {
  auto* message = new TGamewindowMessage;
  message->mGameType = type;
  message->mTarget = target;
  message->mCommand = command;
  message->mParam1 = param1;
  message->mParam2 = param2;
  message->mParam3 = param3;
  message->mValue = value;
  Post(message);
}

// The table belongs to the message from here on, and is deleted with it when there is no manager.
void PostDefaultScript(const LS50::str& scriptName, TLuaTableWrapper* parameters) {
  auto* message = new ScriptManagerMessage;
  message->mScriptName = scriptName;
  message->mKind = "DefaultScript";
  message->mParameters = parameters;
  Post(message);
}

// Only the bare pointer is queued, so the object has to outlive the wait for delivery.
void PostGenericScript(void* scriptObject) {
  auto* message = new ScriptManagerMessage;
  message->mKind = "GenericScript";
  message->mScriptObject = scriptObject;
  Post(message);
}

// Both arguments have the same type, so a swapped call still compiles and queues the owner's name
// as the Lua text.
void PostSuperCommanderScript(const LS50::str& script, const LS50::str& owner) {
  auto* message = new SuperCommanderScript;
  message->mOwner = owner;
  message->mScript = script;
  Post(message);
}

void RunOnMainScript(const char* text) {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr) script->DoLuaString(text);
}

void PostOverlayMessage(const LS50::str& label, double seconds) {
  auto* params = new TLuaTableWrapper;
  params->SetStr("text", label);
  params->SetReal("dur", seconds);
  PostDefaultScript("Overlay_Message", params);
}

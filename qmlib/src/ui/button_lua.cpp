// The script side of buttons: a command run through the main window script.
#include <lua.hpp>

#include "core/script/lua_bind.h"
#include "core/script/lua_value.h"
#include "core/script/message.h"
#include "core/script/window_script.h"
#include "ui/button.h"
#include "ui/window_manager.h"

namespace LS50 {

namespace {
int ReturnButtonName(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  return 1;
}
}  // namespace

TButton::LuaAction::~LuaAction() { delete mCommand; }

void TButton::LuaAction::Do(TButton* button) {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) return;
  TMessage* message = new TMessage(TMessage::kCommandOnly, str("LuaAction:") + button->GetName(), nullptr);
  if (TWindowScript* script = manager->GetScript()) {
    // GetButtonName() answers this button's name; the name travels as a Lua
    // value, never as script text: a name holding "]]" would run as code.
    lua_State* L = script->GetState();
    LPCD::Push(L, button->GetName());
    lua_pushcclosure(L, &ReturnButtonName, 1);
    lua_setglobal(L, "GetButtonName");
  }
  manager->OnScriptMessage(message, mCommand);
}

}  // namespace LS50

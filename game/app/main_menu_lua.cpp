// The main menu's Lua functions, in its scripts manager's own state; the
// menu's sound function also goes to the main window script.
#include <lua.hpp>

#include "app/main_menu.h"
#include "base/super_commander.h"
#include "core/script/lua_bind.h"
#include "core/script/script.h"
#include "core/script/window_script.h"
#include "media/sound_lua.h"
#include "media/sound_system.h"
#include "scene/scripts_manager.h"
#include "ui/window_manager.h"

namespace {

// Reaches the sound system that lives when the script calls: the binding
// outlives the menu.
void PlaySoundOnce(LS50::str id) { TSoundSystem::Instance()->PlaySoundOnce(id); }

}  // namespace

void TMainMenu::RegisterLuaFunctions() {
  LS50::TScript* script = mScriptsManager ? mScriptsManager->GetScript() : nullptr;
  lua_State* L = script ? script->GetState() : nullptr;
  if (!L) return;
  RegisterSoundLuaFunctions(L, TSoundLuaHost::kMainMenu);
  LPCD::Register(L, "SetClickZone", this, &TMainMenu::SetClickZone);
  LPCD::Register(L, "RunScript", this, &TMainMenu::RunScript);
  RegisterCleanScripts(script);
  LPCD::Register(L, "SetGlobalState", this, &TMainMenu::SetGlobalState);
  LPCD::Register(L, "GetGlobalState", this, &TMainMenu::GetGlobalStateForScript);
  LPCD::Register(L, "FlushGlobalState", this, &TMainMenu::FlushGlobalState);
  LPCD::Register(L, "FlushGlobalStates", this, &TMainMenu::FlushGlobalStates);
  LPCD::Register(L, "RunScript_Over", this, &TMainMenu::RunScript_Over);
  LPCD::Register(L, "IsGameFinishedBefore", this, &TMainMenu::IsGameFinishedBefore);
  LPCD::Register(L, "IsWinScreenNotViewed", this, &TMainMenu::IsWinScreenNotViewed);
  LPCD::Register(L, "IsWinScreenNotViewed2", this, &TMainMenu::IsWinScreenNotViewed2);
  LPCD::Register(L, "CurrentUserHasSave", this, &TMainMenu::CurrentUserHasSave);
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TWindowScript* main = manager ? manager->GetScript() : nullptr)
    LPCD::Register(main->GetState(), "MainMenu_PlaySound", &PlaySoundOnce);
}

// The script commander's Lua function, for the states that remove pieces.
#include "base/super_commander.h"
#include "core/script/lua_bind.h"
#include "core/script/script.h"

void RegisterCleanScripts(LS50::TScript* script) {
  if (!script) return;
  LPCD::Register(script->GetState(), "CleanScripts", SuperCommander::Instance(), &SuperCommander::RemoveOwner);
}

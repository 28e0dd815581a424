// The item-in-hand functions that scripts of the gameplay window call on
// the cursor.
#include "widgets/overlay_cursor.h"
#include "core/script/lua_bind.h"
#include "core/script/script.h"

void RegisterCursorFunctions(LS50::TScript* script) {
  if (!script) return;
  lua_State* L = script->GetState();
  // Instance creates the cursor if there is none yet, so registering is enough to bring it into
  // being. The functions are bound to this one object, so scripts must not call them after
  // Destroy.
  OverlayCursor* cursor = OverlayCursor::Instance();
  LPCD::Register(L, "ClearHand", cursor, &OverlayCursor::ClearHand);
  LPCD::Register(L, "MoveItemToInventory", cursor, &OverlayCursor::MoveItemToInventory);
  LPCD::Register(L, "IsItemInHand", cursor, &OverlayCursor::IsItemInHand);
  LPCD::Register(L, "CheckItemInHand", cursor, &OverlayCursor::CheckItemInHand);
  LPCD::Register(L, "GetItemInHand", cursor, &OverlayCursor::GetItemInHand);
}

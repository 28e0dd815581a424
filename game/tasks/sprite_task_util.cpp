#include "tasks/sprite_task_util.h"

#include "play/lua_table_wrapper.h"

namespace TaskUtil {

LS50::TVec2 ReadPoint(const TLuaTableWrapper* params, const LS50::str& key, const LS50::TVec2& def) {
  const TLuaTableWrapper* point = params ? params->FindChild(key) : nullptr;
  if (!point) return def;
  return LS50::TVec2(point->GetReal("1", def.x), point->GetReal("2", def.y));
}

void WritePoint(TLuaTableWrapper* params, const LS50::str& key, const LS50::TVec2& point) {
  auto* child = new TLuaTableWrapper;
  child->SetReal("1", point.x);
  child->SetReal("2", point.y);
  params->SetChild(key, child);
}

}  // namespace TaskUtil

// The Lua globals of an effect sprite's particle state: "gParent" (the
// sprite, a light user value) and "CreateFx" {x, y, layer, spec}, which
// hangs a child effect under gParent.
#include <lua.hpp>

#include "app/fx_sprite.h"
#include "core/script/script.h"

namespace {

double NumberField(lua_State* L, int table, const char* key, double fallback) {
  lua_getfield(L, table, key);
  const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : fallback;
  lua_pop(L, 1);
  return value;
}

int CreateFx(lua_State* L) {
  const int top = lua_gettop(L);
  if (!lua_istable(L, 1)) return 0;
  const float x = static_cast<float>(NumberField(L, 1, "x", 0));
  const float y = static_cast<float>(NumberField(L, 1, "y", 0));
  const int layer = static_cast<int>(NumberField(L, 1, "layer", 0));
  lua_getfield(L, 1, "spec");
  const LS50::str spec(lua_isstring(L, -1) ? lua_tostring(L, -1) : "");
  lua_getglobal(L, "gParent");
  TFxSprite* parent = static_cast<TFxSprite*>(lua_touserdata(L, -1));
  lua_settop(L, top);
  TFxSpritePtr child = TFxSprite::Create(layer, spec, nullptr);
  child->mSpec.matrix.row[2] = LS50::TVec3(x, y, 0);
  if (parent) parent->AddChild(child, false);
  return 0;
}

}  // namespace

void TFxSprite::BindLua() {
  lua_State* L = mSystem.GetScript() ? mSystem.GetScript()->GetState() : nullptr;
  if (!L) return;
  lua_pushcfunction(L, &CreateFx);
  lua_setglobal(L, "CreateFx");
  lua_pushlightuserdata(L, static_cast<TFxSprite*>(this));
  lua_setglobal(L, "gParent");
}

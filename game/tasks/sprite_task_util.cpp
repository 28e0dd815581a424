/*
 * Reads and writes point parameters and edits a sprite's draw spec in place for the sprite tasks.
 * A sprite's position is the third row of its draw matrix, so code that rebuilds the matrix has to
 * put that row back. RecentreFull, RecentrePlain and RecentreZero differ just in the flags they
 * hand to Recentre, while the other two recentring functions do their own shorter work.
 */
#include "tasks/sprite_task_util.h"

#include "core/base/matrix.h"
#include "base/lua_table_wrapper.h"

namespace TaskUtil {

LS50::TVec2 ReadPoint(TLuaTableWrapper* params, const LS50::str& key, const LS50::TVec2& def) {
  if (!params) return def;
  const TLuaTableWrapper* point = params->GetChild(key);
  // Each axis falls back by itself: with a default of (5, 9) and a table that holds just "1" = 3,
  // the result is (3, 9).
  return LS50::TVec2(point->GetReal("1", def.x), point->GetReal("2", def.y));
}

void WritePoint(TLuaTableWrapper* params, const LS50::str& key, const LS50::TVec2& point) {
  auto* child = new TLuaTableWrapper;
  child->SetReal("1", point.x);
  child->SetReal("2", point.y);
  params->SetChild(key, child);
}

}  // namespace TaskUtil

namespace TaskUtil {

void RebuildScale(LS50::TSprite& sprite, float s, bool keepColour) {
  const LS50::TDrawSpec old = sprite.mSpec;
  LS50::TDrawSpec spec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0);
  spec.matrix.Scale(s);
  spec.flags = old.flags;
  spec.centre = old.centre;
  spec.blendMode = old.blendMode;
  // Copied after the scaling, so that s changes the size of the sprite and not its place.
  spec.matrix.row[2] = old.matrix.row[2];
  if (keepColour)
    spec.color = old.color;
  else
    spec.alpha = old.alpha;
  sprite.mSpec = spec;
}

namespace {
// Child "1" wins over the named child, which wins over the default.
float PairValue(const TLuaTableWrapper* pair, const char* index, const char* name, float def) {
  return pair->GetReal(index, pair->GetReal(name, def));
}
}  // namespace

namespace {
// The "center" parameter, x|1 and y|2 (or "1", "2" only when indexed).
LS50::TVec2 ReadCentre(TLuaTableWrapper* params, bool indexed, const LS50::TVec2& def) {
  const TLuaTableWrapper* c = params->GetChild("center");
  return indexed ? ReadPoint(params, "center", def)
                 : LS50::TVec2(PairValue(c, "1", "x", def.x), PairValue(c, "2", "y", def.y));
}

void Recentre(LS50::TSprite& sprite, TLuaTableWrapper* params, bool indexed, bool withAbsolute,
              bool zeroDefault = false) {
  const LS50::TVec2 oldCentre = sprite.mSpec.centre;
  LS50::TVec2 centre = ReadCentre(params, indexed, zeroDefault ? LS50::TVec2() : oldCentre);
  LS50::TVec2 base = ReadPoint(params, "cur_pos", GetPosition(sprite));
  LS50::TVec2 absolute = withAbsolute ? ReadPoint(params, "center_abs", LS50::TVec2()) : LS50::TVec2();
  // An absolute point with a zero on either axis counts as not given. With base (100, 50), old
  // centre (10, 10) and "center_abs" (130, 90), the centre becomes (30, 40) and the position (120,
  // 80).
  if (absolute.x != 0 && absolute.y != 0) centre = absolute - base;
  SetPosition(sprite, base - oldCentre + centre);
  sprite.mSpec.centre = centre;
}

}  // namespace

void RecentreFull(LS50::TSprite& sprite, TLuaTableWrapper* params, bool indexed) {
  Recentre(sprite, params, indexed, true);
}

void RecentrePlain(LS50::TSprite& sprite, TLuaTableWrapper* params) { Recentre(sprite, params, false, false); }

void RecentreZero(LS50::TSprite& sprite, TLuaTableWrapper* params) {
  Recentre(sprite, params, false, false, true);
}

void RecentreCentreOnly(LS50::TSprite& sprite, TLuaTableWrapper* params) {
  sprite.mSpec.centre = ReadCentre(params, false, sprite.mSpec.centre);
}

void RecentreIndexed(LS50::TSprite& sprite, TLuaTableWrapper* params) {
  const LS50::TVec2 oldCentre = sprite.mSpec.centre;
  LS50::TVec2 centre = ReadPoint(params, "center", oldCentre);
  SetPosition(sprite, GetPosition(sprite) - oldCentre + centre);
  sprite.mSpec.centre = centre;
  sprite.mSpec.flags = 8;
}

void SetPose(LS50::TSprite& sprite, float angle, float scale, const LS50::TVec3& position) {
  LS50::TMat3 m;
  m.Rotate(angle);
  m.Scale(scale);
  // Set after the rotation and scale so that neither alters it. The third component is taken as
  // given, where SetPosition would write 1.
  m.row[2] = position;
  sprite.mSpec.matrix = m;
}

}  // namespace TaskUtil

#pragma once
// Small helpers the sprite tasks share: the sprite's position and scale in
// its draw matrix, point parameters and frame steps.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/sprite.h"

class TLuaTableWrapper;

namespace TaskUtil {

inline LS50::TVec2 GetPosition(const LS50::TSprite& sprite) {
  return LS50::TVec2(sprite.mSpec.matrix(2, 0), sprite.mSpec.matrix(2, 1));
}
// Writes the translation row as (x, y, 1).
inline void SetPosition(LS50::TSprite& sprite, const LS50::TVec2& position) {
  sprite.mSpec.matrix(2, 0) = position.x;
  sprite.mSpec.matrix(2, 1) = position.y;
  sprite.mSpec.matrix(2, 2) = 1;
}
// The two diagonal entries; the others keep what they hold.
inline void SetScale(LS50::TSprite& sprite, float sx, float sy) {
  sprite.mSpec.matrix(0, 0) = sx;
  sprite.mSpec.matrix(1, 1) = sy;
}

// A point parameter: a sub-table with "1" and "2". Reading an absent one
// leaves an empty entry of that name (which a save writes nothing for).
LS50::TVec2 ReadPoint(TLuaTableWrapper* params, const LS50::str& key, const LS50::TVec2& def);
void WritePoint(TLuaTableWrapper* params, const LS50::str& key, const LS50::TVec2& point);

// Seconds between two clock readings (unsigned difference).
inline float StepSeconds(unsigned now, unsigned previous) {
  return static_cast<float>(now - previous) / 1000.0f;
}

}  // namespace TaskUtil

namespace TaskUtil {

// Replaces the draw spec by a pure uniform scale s, keeping the
// flags, centre, blend mode, position row and (keepColour false) the alpha,
// or (keepColour true) the colour with alpha 1. Any rotation, shear and
// unequal scale is dropped.
void RebuildScale(LS50::TSprite& sprite, float s, bool keepColour);

// Moves the sprite's centre to the "center" parameter (x|1, y|2; the
// sprite's centre by default) and shifts the base position "cur_pos" (the
// sprite's position by default) by the same amount, so that an image drawn
// from its centre stays in place; "center_abs" (both non-zero) gives the
// centre in the parent's pixels instead. Indexed: "center" has only "1", "2".
void RecentreFull(LS50::TSprite& sprite, TLuaTableWrapper* params, bool indexed = false);
// The same without "center_abs".
void RecentrePlain(LS50::TSprite& sprite, TLuaTableWrapper* params);
// The plain form with (0, 0) as the default centre.
void RecentreZero(LS50::TSprite& sprite, TLuaTableWrapper* params);
// Only the centre moves ("center" x|1, y|2); the position stays.
void RecentreCentreOnly(LS50::TSprite& sprite, TLuaTableWrapper* params);
// "center" "1", "2" about the sprite's own position; the flags word becomes 8.
void RecentreIndexed(LS50::TSprite& sprite, TLuaTableWrapper* params);

// The draw matrix becomes a rotation by angle (radians), then the uniform
// scale, at the position; the rest of the draw spec stays.
void SetPose(LS50::TSprite& sprite, float angle, float scale, const LS50::TVec3& position);

}  // namespace TaskUtil

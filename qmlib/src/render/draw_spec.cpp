/*
 * Builds a placement from position and scale, and folds a parent's into a copy of the child's.
 */
#include "render/draw_spec.h"

namespace LS50 {

TDrawSpec::TDrawSpec(const TVec2& position, float alpha_, float scale, int flags_)
    : color(1, 1, 1, 1), alpha(alpha_), sourceRect{0, 0, 0, 0}, flags(flags_), blendMode(-1) {
  if (!(scale == 1.0f)) matrix.Scale(scale);
  // Written after scaling, so the position itself stays unscaled.
  matrix.row[2] = TVec3(position.x, position.y, 1.0f);
}

TDrawSpec TDrawSpec::GetRelative(const TDrawSpec& parent) const {
  TDrawSpec result(*this);
  result.matrix = matrix * parent.matrix;
  result.alpha = alpha * parent.alpha;
  // Two mirrors cancel: 0x1 ^ 0x1 is 0.
  result.flags = flags ^ (parent.flags & (kMirrorX | kMirrorY));
  if (result.blendMode == -1) result.blendMode = parent.blendMode;
  return result;
}

}  // namespace LS50

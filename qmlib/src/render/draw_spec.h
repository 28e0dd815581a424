#pragma once

#include "core/base/colour.h"
#include "core/base/matrix.h"
#include "core/base/vec.h"

namespace LS50 {

// Where and how one texture or sprite is drawn. Plain values, copied freely.
class TDrawSpec {
 public:
  enum EFlags {
    kMirrorX = 0x1,
    kMirrorY = 0x2,
    kUseSourceRect = 0x4,
    kUseCentre = 0x8,
    kMirrorInPlace = 0x10,
    kSourceRotated = 0x20,
  };

  // Scaled about its anchor (s on the diagonal), placed at position.
  TDrawSpec(const TVec2& position, float alpha, float scale, int flags);

  // The child's draw spec (this) combined with its parent's: matrix
  // product (child first), alpha product, mirror bits toggled, blend mode
  // inherited when -1.
  TDrawSpec GetRelative(const TDrawSpec& parent) const;

  TMat3 matrix;
  TVec2 centre;
  TColor color;
  float alpha;
  int sourceRect[4];
  int flags;
  int blendMode;
};

}  // namespace LS50

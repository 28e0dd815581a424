#pragma once

#include <cstdint>

#include "core/base/vec.h"

namespace LS50 {

// The part of a picture that shows: a convex quadrilateral, in texels (x
// right, y down), that holds every texel whose alpha is not zero together
// with the texels a filtered sample reads around it. Drawn instead of the
// whole picture where alpha blending leaves a clear texel's pixel as it
// was, it fills fewer pixels and damages fewer when it moves: a searchlight's
// cone in its wide picture.
struct TVisibleOutline {
  bool trims = false;  // found, and smaller enough than the picture
  TVec2 corner[4];     // fan order: top left, top right, bottom right, bottom left
};

// Two sides lie along the picture's rows or columns (whichever gives the
// smaller outline), the other two are straight lines. Trims only when the
// outline saves at least a quarter of the picture.
TVisibleOutline FindVisibleOutline(const uint32_t* pixels, int width, int height);

}  // namespace LS50

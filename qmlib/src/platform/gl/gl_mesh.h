#pragma once

#include <cstdint>

#include "core/base/colour.h"
#include "core/base/matrix.h"
#include "core/base/rect.h"
#include "core/base/vec.h"

namespace LS50 {

// Draws the bound client arrays: from the 16-bit indices when given, else
// count vertices from vertex 0. With rampShading the ramp ("toon") shader and
// its 1D ramp texture on unit 1 colour the geometry.
void DrawMesh(unsigned int primitive, const void* vertices, int vertexCount, bool rampShading,
              const uint16_t* indices, int indexCount);
// Outline pass: back faces as thick lines over the mesh (TVert layout).
void DrawOutline(unsigned int primitive, const void* vertices, int vertexCount, const TColor& color, float width,
                 const uint16_t* indices, int indexCount);

}  // namespace LS50

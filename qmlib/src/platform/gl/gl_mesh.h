#pragma once

#include <cstdint>

#include "core/base/colour.h"
#include "core/base/matrix.h"
#include "core/base/rect.h"
#include "core/base/vec.h"

namespace LS50 {

class TTexture;

// Draws the bound client arrays: from the 16-bit indices when given, else
// count vertices from vertex 0. With a secondary texture (the renderer hands
// one only while ramp shading is on) the ramp ("toon") shader and its 1D ramp
// texture on unit 1 colour the geometry; null draws plainly.
void DrawMesh(unsigned int primitive, const void* vertices, int vertexCount, const TTexture* secondaryTexture,
              const uint16_t* indices, int indexCount);
// Outline pass: back faces as thick lines over the mesh (TVert layout).
void DrawOutline(unsigned int primitive, const void* vertices, int vertexCount, const TColor& color, float width,
                 const uint16_t* indices, int indexCount);

}  // namespace LS50

#pragma once

#include <cstdint>

#include "core/base/matrix.h"
#include "render/render_types.h"

namespace LS50 {

// Where a 2D draw's vertices land on its target, in pixels: an affine map
// of the vertex position (the projection divides by a constant w).
struct TPixelMapping {
  float x[4] = {1, 0, 0, 0};  // pixel x = x[0] vx + x[1] vy + x[2] vz + x[3]
  float y[4] = {0, 1, 0, 0};

  // From a row-vector matrix (world * view * projection) and the size in
  // pixels of the viewport it projects into. False for a perspective
  // projection, where no such map exists.
  static bool FromMatrix(const TMat4& m, int viewportWidth, int viewportHeight, TPixelMapping* out);
};

// A triangle list of lit vertices, each triangle sampling the texture of
// its first corner's unit.
struct TTexelGridBatch {
  const TLitVert* vertices = nullptr;
  int vertexCount = 0;
  const uint16_t* indices = nullptr;  // null: the vertices in order
  int indexCount = 0;
  const uint8_t* units = nullptr;  // each vertex's unit; null: all unit 0
  const int (*sizes)[2] = nullptr;  // each unit's storage in texels
};

// Finds the texture units whose every triangle lays its texture on the pixel
// grid one texel to a pixel: unscaled, unrotated (mirroring allowed), texel
// edges on pixel edges. Each pixel centre there samples a texel centre,
// where linear filtering reads that texel alone, so nearest sampling draws
// the same picture for less work. Returns bit u set for such a unit u of
// the first unitCount (and for one no triangle samples).
uint32_t UnitsOnTexelGrid(const TTexelGridBatch& batch, int unitCount, const TPixelMapping& mapping);

}  // namespace LS50

#include "render/texel_grid.h"

#include <cmath>

namespace LS50 {

namespace {

// Far under the 1/256 of a texel that a filter weight resolves.
constexpr float kGridTolerance = 1.0f / 512.0f;

bool OnTolerance(float a, float b) { return std::fabs(a - b) <= kGridTolerance; }
// Rounded by conversion, which costs no call into the maths library.
bool IsWhole(float v) {
  if (!(std::fabs(v) < 1e6f)) return false;
  return OnTolerance(v, static_cast<float>(static_cast<int>(v < 0 ? v - 0.5f : v + 0.5f)));
}

// Whether a texel coordinate is the pixel coordinate, or its mirror, plus
// one whole number at all three corners: d holds t - p (or t + p) of each.
bool OneWholeOffset(float d0, float d1, float d2) {
  return IsWhole(d0) && OnTolerance(d0, d1) && OnTolerance(d0, d2);
}

// Whether the triangle's texel coordinates are t = (sx px + cx, sy py + cy)
// with sx, sy = +-1 and cx, cy whole; a = (px, py, tx, ty) of each corner.
// (Equal offsets at three corners make the whole affine map so.)
bool TriangleOnGrid(const float* a, const float* b, const float* c) {
  const bool x = OneWholeOffset(a[2] - a[0], b[2] - b[0], c[2] - c[0]) ||
                 OneWholeOffset(a[2] + a[0], b[2] + b[0], c[2] + c[0]);
  const bool y = OneWholeOffset(a[3] - a[1], b[3] - b[1], c[3] - c[1]) ||
                 OneWholeOffset(a[3] + a[1], b[3] + b[1], c[3] + c[1]);
  if (x && y) return true;
  // One of no area covers no pixel.
  return (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]) == 0;
}

}  // namespace

bool TPixelMapping::FromMatrix(const TMat4& m, int viewportWidth, int viewportHeight, TPixelMapping* out) {
  const float w = m(3, 3);
  if (m(0, 3) != 0 || m(1, 3) != 0 || m(2, 3) != 0 || w == 0) return false;
  // Window x = (clip x / w + 1) * width / 2, and likewise y (a flip of y
  // moves no pixel off the grid).
  const float hx = static_cast<float>(viewportWidth) / (2 * w), hy = static_cast<float>(viewportHeight) / (2 * w);
  for (int i = 0; i < 4; ++i) {
    out->x[i] = m(i, 0) * hx;
    out->y[i] = m(i, 1) * hy;
  }
  out->x[3] += static_cast<float>(viewportWidth) / 2;
  out->y[3] += static_cast<float>(viewportHeight) / 2;
  return true;
}

uint32_t UnitsOnTexelGrid(const TTexelGridBatch& batch, int unitCount, const TPixelMapping& mapping) {
  uint32_t onGrid = unitCount >= 32 ? ~0u : (1u << unitCount) - 1;
  const float* mx = mapping.x;
  const float* my = mapping.y;
  // A corner as pixel and texel coordinates.
  const auto place = [&](int i, float* out) {
    const TLitVert& v = batch.vertices[i];
    const int* size = batch.sizes[batch.units ? batch.units[i] : 0];
    out[0] = mx[0] * v.position.x + mx[1] * v.position.y + mx[2] * v.position.z + mx[3];
    out[1] = my[0] * v.position.x + my[1] * v.position.y + my[2] * v.position.z + my[3];
    out[2] = v.uv.x * static_cast<float>(size[0]);
    out[3] = v.uv.y * static_cast<float>(size[1]);
  };
  const int corners = batch.indices ? batch.indexCount : batch.vertexCount;
  // Stops at the first triangle off the grid of each unit, so a batch of
  // turned or scaled sprites costs a triangle or two.
  for (int i = 0; i + 2 < corners && onGrid != 0; i += 3) {
    int k[3] = {i, i + 1, i + 2};
    if (batch.indices)
      for (int& j : k) j = batch.indices[j];
    if (k[0] >= batch.vertexCount || k[1] >= batch.vertexCount || k[2] >= batch.vertexCount) return 0;
    const uint32_t bit = 1u << (batch.units ? batch.units[k[0]] : 0);
    if ((onGrid & bit) == 0) continue;
    float a[4], b[4], c[4];
    place(k[0], a);
    place(k[1], b);
    place(k[2], c);
    if (!TriangleOnGrid(a, b, c)) onGrid &= ~bit;
  }
  return onGrid;
}

}  // namespace LS50

// Which draws lay their texels one to a pixel on the pixel grid, where
// nearest sampling draws what linear filtering would.
#include <gtest/gtest.h>

#include <utility>

#include "render/texel_grid.h"

namespace LS50 {
namespace {

// The renderer's 2D projection over a 1024 x 768 viewport.
TPixelMapping Screen(int viewportWidth = 1024, int viewportHeight = 768) {
  TMat4 ortho;
  ortho.SetOrtho(0, 1024, 768, 0, -1, 1);
  TPixelMapping mapping;
  EXPECT_TRUE(TPixelMapping::FromMatrix(ortho, viewportWidth, viewportHeight, &mapping));
  return mapping;
}

// A fan quad from (l, t) to (r, b) showing texels (u0, v0) to (u1, v1) of
// a 64 x 32 texture.
void Quad(TLitVert* out, float l, float t, float r, float b, float u0, float v0, float u1, float v1) {
  const float xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    out[i].position = TVec3(xs[i], ys[i], 0.5f);
    out[i].uv = TVec2(us[i] / 64, vs[i] / 32);
  }
}

const uint16_t kQuadIndices[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
const int kSizes[2][2] = {{64, 32}, {64, 32}};

uint32_t OnGrid(const TLitVert* corners, int quads, const uint8_t* units = nullptr,
                const TPixelMapping& mapping = Screen()) {
  TTexelGridBatch batch;
  batch.vertices = corners;
  batch.vertexCount = 4 * quads;
  batch.indices = kQuadIndices;
  batch.indexCount = 6 * quads;
  batch.units = units;
  batch.sizes = kSizes;
  return UnitsOnTexelGrid(batch, 2, mapping);
}

struct TGridCase {
  const char* what;
  float l, t, r, b, u0, v0, u1, v1;
  bool onGrid;
};

TEST(TexelGrid, OnlyUnscaledUnturnedDrawsWithTexelCentresOnPixelCentresAreOnTheGrid) {
  const TGridCase cases[] = {
      {"one to one", 10, 20, 42, 36, 0, 0, 32, 16, true},
      {"a part of the texture", 100, 7, 110, 19, 40, 3, 50, 15, true},
      {"mirrored across", 42, 20, 10, 36, 0, 0, 32, 16, true},
      {"upside down", 10, 36, 42, 20, 0, 0, 32, 16, true},
      {"half a pixel off, half a texel with it", 10.5f, 20, 42.5f, 36, 0.5f, 0, 32.5f, 16, true},
      {"half a pixel off", 10.5f, 20, 42.5f, 36, 0, 0, 32, 16, false},
      {"half a texel off", 10, 20, 42, 36, 0, 0.5f, 32, 16.5f, false},
      {"a hair off, under a filter step", 10.001f, 20, 42.001f, 36, 0, 0, 32, 16, true},
      {"a sixteenth of a pixel off", 10.0625f, 20, 42.0625f, 36, 0, 0, 32, 16, false},
      {"enlarged", 10, 20, 74, 52, 0, 0, 32, 16, false},
      {"one pixel wider", 10, 20, 43, 36, 0, 0, 32, 16, false},
      {"squeezed down", 10, 20, 26, 36, 0, 0, 32, 16, false},
      {"no area", 10, 20, 10, 36, 0, 0, 32, 16, true},
  };
  for (const TGridCase& c : cases) {
    SCOPED_TRACE(c.what);
    TLitVert quad[4];
    Quad(quad, c.l, c.t, c.r, c.b, c.u0, c.v0, c.u1, c.v1);
    EXPECT_EQ(OnGrid(quad, 1) & 1, c.onGrid ? 1u : 0u);
  }
  // Turned a quarter: texel x follows pixel y.
  TLitVert turned[4];
  Quad(turned, 10, 20, 42, 52, 0, 0, 32, 32);
  std::swap(turned[1].uv, turned[3].uv);
  EXPECT_EQ(OnGrid(turned, 1) & 1, 0u);
  // A corner pulled out of the parallelogram skews the second triangle.
  TLitVert skewed[4];
  Quad(skewed, 10, 20, 42, 36, 0, 0, 32, 16);
  skewed[2].position.x += 3;
  EXPECT_EQ(OnGrid(skewed, 1) & 1, 0u);
}

TEST(TexelGrid, EachUnitIsJudgedByItsOwnTrianglesAndTheViewportScaleCounts) {
  TLitVert quads[8];
  Quad(quads, 10, 20, 42, 36, 0, 0, 32, 16);      // on the grid
  Quad(quads + 4, 50, 20, 114, 52, 0, 0, 32, 16);  // enlarged
  const uint8_t twoUnits[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  EXPECT_EQ(OnGrid(quads, 2, twoUnits), 1u);
  const uint8_t oneUnit[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(OnGrid(quads, 2, oneUnit), 1u) << "unit 0 has no triangle: nothing to filter";
  EXPECT_EQ(OnGrid(quads, 1), 3u);
  EXPECT_EQ(OnGrid(quads, 2), 2u) << "one enlarged quad takes the whole unit off";
  // The same picture shown on a window twice the size: enlarged there.
  EXPECT_EQ(OnGrid(quads, 1, nullptr, Screen(2048, 1536)) & 1, 0u);
  // Through a translation of whole pixels it stays; a perspective
  // projection has no pixel grid to speak of.
  TMat4 moved;
  moved.SetOrtho(-3, 1021, 771, 3, -1, 1);
  TPixelMapping mapping;
  ASSERT_TRUE(TPixelMapping::FromMatrix(moved, 1024, 768, &mapping));
  EXPECT_EQ(OnGrid(quads, 1, nullptr, mapping) & 1, 1u);
  TMat4 perspective;
  perspective(2, 3) = 1;
  perspective(3, 3) = 0;
  EXPECT_FALSE(TPixelMapping::FromMatrix(perspective, 1024, 768, &mapping));
}

}  // namespace
}  // namespace LS50

// Silhouette edges of the inking effect (no renderer: the eye at the
// origin, identity projection).
#include <gtest/gtest.h>

#include <vector>

#include "model3d/silhouette.h"

namespace LS50 {
namespace {

// A vertex at p whose normal points towards the eye (facing -1) or away
// from it (+1).
TVert Facing(const TVec3& p, float facing) {
  TVert v;
  v.position = p;
  TVec3 n = p;
  n.Normalize();
  v.normal = n * facing;
  return v;
}

// Triangles whose corners face -1, +1, +1: one segment each.
std::vector<TVert> Crossing(int triangles) {
  std::vector<TVert> out;
  for (int t = 0; t < triangles; ++t) {
    out.push_back(Facing(TVec3(0, 0, -2), -1));
    out.push_back(Facing(TVec3(1, 0, -2), 1));
    out.push_back(Facing(TVec3(0, 1, -2), 1));
  }
  return out;
}

TEST(Silhouettes, SegmentsOnlyWhereTheFacingChangesAndTheBufferGrows) {
  int count = -1;
  TSilhouette silhouette(2.0f, TColor(1, 0, 0, 1));
  EXPECT_EQ(silhouette.Build(nullptr, 0, nullptr, 0, count), nullptr);
  EXPECT_EQ(count, 0);

  // All corners facing the eye: nothing.
  std::vector<TVert> front = {Facing(TVec3(0, 0, -2), -1), Facing(TVec3(1, 0, -2), -1), Facing(TVec3(0, 1, -2), -1)};
  silhouette.Build(front.data(), 3, nullptr, 0, count);
  EXPECT_EQ(count, 0);

  struct Case {
    int triangles;
    int capacity;
  };
  // Created with 50 entries; grown to half again of what a segment needs
  // once that reaches the size.
  const Case cases[] = {{1, 50}, {8, 50}, {9, 81}, {13, 81}, {14, 126}};
  for (const Case& c : cases) {
    std::vector<TVert> mesh = Crossing(c.triangles);
    TLitVert* out = silhouette.Build(mesh.data(), static_cast<int>(mesh.size()), nullptr, 0, count);
    ASSERT_TRUE(out);
    EXPECT_EQ(count, 6 * c.triangles);
    EXPECT_EQ(TSilhouette::GetOutputCapacity(), c.capacity) << c.triangles;
    EXPECT_EQ(out[count - 1].color.value, TColor32(TColor(1, 0, 0, 1)).value);
  }

  // Through an index list, another colour over the same entries; indices
  // past the vertices are passed over.
  std::vector<TVert> mesh = Crossing(1);
  const uint16_t indices[] = {0, 1, 2, 0, 1, 9};
  TSilhouette blue(1.0f, TColor(0, 0, 1, 1));
  TLitVert* out = blue.Build(mesh.data(), 3, indices, 6, count);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(out[0].color.value, TColor32(TColor(0, 0, 1, 1)).value);

  // The engine's shutdown frees the shared buffers; the next build makes
  // them again.
  TSilhouette::FreeScratchBuffers();
  EXPECT_EQ(TSilhouette::GetOutputCapacity(), 0);
  ASSERT_TRUE(blue.Build(mesh.data(), 3, indices, 6, count));
  EXPECT_EQ(TSilhouette::GetOutputCapacity(), 50);
}

}  // namespace
}  // namespace LS50

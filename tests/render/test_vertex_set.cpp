/*
 * Checks vertex sets, quad filling and draw specs on small local arrays. A vertex set describes
 * vertices the caller owns, so its copies share or replace the buffer while count and identity
 * stay their own. FillQuad turns four corners, two texture corners, an alpha and a colour into
 * four lit vertices; its placed form also applies a matrix and an offset. GetRelative combines a
 * child's draw spec with its parent's.
 */
#include <gtest/gtest.h>

#include "render/draw_spec.h"
#include "render/vertex_set.h"

namespace LS50 {
namespace {

TEST(VertexSet, CopyWithOtherBufferKeepsKindAndCountIndependently) {
  TLitVert a[3], b[3];
  TVertexSet first(a, 3);
  TVertexSet copy(first, b);
  EXPECT_EQ(copy.GetKind(), kLitVertKind);
  EXPECT_EQ(copy.GetCount(), 3);
  EXPECT_EQ(copy.GetVertices(), static_cast<void*>(b));
  // The count belongs to each set, so shrinking a copy must leave the first at 3.
  copy.SetCount(1);
  EXPECT_EQ(first.GetCount(), 3);
  TVertexSet plain(first);
  plain.SetCount(0);
  EXPECT_EQ(first.GetCount(), 3);
}

// An identity names bytes: it goes with a copy of the set over the same
// vertices, not with one over other vertices.
TEST(VertexSet, AnIdentityStaysWithTheVerticesItNames) {
  TScreenVert a[2], b[2];
  TVertexSet set(a, 2);
  // Zero means that no identity has been given.
  EXPECT_EQ(0u, set.GetIdentity());
  set.SetIdentity(42);
  EXPECT_EQ(42u, TVertexSet(set).GetIdentity());
  EXPECT_EQ(0u, TVertexSet(set, b).GetIdentity());
  TVertexSet moved(set);
  // Pointing a set at other vertices drops its identity; the set it was copied from still names
  // the old bytes and keeps 42.
  moved.SetVertices(b);
  EXPECT_EQ(0u, moved.GetIdentity());
  EXPECT_EQ(42u, set.GetIdentity());
}

// Kinds are compared as plain numbers, so renumbering them fails here.
TEST(VertexSet, EachVertexTypeFixesItsKind) {
  TVert v[1];
  TMeshVert m[1];
  TScreenVert s[1];
  EXPECT_EQ(TVertexSet(v, 1).GetKind(), 0);
  EXPECT_EQ(TVertexSet(m, 1).GetKind(), 1);
  EXPECT_EQ(TVertexSet(s, 1).GetKind(), 3);
}

struct TAlphaCase {
  float alpha;
  unsigned byte;
};

class FillQuadAlpha : public ::testing::TestWithParam<TAlphaCase> {};

// 0.5 x 255 = 127.5 becomes 127, not 128. Values outside 0..1 stop at 0 or 255 instead of wrapping
// in the byte.
TEST_P(FillQuadAlpha, AlphaByteIsTruncatedAndClamped) {
  TLitVert out[4];
  const TVec2 corners[4] = {TVec2(0, 0), TVec2(1, 0), TVec2(1, 1), TVec2(0, 1)};
  const TVec2 tex[2] = {TVec2(0, 0), TVec2(1, 1)};
  FillQuad(out, corners, tex, GetParam().alpha, TVec3(1, 1, 1));
  for (const TLitVert& v : out) EXPECT_EQ(v.color.GetA(), GetParam().byte);
}

INSTANTIATE_TEST_SUITE_P(Cases, FillQuadAlpha,
                         ::testing::Values(TAlphaCase{1.5f, 255}, TAlphaCase{-0.2f, 0}, TAlphaCase{0.5f, 127},
                                           TAlphaCase{1.0f, 255}));

TEST(FillQuad, TextureCornersRunAlongTheEdgesAtDepthPointOne) {
  TLitVert out[4];
  const TVec2 corners[4] = {TVec2(0, 0), TVec2(8, 0), TVec2(8, 8), TVec2(0, 8)};
  const TVec2 tex[2] = {TVec2(0.25f, 0.5f), TVec2(0.75f, 1.0f)};
  FillQuad(out, corners, tex, 1.0f, TVec3(1, 0, 0.5f));
  // Corner 1 takes u from the second texture corner and v from the first, giving (0.75, 0.5);
  // corner 3 does the reverse.
  const TVec2 expected[4] = {TVec2(0.25f, 0.5f), TVec2(0.75f, 0.5f), TVec2(0.75f, 1.0f), TVec2(0.25f, 1.0f)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out[i].uv, expected[i]) << i;
    EXPECT_FLOAT_EQ(out[i].position.z, 0.1f);
    EXPECT_EQ(out[i].color.value, 0xFFFF007Fu);
  }
}

TEST(FillQuad, ColourAboveOneIsClampedNotCarried) {
  TLitVert out[4];
  const TVec2 corners[4] = {};
  const TVec2 tex[2] = {};
  // Unclamped, red 2.0 would give 510, which needs a ninth bit and would spill into the alpha
  // byte. Expected are alpha 0x7F, red and green 0xFF, and blue 0.
  FillQuad(out, corners, tex, 0.5f, TVec3(2.0f, 1.5f, -1.0f));
  EXPECT_EQ(out[0].color.value, 0x7FFFFF00u);
}

TEST(FillQuad, PlacedFormMovesAndTransformsTheCallersCorners) {
  TLitVert out[4];
  TVec2 corners[4] = {TVec2(0, 0), TVec2(2, 0), TVec2(2, 2), TVec2(0, 2)};
  const TVec2 tex[2] = {TVec2(0, 0), TVec2(1, 1)};
  // The offset goes into the output only: (2, 2) becomes (12, 22), while the identity matrix
  // leaves the caller's corners as they were.
  FillQuad(TVec2(10, 20), out, corners, tex, TMat3(), 1.0f, TVec3(1, 1, 1));
  EXPECT_EQ(out[2].position, TVec3(12, 22, 0.1f));
  EXPECT_EQ(corners[2], TVec2(2, 2));
  TMat3 scale;
  scale.Scale(3.0f);
  // The matrix result is written back into the caller's array, (2, 2) to (6, 6), so passing the
  // same array again would transform it twice.
  FillQuad(TVec2(0, 0), out, corners, tex, scale, 1.0f, TVec3(1, 1, 1));
  EXPECT_EQ(corners[2], TVec2(6, 6));
  EXPECT_EQ(out[2].position, TVec3(6, 6, 0.1f));
}

TEST(DrawSpec, ConstructorScalesTheLinearPartOnly) {
  TDrawSpec plain(TVec2(10, 20), 0.5f, 1.0f, 0);
  EXPECT_EQ(plain.matrix.row[0], TVec3(1, 0, 0));
  EXPECT_EQ(plain.matrix.row[2], TVec3(10, 20, 1));
  EXPECT_FLOAT_EQ(plain.alpha, 0.5f);
  EXPECT_EQ(plain.blendMode, -1);
  TDrawSpec scaled(TVec2(10, 20), 1.0f, 2.0f, 0);
  // The position sits in the last row and stays (10, 20) at scale 2.
  EXPECT_EQ(scaled.matrix.row[0], TVec3(2, 0, 0));
  EXPECT_EQ(scaled.matrix.row[1], TVec3(0, 2, 0));
  EXPECT_EQ(scaled.matrix.row[2], TVec3(10, 20, 1));
}

// Flags 0x1 and 0x2 cancel when both sides set them: 0x12 with 0x3 gives 0x11. Flag 0x4 set on
// both stays set. A child's blend mode wins unless it is -1, which takes the parent's.
struct TRelativeCase {
  int childFlags, parentFlags, expectedFlags;
  int childBlend, parentBlend, expectedBlend;
};

class DrawSpecRelative : public ::testing::TestWithParam<TRelativeCase> {};

TEST_P(DrawSpecRelative, FlagsAndBlendCombine) {
  const TRelativeCase& c = GetParam();
  TDrawSpec child(TVec2(1, 2), 0.5f, 1.0f, c.childFlags);
  child.blendMode = c.childBlend;
  TDrawSpec parent(TVec2(10, 20), 0.5f, 2.0f, c.parentFlags);
  parent.blendMode = c.parentBlend;
  TDrawSpec r = child.GetRelative(parent);
  EXPECT_EQ(r.flags, c.expectedFlags);
  EXPECT_EQ(r.blendMode, c.expectedBlend);
  EXPECT_FLOAT_EQ(r.alpha, 0.25f);
  // Child first, then parent: (1, 2) scaled by 2 and moved by (10, 20).
  EXPECT_EQ(TVec2(0, 0) * r.matrix, TVec2(12, 24));
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawSpecRelative,
                         ::testing::Values(TRelativeCase{1, 1, 0, 2, 0, 2}, TRelativeCase{4, 4, 4, -1, 0, 0},
                                           TRelativeCase{0x12, 0x3, 0x11, -1, -1, -1}));

}  // namespace
}  // namespace LS50

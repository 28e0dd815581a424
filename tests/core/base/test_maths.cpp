/*
 * Pins the numeric conventions of the vector, matrix, rectangle and colour types with small
 * hand-worked values. Vectors stand on the left of a matrix, so in a product the left matrix acts
 * first. The ExpectNear overloads allow 1e-5 per component where rounding is expected; exact
 * comparison is kept where the very bits or a default value matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/base/colour.h"
#include "core/base/matrix.h"
#include "core/base/rect.h"
#include "core/base/vec.h"

using namespace LS50;

namespace {
const float kPi = 3.14159265f;

void ExpectNear(const TVec2& actual, const TVec2& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}
void ExpectNear(const TVec3& actual, const TVec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}
void ExpectNear(const TMat4& actual, const TMat4& expected) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(actual(i, j), expected(i, j), 1e-5f) << i << "," << j;
}
}  // namespace

TEST(Vectors, LengthNormalizeAndProducts) {
  EXPECT_FLOAT_EQ(TVec2(3, 4).Length(), 5);
  TVec2 zero;
  // A zero vector has no direction; it must stay zero rather than become NaN through a division by
  // its length.
  zero.Normalize();
  EXPECT_EQ(zero, TVec2(0, 0));
  TVec3 v(0, 3, 4);
  v.Normalize();
  ExpectNear(v, TVec3(0, 0.6f, 0.8f));
  ExpectNear(Cross(TVec3(1, 0, 0), TVec3(0, 1, 0)), TVec3(0, 0, 1));
  // NaN is unequal to itself, so the comparison has to go by float value, not by stored bytes.
  EXPECT_TRUE(TVec3(1, 2, NAN) != TVec3(1, 2, NAN));
  EXPECT_TRUE(std::signbit((-TVec2(0, 1)).x));  // sign bits flipped
  EXPECT_FLOAT_EQ(TVec4(1, 2, 2, 4).Length(), 5);
  // The triple cross product is orthogonal to its three inputs.
  const TVec4 a(1, 2, 3, 4), b(0, 1, 0, 2), c(5, 0, 1, 1);
  const TVec4 n = Cross(a, b, c);
  EXPECT_FLOAT_EQ(n.Dot(a), 0);
  EXPECT_FLOAT_EQ(n.Dot(b), 0);
  EXPECT_FLOAT_EQ(n.Dot(c), 0);
}

TEST(Mat3, RotationScaleAndOrderOfProducts) {
  ExpectNear(TVec2(1, 0) * RotationMatrix(kPi / 2), TVec2(0, 1));

  TMat3 placed;
  placed.SetPosition(TVec2(10, 20));
  // Rotation turns the axes and leaves the position alone: (1, 0) becomes (-1, 0), and adding (10,
  // 20) gives (9, 20).
  placed.Rotate(kPi);
  ExpectNear(placed.GetPosition(), TVec2(10, 20));
  ExpectNear(TVec2(1, 0) * placed, TVec2(9, 20));
  // The position is not scaled either: (1, 1) scales to (2, 3), turns to (-2, -3) and lands on (8,
  // 17).
  placed.Scale(2, 3);
  ExpectNear(TVec2(1, 1) * placed, TVec2(8, 17));

  // A x B applies A first: scale, then move.
  TMat3 scale, move;
  scale.Scale(2);
  move.SetPosition(TVec2(5, 0));
  ExpectNear(TVec2(1, 1) * (scale * move), TVec2(7, 2));
  // Here the move comes first: (1, 1) goes to (6, 1) and then doubles to (12, 2).
  ExpectNear(TVec2(1, 1) * (move * scale), TVec2(12, 2));
}

TEST(Mat4, ProductsDeterminantInverseAndOrtho) {
  const TMat4 m(2, 0, 0, 0, 0, 3, 0, 0, 1, 0, 4, 0, 5, 6, 7, 1);
  EXPECT_FLOAT_EQ(m.Determinant(), 24);
  ExpectNear(m * m.Inverse(), TMat4());
  ExpectNear(m.Inverse() * m, TMat4());
  // A TVec3 is taken as a point with w = 1, so the last row is added: x is 2 + 0 + 1 + 5 = 8.
  ExpectNear(TVec3(1, 1, 1) * m, TVec3(8, 9, 11));
  // Transform multiplies from the other side, so it needs the transposed matrix to give the same
  // point.
  ExpectNear(m.GetTransposed().Transform(TVec3(1, 1, 1)), TVec3(8, 9, 11));
  // With w = 0 the last row drops out, and x is just 2 + 0 + 1 = 3.
  const TVec4 v = TVec4(1, 1, 1, 0) * m;
  EXPECT_FLOAT_EQ(v.x, 3);
  EXPECT_FLOAT_EQ(v.w, 0);

  const TMat4 singular(1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 1, 0);
  // Two equal rows leave no inverse; the result is then the identity, so a caller cannot tell
  // failure from the returned matrix alone.
  EXPECT_EQ(singular.Inverse(), TMat4());

  TMat4 ortho;
  ortho.SetOrtho(0, 1024, 768, 0, -1, 1);
  // The top left pixel maps to (-1, 1), and depth runs from 0 to 1, which puts z = 0 between -1
  // and 1 at 0.5.
  ExpectNear(TVec3(0, 0, 0) * ortho, TVec3(-1, 1, 0.5f));
  ExpectNear(TVec3(1024, 768, 0) * ortho, TVec3(1, -1, 0.5f));
}

TEST(Rect, UnionAndIntersect) {
  const TRect a(0, 0, 10, 10), b(20, 20, 30, 30);
  // Disjoint rectangles give an inverted result: the larger left edge, 20, with the smaller right
  // edge, 10.
  EXPECT_EQ(a.Intersect(b), TRect(20, 20, 10, 10));
  EXPECT_EQ(a.Union(b), TRect(0, 0, 30, 30));
  EXPECT_EQ(TRect(TPoint(1, 2), TPoint(3, 4)), TRect(1, 2, 3, 4));
  EXPECT_TRUE(a.Contains(TPoint(9, 0)));
  // The right edge is exclusive.
  EXPECT_FALSE(a.Contains(TPoint(10, 0)));
}

TEST(Colour, PackingClampsEachChannelToItsByte) {
  struct Case { TColor colour; unsigned a, r, g, b; };
  // Channels are clamped and then truncated: 0.5 x 255 = 127.5 packs as 127, and NaN packs as 0.
  const Case cases[] = {
      {TColor(1, 0.5f, 0, 1), 255, 255, 127, 0},
      {TColor(-0.2f, 0, 0, 1), 255, 0, 0, 0},
      {TColor(0, 1.5f, 0, 0.5f), 127, 0, 255, 0},   // no carry into red
      {TColor(2, 0, 3, 0), 0, 255, 0, 255},         // none into alpha or green
      {TColor(NAN, 0, 0, 1), 255, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const TColor32 packed(c.colour);
    EXPECT_EQ(packed.GetA(), c.a);
    EXPECT_EQ(packed.GetR(), c.r);
    EXPECT_EQ(packed.GetG(), c.g);
    EXPECT_EQ(packed.GetB(), c.b);
  }
  // Integer channels keep their low byte instead of being clamped: 300 - 256 = 44, or 0x2c.
  const TColor32 wide(300, 0, 0, 255);
  EXPECT_EQ(wide.GetR(), 44u);
  EXPECT_EQ(wide.GetG(), 0u);
  EXPECT_EQ(wide.value, 0xff2c0000u);
  TColor32 word(0x80ff0000u);
  const TColor back = TColor::FromColor32(word);
  EXPECT_EQ(back, TColor(1, 0, 0, 128 / 255.0f));
  word.SetA(0x11);
  EXPECT_EQ(word.value, 0x11ff0000u);
}

TEST(Colour, HSLToColor) {
  // Without saturation the hue must not matter and each channel equals the lightness; at lightness
  // 1 the result is white even at full saturation.
  for (float hue : {0.0f, 0.3f, 0.75f}) {
    const TColor grey = TColor::FromHSL(hue, 0, 0.4f, 0.25f);
    EXPECT_FLOAT_EQ(grey.r, 0.4f);
    EXPECT_FLOAT_EQ(grey.g, 0.4f);
    EXPECT_FLOAT_EQ(grey.b, 0.4f);
    EXPECT_FLOAT_EQ(grey.a, 0.25f);
    const TColor white = HSLToColor(hue, 1, 1, 1);
    EXPECT_FLOAT_EQ(white.r, 1);
    EXPECT_FLOAT_EQ(white.g, 1);
    EXPECT_FLOAT_EQ(white.b, 1);
  }
  struct Case { float h; TColor expected; };
  for (const Case& c : {Case{0, TColor(1, 0, 0)}, Case{1.0f / 3, TColor(0, 1, 0)}, Case{2.0f / 3, TColor(0, 0, 1)}}) {
    const TColor pure = HSLToColor(c.h, 1, 0.5f, 1);
    EXPECT_NEAR(pure.r, c.expected.r, 1e-5f) << c.h;
    EXPECT_NEAR(pure.g, c.expected.g, 1e-5f) << c.h;
    EXPECT_NEAR(pure.b, c.expected.b, 1e-5f) << c.h;
  }
}

// The particle conversion applies the factor 6 last on the falling edge, the
// colour's own first: the two differ in the last bit for these inputs.
TEST(Colour, HSLFallingEdgeRounding) {
  struct Case { float h, s, l; int channel; float particle, colour; };
  const Case cases[] = {
      {0.910448372f, 0.26554665f, 0.298930109f, 2, 0.30485338f, 0.30485341f},
      {0.578389585f, 0.941836953f, 0.408136815f, 1, 0.430941343f, 0.430941314f},
  };
  for (const Case& c : cases) {
    const TColor particle = HSLToColor(c.h, c.s, c.l, 1), colour = TColor::FromHSL(c.h, c.s, c.l, 1);
    const float p[3] = {particle.r, particle.g, particle.b}, k[3] = {colour.r, colour.g, colour.b};
    // Exact on purpose: the two results differ by about 3e-8, which a tolerance would hide.
    EXPECT_EQ(p[c.channel], c.particle) << c.h;
    EXPECT_EQ(k[c.channel], c.colour) << c.h;
  }
}

TEST(MathsConstants, RoundEndTablesAreUnitHalfCircles) {
  struct Table { const TVec2* v; int count; };
  for (const Table& t : {Table{kRoundEnd30, 14}, Table{kRoundEnd45, 10}, Table{kRoundEnd90, 6}}) {
    // Each table holds two half circles end to end, so (0, -1) appears twice. With 14 entries the
    // first half is 0 to 6, and its middle, index 3, points left.
    const int half = t.count / 2;
    ExpectNear(t.v[0], TVec2(0, 1));
    ExpectNear(t.v[half - 1], TVec2(0, -1));
    ExpectNear(t.v[half], TVec2(0, -1));
    ExpectNear(t.v[t.count - 1], TVec2(0, 1));
    ExpectNear(t.v[half / 2], TVec2(-1, 0));
    for (int i = 0; i < t.count; ++i) EXPECT_NEAR(t.v[i].Length(), 1, 1e-6f);
  }
  // Other tests use a default-constructed matrix as the expected identity.
  EXPECT_EQ(kIdentityMat4, TMat4());
  EXPECT_EQ(kIdentityMat3, TMat3());
}

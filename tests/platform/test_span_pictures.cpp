// Span line lists painted into the pictures that stand in for them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gl/gl_span_cache.h"

namespace LS50 {
namespace {

struct TSpan {
  float x0, x1, y;
  uint32_t color;
};

std::vector<TScreenVert> Lines(const std::vector<TSpan>& spans) {
  std::vector<TScreenVert> v;
  for (const TSpan& s : spans) {
    TScreenVert a, b;
    a.position = TVec3(s.x0, s.y, 0.1f);
    b.position = TVec3(s.x1, s.y, 0.1f);
    a.color = b.color = s.color;
    v.push_back(a);
    v.push_back(b);
  }
  return v;
}

TEST(SpanPictures, SpansBecomePicturesInDrawingOrder) {
  const uint32_t red = 0xffff0000u, half = 0x8000ff00u, clear = 0x00123456u;
  // A span goes to a later picture when its pixels are already painted. After spans on pixels 1-2
  // and 2-3, a third on pixel 1 still fits the second picture, but one on pixel 2 is taken in both
  // and needs a third.
  struct TCase {
    const char* name;
    std::vector<TSpan> spans;
    // False means the list is refused. True with 0 pictures means it is accepted but leaves
    // nothing to draw, as for empty or transparent spans.
    bool paints;
    int pictures;
  } cases[] = {
      {"two rows", {{10.5f, 13.5f, 4.5f, red}, {11.5f, 12.5f, 5.5f, half}}, true, 1},
      {"end to end on a row", {{10.5f, 12.5f, 4.5f, red}, {12.5f, 14.5f, 4.5f, half}}, true, 1},
      {"a pixel painted twice", {{10.5f, 13.5f, 4.5f, red}, {12.5f, 14.5f, 4.5f, half}}, true, 2},
      {"the first picture's pixel again", {{1.5f, 3.5f, 0.5f, red}, {2.5f, 4.5f, 0.5f, half}, {1.5f, 2.5f, 0.5f, red}}, true, 2},
      {"the second picture's pixel again", {{1.5f, 3.5f, 0.5f, red}, {2.5f, 4.5f, 0.5f, half}, {2.5f, 3.5f, 0.5f, red}}, true, 3},
      {"only transparent", {{10.5f, 13.5f, 4.5f, clear}}, true, 0},
      {"transparent over ink", {{10.5f, 13.5f, 4.5f, red}, {10.5f, 13.5f, 4.5f, clear}}, true, 1},
      {"empty span", {{10.5f, 10.5f, 4.5f, red}}, true, 0},
      {"between pixel centres", {{10.25f, 13.5f, 4.5f, red}}, false, 0},
      {"off its row", {{10.5f, 13.5f, 4.0f, red}}, false, 0},
      {"backwards", {{13.5f, 10.5f, 4.5f, red}}, false, 0},
      {"sparse box", {{0.5f, 1.5f, 0.5f, red}, {999.5f, 1000.5f, 999.5f, red}}, false, 0},
  };
  for (const TCase& c : cases) {
    std::vector<TScreenVert> v = Lines(c.spans);
    std::vector<TSpanPicture> pictures;
    EXPECT_EQ(c.paints, PaintSpans(v.data(), static_cast<int>(v.size()), &pictures)) << c.name;
    if (c.paints) {
      EXPECT_EQ(c.pictures, static_cast<int>(pictures.size())) << c.name;
    }
  }

  // Pixels: from the first end's pixel up to the second end's, left out.
  std::vector<TScreenVert> v = Lines({{10.5f, 13.5f, 4.5f, red}, {12.5f, 14.5f, 5.5f, half}});
  v[1].color = v[0].color;
  std::vector<TSpanPicture> pictures;
  ASSERT_TRUE(PaintSpans(v.data(), 4, &pictures));
  ASSERT_EQ(1u, pictures.size());
  const TSpanPicture& p = pictures[0];
  EXPECT_EQ(10, p.left);
  EXPECT_EQ(4, p.top);
  EXPECT_EQ(4, p.width);
  EXPECT_EQ(2, p.height);
  EXPECT_FLOAT_EQ(0.1f, p.z);
  const std::vector<uint32_t> expected = {red, red, red, 0, 0, 0, half, half};
  EXPECT_EQ(expected, p.pixels);

  // A span clear of the others stays in the first picture, however late.
  v = Lines({{1.5f, 3.5f, 0.5f, red}, {2.5f, 4.5f, 0.5f, half}, {5.5f, 6.5f, 0.5f, half}});
  ASSERT_TRUE(PaintSpans(v.data(), 6, &pictures));
  // The vector still held the picture of the call before, so this count also shows that results
  // replace old contents.
  ASSERT_EQ(2u, pictures.size());
  EXPECT_EQ((std::vector<uint32_t>{red, red, 0, 0, half}), pictures[0].pixels);
  EXPECT_EQ(2, pictures[1].left);
  EXPECT_EQ((std::vector<uint32_t>{half, half}), pictures[1].pixels);
}

TEST(SpanPictures, ListsThatCannotBeOnePictureEachAreRefused) {
  std::vector<TSpan> stacked;
  // One span more than kMaxPictures, all on pixels 0 and 1, so each would need its own picture.
  // They are opaque because transparent spans yield no picture.
  for (size_t i = 0; i <= kMaxPictures; ++i) stacked.push_back({0.5f, 2.5f, 0.5f, 0xff000000u | uint32_t(i)});
  std::vector<TScreenVert> v = Lines(stacked);
  std::vector<TSpanPicture> pictures;
  EXPECT_FALSE(PaintSpans(v.data(), static_cast<int>(v.size()), &pictures)) << "too many pictures";
  v = Lines({{0.5f, 2.5f, 0.5f, 0xff000000u}});
  v[1].color = 0xff000001u;
  EXPECT_FALSE(PaintSpans(v.data(), 2, &pictures)) << "ends of two colours";
  // Equal colours again, so that the depths alone differ in the next check.
  v[1].color = v[0].color;
  v[1].position.z = 0.2f;
  EXPECT_FALSE(PaintSpans(v.data(), 2, &pictures)) << "ends at two depths";
  EXPECT_FALSE(PaintSpans(v.data(), 1, &pictures)) << "an odd count";
}

}  // namespace
}  // namespace LS50

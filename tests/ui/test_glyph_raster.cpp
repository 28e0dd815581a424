// The glyph rasteriser's spans, caught before they reach the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "ui/mini_vec_draw.h"
#include "text_test_util.h"

namespace LS50 {
namespace {

// Spans by (row, x0, x1) with their colour.
class TCollect : public TSpanSink {
 public:
  void OnSpans(const TScreenVert* v, int count) override {
    for (int i = 0; i + 1 < count; i += 2)
      spans[std::make_tuple(static_cast<int>(v[i].position.y - 0.5f), static_cast<int>(v[i].position.x - 0.5f),
                            static_cast<int>(v[i + 1].position.x - 0.5f))] = v[i].color;
  }
  std::map<std::tuple<int, int, int>, uint32_t> spans;
};

class GlyphRaster : public ::testing::Test {
 protected:
  void SetUp() override {
    TQmMiniVecDraw::DestroyInstance();
    vd = TQmMiniVecDraw::GetInstance();
    vd->SetSpanSink(&sink);
    vd->mScaleX = vd->mScaleY = 4;  // one pixel per font pixel
    vd->SetColor(1, TColor(1, 0, 0, 1), 1);
    vd->SetColor(255, TColor(0, 0, 1, 1), 1);
  }
  void TearDown() override { TQmMiniVecDraw::DestroyInstance(); }
  void Draw(const std::vector<uint8_t>& program, float x, float y, int qx = 0) {
    sink.spans.clear();
    vd->Begin(x, y, boost::shared_ptr<TTexture>());
    vd->DrawGlyph(program.data(), qx, 0);
    vd->End();
  }
  TQmMiniVecDraw* vd = nullptr;
  TCollect sink;
  const std::vector<uint8_t> box = test::RectProgram(0, -10, 10, 0);
};

TEST_F(GlyphRaster, AFilledBoxGivesOneFullSpanPerRowAndItsRightEdgeQuarter) {
  // Runs count both their ends, so the quarter at the right edge shows as a
  // pixel of 4 in 16 samples.
  Draw(box, 20, 30);
  ASSERT_EQ(20u, sink.spans.size());
  for (int row = 20; row < 30; ++row) {
    auto it = sink.spans.find(std::make_tuple(row, 20, 30));
    ASSERT_NE(sink.spans.end(), it) << row;
    EXPECT_EQ(0xffff0000u, it->second);
    auto edge = sink.spans.find(std::make_tuple(row, 30, 31));
    ASSERT_NE(sink.spans.end(), edge) << row;
    EXPECT_EQ(0x3fff0000u, edge->second);
  }
}

TEST_F(GlyphRaster, HalfCoveredPixelsGetHalfTheAlpha) {
  Draw(box, 20.5f, 30);  // two quarter pixels to the right
  auto full = sink.spans.find(std::make_tuple(25, 21, 30));
  auto left = sink.spans.find(std::make_tuple(25, 20, 21));
  auto right = sink.spans.find(std::make_tuple(25, 30, 31));
  ASSERT_NE(sink.spans.end(), full);
  ASSERT_NE(sink.spans.end(), left);
  ASSERT_NE(sink.spans.end(), right);
  EXPECT_EQ(255u, full->second >> 24);
  EXPECT_EQ(127u, left->second >> 24);   // 8 of 16 samples
  EXPECT_EQ(191u, right->second >> 24);  // 12 of 16: the right edge's quarter counts
}

TEST_F(GlyphRaster, APenMovedAcrossTheOriginByWholePixelsKeepsItsShape) {
  Draw(box, 0.7f, 30);
  const auto right = sink.spans;
  Draw(box, -1.3f, 30);  // two pixels left, across the origin
  ASSERT_EQ(right.size(), sink.spans.size());
  for (const auto& span : right) {
    auto moved = sink.spans.find(
        std::make_tuple(std::get<0>(span.first), std::get<1>(span.first) - 2, std::get<2>(span.first) - 2));
    ASSERT_NE(sink.spans.end(), moved);
    EXPECT_EQ(span.second, moved->second);
  }
}

TEST_F(GlyphRaster, TheCacheIsKeyedByShapeNotColour) {
  Draw(box, 20, 30);
  EXPECT_EQ(1, vd->GetCacheEntryCount());
  Draw(box, 20, 30, 1);  // a quarter pixel further: another entry
  EXPECT_EQ(2, vd->GetCacheEntryCount());
  vd->SetColor(1, TColor(0, 1, 0, 0.5f), 1);
  Draw(box, 40, 30);  // whole pixels elsewhere, other colour: replayed
  EXPECT_EQ(2, vd->GetCacheEntryCount());
  ASSERT_EQ(20u, sink.spans.size());
  EXPECT_EQ(0x7f00ff00u, sink.spans.begin()->second);
  EXPECT_EQ(40, std::get<1>(sink.spans.begin()->first));
}

TEST_F(GlyphRaster, OutlineBandsSurroundTheInkOnlyWhileTheFirstWidthIsSet) {
  vd->mOutlineWidth[1] = 2;  // ignored while width 0 is 0
  Draw(box, 20, 30);
  EXPECT_EQ(20u, sink.spans.size());
  vd->mOutlineWidth[0] = 2;
  vd->mOutlineWidth[1] = 0;
  Draw(box, 20, 30);
  int bandRows = 0, bandLeft = 1000;
  for (const auto& span : sink.spans) {
    if ((span.second & 0xffffff) != 0x0000ff) continue;
    ++bandRows;
    bandLeft = std::min(bandLeft, std::get<1>(span.first));
  }
  EXPECT_GT(bandRows, 10);
  EXPECT_EQ(18, bandLeft);  // two pixels out from the ink
}

TEST_F(GlyphRaster, OverlappingContoursOfOneColourCancel) {
  // Two boxes overlapping in x 5..10: even-odd leaves the overlap empty.
  std::vector<uint8_t> twice = test::RectProgram(0, -10, 10, 0);
  twice.pop_back();
  std::vector<uint8_t> second = test::RectProgram(5, -10, 15, 0);
  twice.insert(twice.end(), second.begin(), second.end());
  Draw(twice, 20, 30);
  EXPECT_NE(sink.spans.end(), sink.spans.find(std::make_tuple(25, 20, 25)));
  EXPECT_NE(sink.spans.end(), sink.spans.find(std::make_tuple(25, 30, 35)));
  EXPECT_EQ(sink.spans.end(), sink.spans.find(std::make_tuple(25, 20, 35)));
}

TEST_F(GlyphRaster, ManyEdgesGrowThePoolWithTheSameResult) {
  // Three rows of 100 thin boxes: 600 edges that are not flat.
  std::vector<uint8_t> many;
  for (int i = 0; i < 300; ++i) {
    const int x = 2 * (i % 100), y = -6 * (i / 100);
    std::vector<uint8_t> one = test::RectProgram(x, y - 4, x + 1, y);
    one.pop_back();
    many.insert(many.end(), one.begin(), one.end());
  }
  many.push_back(8);
  Draw(many, 10, 10);
  EXPECT_EQ(1024, vd->GetEdgeCapacity());  // 512 full: doubled, and the glyph started over
  EXPECT_EQ(300u * 4 * 2, sink.spans.size());  // each row of a box and its edge quarter
  EXPECT_NE(sink.spans.end(), sink.spans.find(std::make_tuple(6, 10 + 198, 10 + 199)));
  // Four quarter-pixel positions fill more than one block of 8192 spans;
  // each replays (moved by whole pixels) the spans it drew.
  for (int q = 1; q < 4; ++q) {
    Draw(many, 10, 10, q);
    const auto drawn = sink.spans;
    Draw(many, 11, 10, q);
    ASSERT_EQ(drawn.size(), sink.spans.size()) << q;
    auto it = sink.spans.begin();
    for (const auto& span : drawn) {
      EXPECT_EQ(std::make_tuple(std::get<0>(span.first), std::get<1>(span.first) + 1, std::get<2>(span.first) + 1),
                it->first) << q;
      ++it;
    }
  }
  EXPECT_EQ(4, vd->GetCacheEntryCount());
}

TEST_F(GlyphRaster, AKeyWithANaNInItIsCachedOnce) {
  vd->mCos = std::nanf("");
  vd->mSin = std::nanf("");
  Draw(box, 20, 30);
  Draw(box, 20, 30);
  EXPECT_EQ(1, vd->GetCacheEntryCount());
}

TEST_F(GlyphRaster, HugeScalesAreClippedNotAllocated) {
  for (float scale : {4e7f, 4e12f, -4e12f}) {
    vd->mScaleX = vd->mScaleY = scale;
    Draw(box, 20, 30);
    EXPECT_LE(sink.spans.size(), 3200u);  // little or nothing of it fits the rows
  }
}

TEST_F(GlyphRaster, RectanglesAreNotCached) {
  sink.spans.clear();
  vd->Begin(0, 10, boost::shared_ptr<TTexture>());
  vd->DrawRect(0, -2, 3, 0, 0, 0);
  vd->DrawRect(5, -2, 6, 0, 0, 0);
  vd->End();
  EXPECT_EQ(0, vd->GetCacheEntryCount());
  EXPECT_NE(sink.spans.end(), sink.spans.find(std::make_tuple(9, 0, 3)));
  EXPECT_NE(sink.spans.end(), sink.spans.find(std::make_tuple(9, 5, 6)));
}

}  // namespace
}  // namespace LS50

// Atlas page layout: page sizes, growth, the one-pixel gaps, turned and
// upright images, images too large for any page.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "render/atlas_packer.h"

namespace LS50 {
namespace {

// The size as the image is given, before any turning. With noRotate set, the layout must keep it
// upright.
struct Image {
  int w, h;
  bool noRotate;
};
struct Placed {
  TRect rect;
  bool rotated;
};
struct LayoutCase {
  const char* what;
  std::vector<Image> images;
  // The expected page size, and how many of the images found a place on it.
  int width, height, placed;
  // Places by input index; empty when the order is not fixed.
  std::vector<Placed> places;
};

TEST(AtlasPacker, PagesGrowUntilTheImagesFit) {
  const LayoutCase cases[] = {
      {"one 100 x 60", {{100, 60, false}}, 128, 61, 1, {{{0, 0, 100, 60}, false}}},
      {"two 64 x 64", {{64, 64, false}, {64, 64, false}}, 136, 128, 2, {}},
      {"four 64 x 64", {{64, 64, false}, {64, 64, false}, {64, 64, false}, {64, 64, false}}, 136, 136, 4, {}},
      {"an upright 30 x 200", {{30, 200, true}}, 256, 211, 1, {{{0, 0, 30, 200}, false}}},
      {"nothing but empty images", {{0, 0, false}, {0, 0, false}}, 32, 32, 2, {}},
      {"too wide for any page", {{3000, 10, false}, {20, 20, false}}, 2048, 2048, 1, {}},
  };
  for (const LayoutCase& c : cases) {
    // This list keeps the input order, by which the expected places are given. The list of
    // pointers is what the layout gets and may reorder, so the two must not be swapped in the
    // checks below.
    std::vector<std::unique_ptr<TImageInfo>> owned;
    std::vector<TImageInfo*> list;
    for (const Image& i : c.images) {
      owned.emplace_back(new TImageInfo);
      owned.back()->rect = TRect(0, 0, i.w, i.h);
      owned.back()->noRotate = i.noRotate;
      list.push_back(owned.back().get());
    }
    int w = 0, h = 0, placed = 0;
    // The null last argument means there is no stop request, so the layout runs to its end. An
    // image too large for any page is no failure: it is left out of the placed count.
    ASSERT_TRUE(LayOutPage(list, &w, &h, &placed, nullptr)) << c.what;
    EXPECT_EQ(w, c.width) << c.what;
    EXPECT_EQ(h, c.height) << c.what;
    EXPECT_EQ(placed, c.placed) << c.what;
    for (size_t i = 0; i < c.places.size(); ++i) {
      EXPECT_EQ(owned[i]->rect, c.places[i].rect) << c.what << " image " << i;
      EXPECT_EQ(owned[i]->rotated, c.places[i].rotated) << c.what << " image " << i;
    }
    // Placed images lie on the page and do not touch each other.
    for (int a = 0; a < placed; ++a) {
      // The layout moves the placed images to the front of the list, so the first entries are the
      // ones to check. In the too-wide case that is the 20 x 20 image, although it was given
      // second.
      const TRect& r = list[size_t(a)]->rect;
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h) << c.what;
      for (int b = a + 1; b < placed; ++b) {
        const TRect& o = list[size_t(b)]->rect;
        const bool apart = r.right < o.left + 1 || o.right < r.left + 1 || r.bottom < o.top + 1 || o.bottom < r.top + 1;
        // Images without width cover no pixels, so two of them may share a place.
        if (r.Width() && o.Width()) {
          EXPECT_TRUE(apart) << c.what << " images " << a << ", " << b;
        }
      }
    }
  }
}

TEST(AtlasPacker, FourSquaresTakeTheFourCorners) {
  std::vector<std::unique_ptr<TImageInfo>> owned;
  std::vector<TImageInfo*> list;
  for (int i = 0; i < 4; ++i) {
    owned.emplace_back(new TImageInfo);
    owned.back()->rect = TRect(0, 0, 64, 64);
    list.push_back(owned.back().get());
  }
  int w, h, placed;
  ASSERT_TRUE(LayOutPage(list, &w, &h, &placed, nullptr));
  std::vector<TRect> rects;
  for (TImageInfo* i : list) rects.push_back(i->rect);
  // The second row and column start at 65: 64 pixels of image and a one-pixel gap. Which square
  // gets which corner is left open, so the places are searched for in any order.
  for (const TRect& expected : {TRect(0, 0, 64, 64), TRect(0, 65, 64, 129), TRect(65, 0, 129, 64),
                                TRect(65, 65, 129, 129)})
    EXPECT_NE(std::find(rects.begin(), rects.end(), expected), rects.end())
        << expected.left << "," << expected.top;
}

TEST(AtlasPacker, InsertTurnsAnImageThatFitsOnlyTurned) {
  // A 200 x 30 image turned is 30 x 200, which fits the 30 x 256 leaf. The resulting rectangle has
  // the turned size. In the exact fit the image takes the leaf's own offset, 5, 6.
  struct {
    const char* what;
    TRect node;
    int w, h;
    bool noRotate;
    bool fits, rotated;
    TRect at;
  } cases[] = {
      {"turned into a tall leaf", {0, 0, 30, 256}, 200, 30, false, true, true, {0, 0, 30, 200}},
      {"upright refuses to turn", {0, 0, 30, 256}, 200, 30, true, false, false, {}},
      {"a cut past the side fails", {0, 0, 64, 3}, 64, 64, false, false, false, {}},
      {"exact fit", {5, 6, 15, 26}, 10, 20, false, true, false, {5, 6, 15, 26}},
  };
  for (const auto& c : cases) {
    TPackNode root(c.node);
    TImageInfo image;
    image.rect = TRect(0, 0, c.w, c.h);
    image.noRotate = c.noRotate;
    EXPECT_EQ(root.Insert(&image) != nullptr, c.fits) << c.what;
    if (!c.fits) continue;
    EXPECT_EQ(image.rotated, c.rotated) << c.what;
    EXPECT_EQ(image.rect, c.at) << c.what;
  }
}

// An image that fits a leaf neither upright nor turned leaves it whole, so
// later images still find the whole space (and the tree stays small).
TEST(AtlasPacker, ARefusedImageLeavesTheTreeUncut) {
  // Upright, 40 x 10 fits the width of the 64 x 3 leaf but not its height, and turned it is 40
  // high. Checking one side before cutting would leave a useless cut behind.
  struct {
    const char* what;
    TRect node;
    int w, h;
  } cases[] = {
      {"long enough, too tall", {0, 0, 64, 3}, 40, 10},
      {"short side too long", {0, 0, 100, 20}, 30, 30},
      {"in a cut tree", {0, 0, 100, 100}, 90, 90},
  };
  for (const auto& c : cases) {
    TPackNode root(c.node);
    TImageInfo first;
    first.rect = TRect(0, 0, 20, 20);
    // Just the 100 x 100 case gets a first image. Its 20 x 20 corner leaves strips less than 90
    // wide or high, so the second image cannot fit.
    const bool cut = c.node.Height() == 100 && root.Insert(&first) != nullptr;
    TImageInfo image;
    image.rect = TRect(0, 0, c.w, c.h);
    EXPECT_EQ(root.Insert(&image), nullptr) << c.what;
    if (!cut) {
      EXPECT_EQ(root.first, nullptr) << c.what;
      continue;
    }
    // Only the first image's cuts: its piece, and the rest beside and below.
    int leaves = 0;
    // A node without a first child is a leaf, while a cut node has both children. The walk keeps
    // its own stack of open nodes and counts the leaves.
    std::vector<const TPackNode*> open{&root};
    while (!open.empty()) {
      const TPackNode* node = open.back();
      open.pop_back();
      if (!node->first) ++leaves;
      else open.insert(open.end(), {node->first.get(), node->second.get()});
    }
    EXPECT_EQ(leaves, 3) << c.what;
  }
}

TEST(AtlasPacker, StopRequestEndsTheLayout) {
  TImageInfo image;
  image.rect = TRect(0, 0, 10, 10);
  // The image would fit easily, so the false result can come just from the stop request.
  std::vector<TImageInfo*> list{&image};
  int w, h, placed;
  EXPECT_FALSE(LayOutPage(list, &w, &h, &placed, [] { return true; }));
}

}  // namespace
}  // namespace LS50

// The outline of what a picture shows holds every visible texel with the
// texels a filtered sample reads around it, stays inside the picture, and
// is found only where it saves enough.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "render/visible_outline.h"

namespace LS50 {
namespace {

std::vector<uint32_t> Paint(int w, int h, const std::function<bool(int, int)>& shows) {
  std::vector<uint32_t> px(size_t(w) * size_t(h), 0x00FFFFFFu);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (shows(x, y)) px[size_t(y) * size_t(w) + size_t(x)] = 0x01FFE0A0u;
  return px;
}

// Inside or on the edge of the quadrilateral (clockwise with y down).
bool Inside(const TVisibleOutline& o, double x, double y) {
  for (int i = 0; i < 4; ++i) {
    const TVec2& a = o.corner[i];
    const TVec2& b = o.corner[(i + 1) % 4];
    const double cross = (double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x);
    if (cross < -1e-3) return false;
  }
  return true;
}

double Area(const TVisibleOutline& o) {
  double twice = 0;
  for (int i = 0; i < 4; ++i) {
    const TVec2& a = o.corner[i];
    const TVec2& b = o.corner[(i + 1) % 4];
    twice += double(a.x) * b.y - double(b.x) * a.y;
  }
  return std::fabs(twice) / 2;
}

TEST(VisibleOutline, HoldsEveryVisibleTexelWithItsReach) {
  struct TCase {
    const char* what;
    int w, h;
    std::function<bool(int, int)> shows;
    bool trims;
    double mostShare;  // of the picture's area, when it trims
  } cases[] = {
      // A searchlight's cone: a point at the left, wide at the right.
      {"cone", 320, 100, [](int x, int y) { return std::abs(y - 50) * 320 < (x + 4) * 40; }, true, 0.6},
      {"cone upwards", 100, 320, [](int x, int y) { return std::abs(x - 50) * 320 < (320 - y + 4) * 40; }, true,
       0.6},
      {"slanted stripe", 200, 200, [](int x, int y) { return std::abs(x - y) < 6; }, false, 0},
      {"band across the middle", 300, 90, [](int, int y) { return y >= 30 && y < 50; }, true, 0.4},
      {"a dot in a corner", 64, 64, [](int x, int y) { return x < 3 && y < 3; }, true, 0.1},
      {"texels at every edge", 64, 64, [](int x, int y) { return x == 0 || y == 0 || x == 63 || y == 63; }, false, 0},
      {"opaque", 40, 30, [](int, int) { return true; }, false, 0},
      {"clear", 40, 30, [](int, int) { return false; }, false, 0},
  };
  for (const TCase& c : cases) {
    const std::vector<uint32_t> px = Paint(c.w, c.h, c.shows);
    const TVisibleOutline o = FindVisibleOutline(px.data(), c.w, c.h);
    ASSERT_EQ(c.trims, o.trims) << c.what;
    if (!o.trims) continue;
    EXPECT_LE(Area(o), c.mostShare * c.w * c.h) << c.what;
    for (const TVec2& corner : o.corner) {
      EXPECT_GE(corner.x, 0.0f) << c.what;
      EXPECT_LE(corner.x, float(c.w)) << c.what;
      EXPECT_GE(corner.y, 0.0f) << c.what;
      EXPECT_LE(corner.y, float(c.h)) << c.what;
    }
    // A sample within half a texel of a visible texel reads it.
    int outside = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        if (!c.shows(x, y)) continue;
        const double l = std::max(0.0, x - 0.5), r = std::min(double(c.w), x + 1.5);
        const double t = std::max(0.0, y - 0.5), b = std::min(double(c.h), y + 1.5);
        outside += !Inside(o, l, t) || !Inside(o, r, t) || !Inside(o, r, b) || !Inside(o, l, b);
      }
    EXPECT_EQ(0, outside) << c.what;
  }
  EXPECT_FALSE(FindVisibleOutline(nullptr, 10, 10).trims);
}

}  // namespace
}  // namespace LS50

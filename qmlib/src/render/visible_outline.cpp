#include "render/visible_outline.h"

#include <algorithm>
#include <vector>

namespace LS50 {

namespace {

// Texels a filtered sample reaches beyond the texel it falls in (half a
// texel), with room to spare.
constexpr double kReach = 1.0;
// Slopes tried on each side of level, for each long side.
constexpr int kSlopeSteps = 256;

// A band along one axis of the picture: lines of texels (columns, or rows)
// numbered along it, each visible from first to end (exclusive) across it.
// Two straight lines across, lo below every visible texel and hi above,
// from along a0 to a1.
struct TBand {
  double a0 = 0, a1 = 0;
  double loAt0 = 0, loAt1 = 0, hiAt0 = 0, hiAt1 = 0;
  double Area() const { return (a1 - a0) * ((hiAt0 - loAt0) + (hiAt1 - loAt1)) * 0.5; }
};

// False when no line is visible.
bool FitBand(const std::vector<int>& first, const std::vector<int>& end, int across, TBand* band) {
  const int n = static_cast<int>(first.size());
  int firstLine = -1, lastLine = -1;
  for (int i = 0; i < n; ++i)
    if (end[i] > first[i]) {
      if (firstLine < 0) firstLine = i;
      lastLine = i;
    }
  if (firstLine < 0) return false;
  const double a0 = std::max(0.0, firstLine - kReach), a1 = std::min(double(n), lastLine + 1 + kReach);
  // Each visible line holds the lines from its near side to its far side,
  // its reach included.
  struct TPoint {
    double at, lo, hi;
  };
  std::vector<TPoint> points;
  for (int i = firstLine; i <= lastLine; ++i) {
    if (end[i] <= first[i]) continue;
    const double lo = std::max(0.0, first[i] - kReach), hi = std::min(double(across), end[i] + kReach);
    points.push_back({std::max(a0, i - kReach), lo, hi});
    points.push_back({std::min(a1, i + 1 + kReach), lo, hi});
  }
  // A line under every (at, lo) is under the lower hull of those points,
  // and one over every (at, hi) over their upper hull: only the hulls'
  // corners are tried against each slope.
  std::sort(points.begin(), points.end(), [](const TPoint& p, const TPoint& q) { return p.at < q.at; });
  const auto hull = [&](double TPoint::*value, double side) {
    std::vector<TPoint> corners;
    for (const TPoint& p : points) {
      while (corners.size() >= 2) {
        const TPoint& o = corners[corners.size() - 2];
        const TPoint& a = corners.back();
        const double turn = (a.at - o.at) * (p.*value - o.*value) - (a.*value - o.*value) * (p.at - o.at);
        if (turn * side > 0) break;
        corners.pop_back();
      }
      corners.push_back(p);
    }
    return corners;
  };
  const std::vector<TPoint> under = hull(&TPoint::lo, 1), over = hull(&TPoint::hi, -1);
  const double mid = (a0 + a1) * 0.5;
  const double steepest = 2.0 * across / std::max(1.0, a1 - a0);
  bool haveLo = false, haveHi = false;
  double bestLo = 0, bestHi = 0;
  for (int k = -kSlopeSteps; k <= kSlopeSteps; ++k) {
    const double s = steepest * k / kSlopeSteps;
    double lo = 1e300, hi = -1e300;
    for (const TPoint& p : under) lo = std::min(lo, p.lo - s * p.at);
    for (const TPoint& p : over) hi = std::max(hi, p.hi - s * p.at);
    // The lines stay inside the picture at both ends, so between them too.
    if (lo + s * a0 >= 0 && lo + s * a1 >= 0 && (!haveLo || lo + s * mid > bestLo)) {
      haveLo = true;
      bestLo = lo + s * mid;
      band->loAt0 = lo + s * a0;
      band->loAt1 = lo + s * a1;
    }
    if (hi + s * a0 <= across && hi + s * a1 <= across && (!haveHi || hi + s * mid < bestHi)) {
      haveHi = true;
      bestHi = hi + s * mid;
      band->hiAt0 = hi + s * a0;
      band->hiAt1 = hi + s * a1;
    }
  }
  band->a0 = a0;
  band->a1 = a1;
  // Level lines (k = 0) always fit.
  return haveLo && haveHi;
}

}  // namespace

TVisibleOutline FindVisibleOutline(const uint32_t* pixels, int width, int height) {
  TVisibleOutline outline;
  if (!pixels || width <= 0 || height <= 0) return outline;
  // Per column, and per row, the visible span across it.
  std::vector<int> colFirst(size_t(width), height), colEnd(size_t(width), 0);
  std::vector<int> rowFirst(size_t(height), width), rowEnd(size_t(height), 0);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x) {
      if ((row[x] >> 24) == 0) continue;
      colFirst[size_t(x)] = std::min(colFirst[size_t(x)], y);
      colEnd[size_t(x)] = std::max(colEnd[size_t(x)], y + 1);
      rowFirst[size_t(y)] = std::min(rowFirst[size_t(y)], x);
      rowEnd[size_t(y)] = std::max(rowEnd[size_t(y)], x + 1);
    }
  }
  TBand columns, rows;
  const bool byColumns = FitBand(colFirst, colEnd, height, &columns);
  const bool byRows = FitBand(rowFirst, rowEnd, width, &rows);
  if (!byColumns || !byRows) return outline;
  const double whole = double(width) * double(height);
  const bool useColumns = columns.Area() <= rows.Area();
  if ((useColumns ? columns.Area() : rows.Area()) > whole * 0.75) return outline;
  const auto v = [](double x, double y) { return TVec2(static_cast<float>(x), static_cast<float>(y)); };
  if (useColumns) {
    const TBand& b = columns;
    outline.corner[0] = v(b.a0, b.loAt0);
    outline.corner[1] = v(b.a1, b.loAt1);
    outline.corner[2] = v(b.a1, b.hiAt1);
    outline.corner[3] = v(b.a0, b.hiAt0);
  } else {
    const TBand& b = rows;
    outline.corner[0] = v(b.loAt0, b.a0);
    outline.corner[1] = v(b.hiAt0, b.a0);
    outline.corner[2] = v(b.hiAt1, b.a1);
    outline.corner[3] = v(b.loAt1, b.a1);
  }
  outline.trims = true;
  return outline;
}

}  // namespace LS50

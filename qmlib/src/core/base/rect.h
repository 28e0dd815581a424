#pragma once

namespace LS50 {

// Pixel coordinates: y grows downwards. Right and bottom are meant as
// exclusive edges by most users; the types do not enforce it.
struct TPoint {
  int x = 0, y = 0;
  constexpr TPoint() = default;
  constexpr TPoint(int x_, int y_) : x(x_), y(y_) {}
  bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const TPoint& o) const { return !(*this == o); }
};

struct TRect {
  int left, top, right, bottom;  // not initialised by default

  TRect() = default;
  constexpr TRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  constexpr TRect(const TPoint& topLeft, const TPoint& bottomRight)
      : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // No pixel inside: right at or left of left, or bottom at or above top.
  bool IsEmpty() const { return right <= left || bottom <= top; }
  // Right and bottom exclusive.
  bool Contains(const TPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // Every pixel of o is inside.
  bool Contains(const TRect& o) const {
    return o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom;
  }

  TRect Union(const TRect& o) const {
    return TRect(left < o.left ? left : o.left, top < o.top ? top : o.top,
                 right > o.right ? right : o.right, bottom > o.bottom ? bottom : o.bottom);
  }
  // May be empty or inverted; callers test.
  TRect Intersect(const TRect& o) const {
    return TRect(left > o.left ? left : o.left, top > o.top ? top : o.top,
                 right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom);
  }
  bool operator==(const TRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const TRect& o) const { return !(*this == o); }
};

}  // namespace LS50

/*
 * Converts between vectors and angles by quadrant and evaluates cubic curves. Both conversions
 * work out a magnitude from absolute values, then let the quadrant number supply the offset or the
 * signs. AngleQuadrant first passes its angle through NormalizeAngle, so callers may hand in
 * angles of several turns. Nothing is kept between calls.
 */
#include "base/curve_helpers.h"

#include <cmath>

using LS50::TVec2;

namespace {
const float kPi = 3.1415927f;
const float kTwoPi = 6.2831855f;
const float kHalfPi = 1.5707964f;
const float kThreeHalfPi = 4.712389f;
}  // namespace

int VectorQuadrant(const TVec2& v) {
  if (v.Length() == 0) return 0;
  // Later tests override earlier ones, which settles the axes.
  int q = (v.x > 0 && v.y >= 0) ? 1 : 0;
  if (v.x <= 0 && v.y > 0) q = 2;
  if (v.x < 0 && v.y <= 0) q = 3;
  if (v.x >= 0 && v.y < 0) q = 4;
  return q;
}

float VectorAngle(const TVec2& v) {
  const int q = VectorQuadrant(v);
  if (q == 0) return 0;
  const float length = v.Length();
  // The angle is measured from the axis that opens the quadrant, so y is the opposite side in 1
  // and 3, x in 2 and 4. For (-1, 1), q is 2 and pi / 2 + pi / 4 gives 3 pi / 4.
  const float a = (q == 1 || q == 3) ? std::asin(std::fabs(v.y) / length) : std::asin(std::fabs(v.x) / length);
  return float(q - 1) * kPi * 0.5f + a;
}

float NormalizeAngle(float angle) {
  // One turn at a time. Mends: where a step no longer changes the float
  // (huge or infinite angles) the loop never ended; the remainder is taken.
  while (angle >= kTwoPi) {
    const float next = angle - kTwoPi;
    if (next == angle) return NormalizeAngle(std::fmod(angle, kTwoPi));
    angle = next;
  }
  while (angle < 0) {
    const float next = angle + kTwoPi;
    // fmod keeps the sign, so a huge negative angle still needs one step up; an infinite one
    // becomes NaN, which ends both loops.
    if (next == angle) return NormalizeAngle(std::fmod(angle, kTwoPi));
    angle = next;
  }
  return angle;
}

int AngleQuadrant(float angle) {
  const float a = NormalizeAngle(angle);
  if (a >= 0 && a < kHalfPi) return 1;
  if (a >= kHalfPi && a < kPi) return 2;
  if (a >= kPi && a < kThreeHalfPi) return 3;
  if (a >= kThreeHalfPi && a < kTwoPi) return 4;
  return 0;
}

TVec2 VectorFromAngle(float angle, float length) {
  if (length == 0) return TVec2(0, 0);
  const double s = std::fabs(std::sin(double(angle)));
  const double c = std::fabs(std::cos(double(angle)));
  float x = float(c * length);
  float y = float(length * s);
  switch (AngleQuadrant(angle)) {
    case 2: x = -x; break;
    case 3: x = -x; y = -y; break;
    case 4: y = -y; break;
    default: break;
  }
  return TVec2(x, y);
}

TVec2 CubicBezier(const TVec2& p0, const TVec2& p1, const TVec2& p2, const TVec2& p3, float t) {
  const float u = 1 - t;
  return ((p0 * u * u * u + p1 * 3.0f * u * u * t) + p2 * 3.0f * u * t * t) + p3 * t * t * t;
}

TVec2 CubicBezierAt(float t, const TVec2& p0, const TVec2& p1, const TVec2& p2, const TVec2& p3) {
  // t is not clamped; values outside 0 to 1 extend the curve past its end points.
  const float u = 1 - t;
  return (u * p0 + (3 * t) * p1) * (u * u) + ((u * 3) * p2 + t * p3) * (t * t);
}

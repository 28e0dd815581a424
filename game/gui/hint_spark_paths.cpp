/*
 * Works out where each spark is at a given task time. The constructor gives a spark a row of
 * rising times, t0 to t6, and three cubic curves joined to an ellipse around the target; Position
 * then compares the time with that row and evaluates the matching piece. Sparks must be built in
 * index order, because later ones read the phase and t3 of spark 0, and sparks 8 to 15 also the t3
 * of spark 7.
 */
#include "gui/hint_spark_paths.h"

#include <algorithm>
#include <cmath>

using LS50::TVec2;

namespace {
constexpr float kPi = 3.14159265358979f;

TVec2 Add(const TVec2& a, const TVec2& b) { return TVec2(a.x + b.x, a.y + b.y); }
TVec2 Sub(const TVec2& a, const TVec2& b) { return TVec2(a.x - b.x, a.y - b.y); }
TVec2 Mul(const TVec2& a, float k) { return TVec2(a.x * k, a.y * k); }
TVec2 Abs(const TVec2& a) { return TVec2(std::fabs(a.x), std::fabs(a.y)); }
float Len(const TVec2& a) { return std::sqrt(a.x * a.x + a.y * a.y); }
TVec2 Unit(const TVec2& a) {
  const float l = Len(a);
  return l > 0 ? Mul(a, 1 / l) : TVec2(0, 0);
}

TVec2 Cubic(const std::array<TVec2, 4>& p, float f) {
  const float g = 1 - f;
  return Add(Add(Mul(p[0], g * g * g), Mul(p[1], 3 * f * g * g)), Add(Mul(p[2], 3 * f * f * g), Mul(p[3], f * f * f)));
}

float Fraction(unsigned now, unsigned from, unsigned to) {
  // The subtraction is done in double because unsigned values would wrap when now lies before
  // from. An empty span counts as finished.
  return to > from ? float(double(now) - double(from)) / float(to - from) : 1.0f;
}

// The ellipse's tangent direction at a point of it.
TVec2 Tangent(const THintSpark& s, const TVec2& at) {
  const TVec2 v = Sub(at, s.centre);
  return Unit(TVec2(s.rx * s.rx * v.y, -s.ry * s.ry * v.x));
}
}  // namespace

const TVec2 THintSparkPaths::kStartPoint(99, 90);

TVec2 THintSparkPaths::RadiiForSprite(float width, float height) {
  const float w = width / 2, h = height / 2;
  // The two formulas meet at a half size of 50: (50 + 462) / 10.24 and (50 + 50) * 0.5 are both
  // 50, so the radius does not jump there; a sprite 100 wide gets 62.5.
  return TVec2(1.25f * (w > 50 ? (w + 462) / 10.24f : (w + 50) * 0.5f),
               1.25f * (h > 50 ? (h + 334) / 7.68f : (h + 50) * 0.5f));
}

TVec2 THintSparkPaths::OrbitPoint(int i, float s) const {
  const THintSpark& spark = mSparks[i];
  const float g = 2 * kPi * spark.turns * s + spark.phase;
  return TVec2(spark.centre.x + spark.rx * std::cos(g), spark.centre.y + spark.ry * std::sin(g));
}

THintSparkPaths::THintSparkPaths(unsigned start, const TVec2& dest, float rx, float ry,
                                 const std::function<int()>& rand) {
  for (int i = 0; i < kSparks; ++i) {
    THintSpark& s = mSparks[i];
    s.t0 = start;
    s.t1 = start + 200;
    s.centre = dest;
    s.rx = rx;
    s.ry = ry;
    s.phase = -2 * kPi * float(rand() % 1000 + 125 * i) / 4000;
    if (i <= 7) {
      // Sparks are timed to join the ellipse one after another: with equal random draws spark 0
      // arrives 1300 ms after the start and spark 1 at about 1456.
      const double late = 1000.0 * (1.3 - (mSparks[0].phase - s.phase - i * kPi / 4) / (1.2 * kPi));
      s.t3 = start + unsigned(std::min(4294967295.0, std::max(0.0, late)));
    } else {
      const double b = double(rand() % 1000) / 1000;
      s.t3 = unsigned(b * mSparks[0].t3 + (1 - b) * mSparks[7].t3);
    }
    s.t2 = (s.t1 + s.t3) / 2;
    const unsigned d = unsigned(std::min(rand() % 670, 500)) + mSparks[0].t3;
    s.t4 = d + 3000;
    s.t5 = d + 3900;
    s.t6 = d + 4250;
    // Turns grow with the time on the ellipse, so each spark circles at 0.6 turns a second: 3000
    // ms gives 1.8.
    s.turns = 0.6f * float(s.t4 - s.t3) / 1000;
    // OrbitPoint reads mSparks[i], so the centre, radii, phase and turns must be set by now.
    const TVec2 entry = OrbitPoint(i, 0), exit = OrbitPoint(i, 1);

    const float a = 2 * kPi * (float(i) / 8 + float(i / 8) / 32);
    const TVec2 p0 = Add(kStartPoint, TVec2(40 * std::cos(a), 40 * std::sin(a)));
    const TVec2 out = Sub(p0, kStartPoint), o = Sub(entry, p0);
    const TVec2 p1 = Add(p0, Mul(Unit(out), Len(o) / 6));
    const TVec2 m = Mul(Add(Sub(p1, Abs(out)), entry), 0.5f);
    const TVec2 q = Add(Sub(m, p1), Abs(m));
    const TVec2 p3 = Add(m, Mul(TVec2(-q.y, q.x), 0.1f));
    const float r = Len(Sub(p3, p0)) / 4;
    const float bend = 2 * kPi * float(rand() % 1000) / 4000;
    s.seg1 = {p0, p1, Sub(p3, TVec2(r * std::cos(bend), r * std::sin(bend))), p3};

    const TVec2 q0 = p3;
    // Mirroring the last control point of seg1 about the joint keeps the direction through it, so
    // the path has no kink there.
    s.seg2 = {q0, Sub(Mul(q0, 2), s.seg1[2]), Add(entry, Mul(Tangent(s, entry), Len(Sub(entry, q0)) / 2)), entry};

    // Tangent points against the direction of circling, hence the minus below: the spark leaves
    // the ellipse the way it was moving.
    const TVec2 u = Mul(Tangent(s, exit), 50);
    const TVec2 e1 = Sub(exit, u);
    const TVec2 e3(e1.x - u.x, e1.y + std::fabs(u.y) + 50);
    s.seg3 = {exit, e1, Sub(e3, TVec2(0, 50)), e3};

    if (i >= 8) {
      s.fades = true;
      s.fadeStart = s.t0 + unsigned(double(s.t3 - s.t0) * (rand() % 1000) / 1000);
      s.fadeEnd = s.fadeStart + 400;
    }
  }
}

TVec2 THintSparkPaths::Position(int i, unsigned now) const {
  const THintSpark& s = mSparks[i];
  if (now <= s.t0) return kStartPoint;
  if (now <= s.t1) {
    const float f = Fraction(now, s.t0, s.t1);
    return Add(kStartPoint, Mul(Sub(s.seg1[0], kStartPoint), f));
  }
  if (now <= s.t2) return Cubic(s.seg1, Fraction(now, s.t1, s.t2));
  if (now <= s.t3) return Cubic(s.seg2, Fraction(now, s.t2, s.t3));
  if (now <= s.t4) return OrbitPoint(i, Fraction(now, s.t3, s.t4));
  return Cubic(s.seg3, Fraction(now, s.t4, s.t5));
}

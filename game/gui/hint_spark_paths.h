#pragma once
// The flight of the sixteen hint sparks: each leaves the hint corner on a
// curved path (two cubic segments), circles the target on an ellipse and
// drops away (a third segment). Pure geometry and timing in task
// milliseconds, so that the task only places sprites.

#include <array>
#include <functional>

#include "core/base/vec.h"

struct THintSpark {
  std::array<LS50::TVec2, 4> seg1, seg2, seg3;
  unsigned t0 = 0, t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0, t6 = 0;
  LS50::TVec2 centre{0, 0};
  float rx = 0, ry = 0, phase = 0, turns = 0;
  bool fades = false;  // sparks 8 to 15 fade out in their window
  unsigned fadeStart = 0, fadeEnd = 0;
};

class THintSparkPaths {
 public:
  static constexpr int kSparks = 16;
  static const LS50::TVec2 kStartPoint;

  // start: task time when the sparks leave; rand: the next value of the
  // seeded generator.
  THintSparkPaths(unsigned start, const LS50::TVec2& dest, float rx, float ry, const std::function<int()>& rand);

  // The ellipse around a target sprite whose texture is w by h pixels.
  static LS50::TVec2 RadiiForSprite(float width, float height);
  LS50::TVec2 Position(int spark, unsigned now) const;
  LS50::TVec2 OrbitPoint(int spark, float s) const;
  const THintSpark& Spark(int spark) const { return mSparks[spark]; }

 private:
  std::array<THintSpark, kSparks> mSparks;
};

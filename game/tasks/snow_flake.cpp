#include "tasks/snow_flake.h"

#include <algorithm>

#include "base/lua_table_wrapper.h"
#include "render/sprite.h"
#include "tasks/sprite_task_util.h"

namespace {

// Segment k runs from k s to k + 1 s: four Bezier points, then three
// quadratic control values of the turn (radians) and of the scale.
struct SSegment {
  float p[4][2];
  float turn[3];
  float scale[3];
};

const SSegment kPath[TSnowFlake::kSegments] = {
    {{{264, 715}, {679, 736}, {847, 690}, {898, 453}}, {0, 2, 4}, {2.0f, 1.6f, 0.9f}},
    {{{898, 453}, {949, 211}, {828, 109}, {678, 102}}, {4, 5.5f, 6.5f}, {0.9f, 0.7f, 0.4f}},
    {{{678, 102}, {504, 94}, {466, 153}, {474, 250}}, {6.5f, 8, 8}, {0.4f, 0.36f, 0.26f}},
    {{{474, 250}, {492, 375}, {577, 367}, {630, 333}}, {8, 8, 6.6f}, {0.263f, 0.23f, 0.19f}},
    {{{630, 333}, {675, 306}, {691, 186}, {600, 187}}, {6.6f, 5.2f, 4.4f}, {0.19f, 0.18f, 0.16f}},
    {{{600, 187}, {556, 191}, {537, 237}, {594, 242}}, {4.4f, 3.6f, 3.0f}, {0.16f, 0.15f, 0.14f}},
};

float Quadratic(const float (&c)[3], float u) { return (1 - u) * (1 - u) * c[0] + 2 * u * (1 - u) * c[1] + u * u * c[2]; }

float Cubic(const SSegment& s, int axis, float u) {
  const float v = 1 - u;
  return v * v * v * s.p[0][axis] + 3 * u * v * v * s.p[1][axis] + 3 * u * u * v * s.p[2][axis] +
         u * u * u * s.p[3][axis];
}

}  // namespace

void TSnowFlake::Setup() {
  mTarget = GetSprite();
  mElapsed = mParams->GetReal("elapsedtime", 0);
  mPrevious = GetTime();
}

void TSnowFlake::SaveProgress() { mParams->SetReal("elapsedtime", mElapsed); }

void TSnowFlake::PoseAt(float t, LS50::TVec2& position, float& angle, float& scale) {
  // The last segment's end stands for any time past the path.
  const int k = std::min(std::max(static_cast<int>(t), 0), kSegments - 1);
  const float u = std::min(std::max(t - static_cast<float>(k), 0.0f), 1.0f);
  const SSegment& s = kPath[k];
  angle = Quadratic(s.turn, u);
  scale = Quadratic(s.scale, u);
  position = LS50::TVec2(Cubic(s, 0, u), Cubic(s, 1, u));
}

bool TSnowFlake::Animate() {
  mNow = GetTime();
  mElapsed += TaskUtil::StepSeconds(mNow, mPrevious);
  mPrevious = mNow;
  // At exactly the path's end no segment applies: the pose stays as it was.
  if (mElapsed == kDuration) return true;
  LS50::TVec2 at;
  float angle = 0, scale = 1;
  PoseAt(std::min(mElapsed, kDuration), at, angle, scale);
  TaskUtil::SetPose(*mTarget, angle, scale, LS50::TVec3(at.x, at.y, 1));
  return mElapsed < kDuration;
}

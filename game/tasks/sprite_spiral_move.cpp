/*
 * Flies a sprite in three legs from its start through two fixed waypoints to "dest", circling
 * around the straight line while it turns and changes size. Animate advances the leg clock and the
 * angle, rebuilds the sprite's matrix from rotation, scale and position, and gets the position
 * from LegPoint, which also moves on to the next leg. Without a loop the task ends after the third
 * leg; with one it flies on with the end points exchanged.
 */
#include "tasks/sprite_spiral_move.h"

#include <cmath>
#include <utility>

#include "core/base/matrix.h"
#include "base/lua_table_wrapper.h"
#include "tasks/sprite_task_util.h"

using LS50::TVec2;
using namespace TaskUtil;

namespace {
// The two waypoints every flight passes, in the parent's pixels.
const TVec2 kFirstWaypoint(523, 155);
const TVec2 kSecondWaypoint(427, 271);
const float kRadius = 64;
}  // namespace

void TSpriteSpiralMove::Read(bool restoring) {
  mSprite = GetSprite();
  mDest = ReadPoint(mParams, "dest", TVec2());
  TVec2 here = GetPosition(*mSprite);
  mStart = TVec2(mParams->GetReal("start_pos_x", here.x), mParams->GetReal("start_pos_y", here.y));
  mStartScale = 1;
  if (restoring) {
    // A restored flight gives each remaining leg the whole "dur" and never
    // loops: neither the division by three nor the loop flag is kept.
    mLegDuration = mParams->GetReal("dur", 0);
    mLegTime = mParams->GetReal("time_prog", 0);
    mLeg = mParams->GetInt("phase", 0);
    mDestScale = mParams->GetReal("dest_scale", 0);
    mAngle = mParams->GetReal("ang", 0);
    return;
  }
  // The time is shared equally whatever the distances: a "dur" of 6 gives each leg 2 seconds.
  mLegDuration = mParams->GetReal("dur", 0) / 3;
  mLegTime = 0;
  bLoop = mParams->GetInt("loop", 0) == 1;
  if (bLoop) SetSuspend(true);
  SetPosition(*mSprite, mStart);
  SetScale(*mSprite, 1, 1);
  mParams->SetReal("start_pos_x", mStart.x);
  mParams->SetReal("start_pos_y", mStart.y);
  mDestScale = mParams->GetReal("scale", 0);
  mParams->SetReal("dest_scale", mDestScale);
  mAngle = 0;
  mLeg = 0;
}

void TSpriteSpiralMove::SaveProgress() { mParams->SetReal("time_prog", mLegTime); }

TVec2 TSpriteSpiralMove::LegPoint(const TVec2& a, const TVec2& b) {
  float d = mLegTime / mLegDuration;
  if (!(d >= 0)) d = 0;  // also a 0/0 of a zero leg
  if (d > 1) {
    // The only place that advances the leg, so calling LegPoint twice in a frame could skip one.
    ++mLeg;
    if (!bLoop) mParams->SetInt("phase", mLeg);
    d = 1;
  }
  // Eases in and out: a quarter of the time covers about 0.16 of the leg, half the time exactly
  // half.
  float s = d * d * (3 - 2 * d);
  TVec2 p = a * (1 - s) + b * s;
  TVec2 toEnd = b - p, leg = b - a;
  float distance = std::sqrt(toEnd.x * toEnd.x + toEnd.y * toEnd.y);
  float half = std::sqrt(leg.x * leg.x + leg.y * leg.y) / 2;
  // The circle widens to 32 at the middle of the leg and closes to 0 at its end, so the path meets
  // each waypoint without a jump even though phi restarts at 0.
  float r = distance > half ? kRadius * s : kRadius * (1 - s);
  float phi = mLegTime * 10;
  return TVec2(p.x + r * std::cos(phi), p.y + r * std::sin(phi));
}

bool TSpriteSpiralMove::Animate() {
  unsigned now = GetTime();
  if (!bStarted) {
    mPrevTime = now;
    bStarted = true;
    return true;
  }
  float step = (now - mPrevTime) * 0.001f;
  mLegTime += step;
  mAngle += step * 2.5f;
  // Replaces the whole matrix, so scale and position must be applied again afterwards; in return
  // neither builds up from frame to frame.
  mSprite->mSpec.matrix = LS50::RotationMatrix(mAngle);
  float f = mLegTime / mLegDuration;
  if (!(f >= 0)) f = 0;
  if (f > 1) f = 1;
  float c = 0;
  // Runs before LegPoint can change mLeg, so scale and position belong to the same leg. Each leg
  // starts at the scale where the last one ended: 1, 0.4, 0.2, then mDestScale.
  switch (mLeg) {
    case 0: c = 0.4f * f + mStartScale * (1 - f); break;
    case 1: c = 0.2f * f + 0.4f * (1 - f); break;
    case 2: c = mDestScale * f + 0.2f * (1 - f); break;
    default: break;
  }
  LS50::TDrawSpec scaled(TVec2(0, 0), 1.0f, c, 0);
  mSprite->mSpec = mSprite->mSpec.GetRelative(scaled);
  TVec2 position;
  switch (mLeg) {
    case 0: position = LegPoint(mStart, kFirstWaypoint); break;
    case 1: position = LegPoint(kFirstWaypoint, kSecondWaypoint); break;
    case 2: position = LegPoint(kSecondWaypoint, mDest); break;
    default: position = GetPosition(*mSprite); break;
  }
  SetPosition(*mSprite, position);
  if (!bLoop) {
    mParams->SetReal("pos_x", position.x);
    mParams->SetReal("pos_y", position.y);
    mParams->SetReal("cur_scale", c);
    mParams->SetReal("ang", mAngle);
  }
  if (mLegTime >= mLegDuration) {
    if (bLoop) {
      mLegTime = 0;
      if (mLeg > 2) {
        mLeg = 0;
        // The next flight runs back to the old start, but passes the waypoints in the same order
        // and begins at mStartScale again.
        std::swap(mStart, mDest);
      }
    } else {
      if (mLeg > 2) return false;
      mLegTime = 0;
    }
  }
  mPrevTime = now;
  return true;
}

/*
 * Moves a sprite along a line in two eased halves, from mFrom to mTo and then to mBack. Read fixes
 * the three points from the sprite's place, and Animate blends between them by the elapsed time.
 */
#include "cutscenes/logo_task.h"

#include <cmath>

#include "base/lua_table_wrapper.h"
#include "tasks/sprite_task_util.h"

using LS50::TVec2;
using LS50::TVec3;

namespace {
float Smooth(float u) {
  // The negated test also turns a NaN into 0, which 0/0 gives when "dur" is 0.
  if (!(u > 0)) u = 0;
  if (u > 1) u = 1;
  return (3 - 2 * u) * u * u;
}
void MoveTo(LS50::TSprite& sprite, const TVec3& point) { TaskUtil::SetPosition(sprite, TVec2(point.x, point.y)); }
}  // namespace

void TLogoTask::Read(bool restoring) {
  mTarget = GetSprite();
  mAngle = mParams->GetReal("ang", 0) * 3.14159f / 180;
  mDuration = mParams->GetReal("dur", 1);
  mRadius = mParams->GetReal("radius", 16);
  // Nothing is saved: a restored task starts a new outward push from
  // wherever its sprite stands.
  int kind = restoring ? 1 : mParams->GetInt("type", 0);
  TVec2 p = TaskUtil::GetPosition(*mTarget);
  float c = std::cos(mAngle), s = std::sin(mAngle);
  // With the sprite at x 100, angle 0 and radius 16, kind 1 goes from 100 to 116 and rests at 108;
  // the others jump to 92, go to 108 and rest at 100.
  if (kind == 1) {
    mFrom = mCurrent = TVec3(p.x, p.y, 1);
    mTo = TVec3(p.x + mRadius * c, p.y + mRadius * s, 1);
    mBack = TVec3((mFrom.x + mTo.x) / 2, (mFrom.y + mTo.y) / 2, 1);
  } else {
    mBack = TVec3(p.x, p.y, 1);
    mFrom = mCurrent = TVec3(p.x - mRadius / 2 * c, p.y - mRadius / 2 * s, 1);
    mTo = TVec3(p.x + mRadius / 2 * c, p.y + mRadius / 2 * s, 1);
    MoveTo(*mTarget, mFrom);
  }
  mElapsed = 0;
}

bool TLogoTask::Animate() {
  mNow = GetTime();
  if (!bStarted) {
    mLastTime = mNow;
    bStarted = true;
    return true;
  }
  mElapsed += (mNow - mLastTime) * 0.001f;
  float half = mDuration / 2;
  if (!bSecondHalf) {
    float e = Smooth(mElapsed / half);
    if (mElapsed >= half) {
      // The rest of this pass is not carried into the second half.
      mElapsed = half;
      MoveTo(*mTarget, mTo);
      bSecondHalf = true;
    }
    mCurrent = mFrom * (1 - e) + mTo * e;
  }
  // Not an else: the step that ends the first half also runs this, with e at 0.
  if (bSecondHalf) {
    float e = Smooth((mElapsed - half) / half);
    mCurrent = mBack * e + mTo * (1 - e);
    if (mElapsed >= mDuration) {
      MoveTo(*mTarget, mBack);
      return false;
    }
  }
  MoveTo(*mTarget, mCurrent);
  mLastTime = mNow;
  return true;
}

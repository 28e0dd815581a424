/*
 * Two tasks write shear straight into a sprite's matrix, leaving its other entries to whatever
 * else moves the sprite. The first blends m10 and m01 from start to end values, with a progress
 * and a direction for each axis that SaveProgress stores for a restored run. The second swings m10
 * between two limits and stores its progress on each timed frame, along with the shear it must put
 * back at the end.
 */
#include "tasks/sprite_shear.h"

#include <cmath>

#include "base/lua_table_wrapper.h"
#include "tasks/sprite_task_util.h"

namespace {
const double kPi = 3.1415927f;
}

void TSpriteScrew::Read(bool restoring) {
  mSprite = GetSprite();
  LS50::TVec2 end = TaskUtil::ReadPoint(mParams, "screw", LS50::TVec2());
  LS50::TVec2 start =
      TaskUtil::ReadPoint(mParams, "start", LS50::TVec2(mSprite->mSpec.matrix(1, 0), mSprite->mSpec.matrix(0, 1)));
  LS50::TVec2 duration = TaskUtil::ReadPoint(mParams, "dur", LS50::TVec2());
  for (int axis = 0; axis < 2; ++axis) {
    mShear[axis].end = end[axis];
    mShear[axis].start = start[axis];
    // A zero duration becomes 1 second, so the division in Animate is always defined: "dur" (2, 0)
    // gives 2 and 1.
    mDuration[axis] = std::fabs(duration[axis]) == 0 ? 1 : std::fabs(duration[axis]);
  }
  bPingPong = mParams->GetInt("oscillation", 0) == 1;
  if (bPingPong) SetSuspend(true);
  TaskUtil::RecentreZero(*mSprite, mParams);
  // The clock starts here, so the first Animate call already moves the shear.
  mPrevTime = GetTime();
  if (restoring) {
    mProgress[0] = mParams->GetReal("mProgrX", 0);
    mProgress[1] = mParams->GetReal("mProgrY", 0);
    mDir[0] = mParams->GetReal("mDirX", 0);
    mDir[1] = mParams->GetReal("mDirY", 0);
  } else {
    mProgress[0] = mProgress[1] = 0;
    mDir[0] = mDir[1] = 1;
  }
}

void TSpriteScrew::SaveProgress() {
  mParams->SetReal("mProgrX", mProgress[0]);
  mParams->SetReal("mProgrY", mProgress[1]);
  mParams->SetReal("mDirX", mDir[0]);
  mParams->SetReal("mDirY", mDir[1]);
}

bool TSpriteScrew::Animate() {
  unsigned now = GetTime();
  float s = TaskUtil::StepSeconds(now, mPrevTime);
  mPrevTime = now;
  for (int axis = 0; axis < 2; ++axis) mProgress[axis] += s / mDuration[axis] * mDir[axis];
  bool answer = true;
  if (mProgress[0] > 1) {
    mProgress[0] = 1;
    // Only a provisional end: the axis 1 test below turns the answer back to true while that axis
    // has not passed 1. A finished axis 0 is held at 1 and passes it again on the next timed step,
    // so the answer is worked out anew each frame.
    answer = false;
    if (bPingPong) {
      mDir[0] = -mDir[0];
      answer = true;
    }
  }
  if (mProgress[0] < 0) {
    mProgress[0] = 0;
    mDir[0] = -mDir[0];
  }
  if (mProgress[1] > 1) {
    mProgress[1] = 1;
    if (bPingPong) {
      mDir[1] = -mDir[1];
      answer = true;
    }
  } else {
    answer = true;
  }
  if (mProgress[1] < 0) {
    mProgress[1] = 0;
    mDir[1] = -mDir[1];
  }
  double h = kPi * mProgress[0] * mProgress[0];
  double g = kPi * mProgress[0] * mProgress[1];
  const TAxisShear& x = mShear[0];
  const TAxisShear& y = mShear[1];
  // The two weights add up to 1, because 1 + sin(-a) is 1 - sin(a). At progress 0.5, h is a
  // quarter of pi, so the end value weighs about 0.38 and the start 0.62; at progress 1 only the
  // end value is left.
  mSprite->mSpec.matrix(1, 0) = static_cast<float>(x.start * (1 + std::sin(-h / 2)) + x.end * std::sin(h / 2));
  mSprite->mSpec.matrix(0, 1) = static_cast<float>(y.start * (1 + std::sin(-g / 2)) + y.end * std::sin(g / 2));
  return answer;
}

// ---- sine skew ----

void TSpriteSkewX::Read(bool restoring) {
  mSprite = GetSprite();
  const TLuaTableWrapper* skew = mParams->FindChild("scew");
  mDuration = skew ? skew->GetReal("dur", 0) : 0;
  mMin = skew ? skew->GetReal("min", 0) : 0;
  mMax = skew ? skew->GetReal("max", 0) : 0;
  float m10 = mSprite->mSpec.matrix(1, 0);
  if (restoring) {
    mStartValue = mParams->GetReal("scwe_start", m10);
  } else {
    mStartValue = m10;
    // Stored because a restored sprite may be in mid-swing, when its own m10 is no longer the
    // value to return to.
    mParams->SetReal("scwe_start", m10);
  }
}

bool TSpriteSkewX::Animate() {
  mNow = GetTime();
  if (!bStarted) {
    mPrevTime = mNow;
    bStarted = true;
    mProgress = mParams->GetReal("scew_prog", 0);
    return true;
  }
  mProgress += TaskUtil::StepSeconds(mNow, mPrevTime) / mDuration;
  // A zero cycle on a frame without time (0/0) holds the middle of the range.
  if (std::isnan(mProgress)) mProgress = 0;
  mParams->SetReal("scew_prog", mProgress);
  if (mProgress >= 1) {
    // bKeepRunning decides between another cycle and the end.
    if (!bKeepRunning) {
      mSprite->mSpec.matrix(1, 0) = mStartValue;
      return false;
    }
    mProgress = 0;
  }
  const double kTwoPi = 6.2831855f;
  // The sine is mapped from -1..1 to mMin..mMax. With limits -0.2 and 0.4 a cycle starts at 0.1,
  // peaks at 0.4 after a quarter and reaches -0.2 after three quarters.
  mSprite->mSpec.matrix(1, 0) =
      static_cast<float>(mMin + (std::sin(kTwoPi * mProgress) + 1) * 0.5 * (mMax - mMin));
  mPrevTime = mNow;
  return true;
}

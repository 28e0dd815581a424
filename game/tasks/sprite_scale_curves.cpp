/*
 * Two tasks step a sprite's uniform scale toward a target, one Animate call per frame, and answer
 * false on arrival unless looping. Read takes the settings from the Lua parameters; Animate turns
 * the clock into a step, works out the new scale, stores it as "cur_scale" and writes it to the
 * sprite. When read again, the first task starts afresh from that stored scale, while the second
 * places itself by elapsed time on a curve from "begin_scale".
 */
#include "tasks/sprite_scale_curves.h"

#include <cmath>

#include "base/lua_table_wrapper.h"
#include "tasks/easing.h"
#include "tasks/sprite_task_util.h"

using namespace TaskUtil;

// ---- scale with a delay and curves ----

void TSpriteScaleAlt::Read(bool) {
  mSprite = GetSprite();
  mDest = mParams->GetReal("dest", 0);
  mSpeed = std::fabs(mParams->GetReal("vel", 0));
  mDuration = std::fabs(mParams->GetReal("dur", 0));
  bLoop = mParams->GetInt("loop", 0) == 1;
  mDelay = mParams->GetReal("delay", 0);
  mScaleType = mParams->GetInt("scaletype", 0);
  SetSuspend(bLoop);
  // A nonzero "vel" wins over "dur". Each is made the inverse of the other, so a "vel" of 0.5
  // gives a duration of 2.
  bBySpeed = mSpeed != 0;
  if (bBySpeed)
    mDuration = 1 / mSpeed;
  else
    mSpeed = 1 / mDuration;
  mProgress = 0;
  mCurrent = mParams->GetReal("cur_scale", 1);
  mStart = mCurrent;
  bGrowing = mCurrent < mDest;
  RecentreFull(*mSprite, mParams);
}

void TSpriteScaleAlt::Write(float scale) { SetScale(*mSprite, scale, scale); }

bool TSpriteScaleAlt::Animate() {
  unsigned now = GetTime();
  if (mPrevTime == 0) mPrevTime = now;
  float s = StepSeconds(now, mPrevTime);
  mPrevTime = now;
  if (mDelay > 0) {
    // Time left over when the delay runs out is dropped: with 0.01 left and a step of 0.016,
    // scaling begins on the next frame.
    mDelay -= s;
  } else {
    mElapsed += s;
    if (mScaleType == 3) {
      mSpeed = 1 / mDuration;
      // From 1 upward the loss is proportional to the scale. Below 1 the reciprocal grows evenly,
      // which keeps the scale above 0: at speed 1 and a step of 0.5, a scale of 0.5 becomes 1 /
      // 2.5 = 0.4.
      if (mCurrent >= 1)
        mCurrent -= s * mSpeed * mCurrent;
      else
        mCurrent = 1 / (1 / mCurrent + s * mSpeed);
    } else if (bBySpeed) {
      if (bGrowing)
        mCurrent += s * mSpeed;
      else if (mCurrent >= 1)
        mCurrent -= s * mSpeed;
      else
        mCurrent = mCurrent / (1 + s * mSpeed);
    } else {
      mProgress = mElapsed / mDuration;
      // No duration and no time passed (0/0): arrived.
      if (std::isnan(mProgress)) mProgress = 1;
      double f = mProgress;
      // The roots give a quick start and a slow end: after a quarter of the time type 1 is half
      // way and type 2 about 0.71 of the way.
      if (mScaleType == 1) f = std::sqrt(static_cast<double>(mProgress));
      if (mScaleType == 2) f = std::sqrt(std::sqrt(static_cast<double>(mProgress)));
      mCurrent = mStart + (mDest - mStart) * static_cast<float>(f);
    }
  }
  // A zero duration on a frame without time: arrive rather than write a
  // non-finite scale.
  if (!std::isfinite(mCurrent)) mCurrent = mDest;
  mParams->SetReal("cur_scale", mCurrent);
  // A step may pass the target, so arrival is tested by direction and the exact target is written
  // below.
  bool arrived = bGrowing ? mCurrent >= mDest : mCurrent <= mDest;
  if (!arrived) {
    Write(mCurrent);
    return true;
  }
  if (bLoop) {
    mElapsed = mProgress = 0;
    mCurrent = mStart;
    Write(mCurrent);
    return true;
  }
  mCurrent = mDest;
  Write(mCurrent);
  return false;
}

// ---- scale through an easing curve ----

void TSpriteScaleByDuration::Read(bool restoring) {
  mSprite = GetSprite();
  mDest = mParams->GetReal("dest", 0);
  mDuration = mParams->GetReal("dur", 0);
  mElapsed = mParams->GetReal("passed", 0);
  mMode = mParams->GetInt("method", 7);
  mPower = mParams->GetInt("value", 1);
  mBegin = mParams->GetReal("begin_scale", 1);
  mCurrent = mParams->GetReal("cur_scale", mBegin);
  if (restoring) {
    mChange = mParams->GetReal("delta_scale", 0);
  } else {
    mChange = mDest - mBegin;
    mParams->SetReal("delta_scale", mChange);
  }
}

bool TSpriteScaleByDuration::Animate() {
  mNow = GetTime();
  if (!bStarted) {
    mPrevTime = mNow;
    bStarted = true;
    return true;
  }
  mElapsed += StepSeconds(mNow, mPrevTime);
  float t = mElapsed / mDuration;
  // 0/0 (no duration, no time passed) counts as the end.
  if (t >= 1 || std::isnan(t)) {
    mCurrent = mDest;
    RebuildScale(*mSprite, mCurrent, false);
    return false;
  }
  // A negative "passed" holds the start of the curve until the elapsed time has climbed back to 0.
  if (t < 0) t = 0;
  mCurrent = mBegin + mChange * ApplyEasing(&t, mMode, mPower);
  mParams->SetReal("cur_scale", mCurrent);
  RebuildScale(*mSprite, mCurrent, false);
  mPrevTime = mNow;
  return true;
}

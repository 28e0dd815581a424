/*
 * Two tasks drive a sprite's scale and alpha together from a progress value that runs from 0 to 1
 * over "dur". In both, the first Animate call only starts the clock and later calls add the time
 * since the previous one. The first task ends at its target scale with alpha 0. The second returns
 * to its starting scale with alpha 0 and begins the next cycle.
 */
#include "tasks/sprite_scale_fade.h"

#include <cmath>

#include "base/lua_table_wrapper.h"
#include "tasks/sprite_task_util.h"

void TSpriteScaleAndAlpha::Read(bool restoring) {
  mSprite = GetSprite();
  mDest = mParams->GetReal("dest", 0);
  mSpeed = std::fabs(mParams->GetReal("vel", 0));
  mDuration = std::fabs(mParams->GetReal("dur", 0));
  mProgress = 0;
  mStart = mCurrent = mParams->GetReal("cur_scale", 1);
  bGrowing = mDest > mStart;
  TaskUtil::RecentreZero(*mSprite, mParams);
  if (!restoring) mParams->SetReal("cur_scale", 1);
}

bool TSpriteScaleAndAlpha::Animate() {
  unsigned now = GetTime();
  if (!bStarted) {
    mPrevTime = now;
    bStarted = true;
    return true;
  }
  float s = TaskUtil::StepSeconds(now, mPrevTime);
  mProgress += s / mDuration;
  // No duration and no time passed (0/0): nothing has happened yet.
  if (std::isnan(mProgress)) mProgress = 0;
  // Growth eases in with the square of the progress, while shrinking runs evenly by "vel". The end
  // is set by "dur" in both cases, so a shrinking sprite takes its target scale there wherever
  // "vel" has brought it.
  if (bGrowing)
    mCurrent = mStart + mProgress * mProgress * (mDest - mStart);
  else
    mCurrent -= s * mSpeed;
  // The fade is slow at first: half way through, alpha is still 1 - 0.25 = 0.75.
  mAlpha = 1 - mProgress * mProgress;
  mParams->SetReal("cur_scale", mCurrent);
  if (mProgress >= 1) {
    mCurrent = mDest;
    TaskUtil::RebuildScale(*mSprite, mCurrent, false);
    mSprite->mSpec.alpha = 0;
    return false;
  }
  TaskUtil::RebuildScale(*mSprite, mCurrent, false);
  mSprite->mSpec.alpha = mAlpha;
  mPrevTime = now;
  return true;
}

void TSpriteScaleAlphaLoop::Start() {
  mSprite = GetSprite();
  mPeak = mParams->GetReal("alpha", 0);
  mDelay = mParams->GetReal("delay", 0);
  bDelaying = mDelay > 0;
  mDuration = std::fabs(mParams->GetReal("dur", 0));
  mStartAlpha = 0;
  // The fraction of the cycle at which alpha peaks: with "dur" 2 and "turn" 0.25 it rises for 0.5
  // seconds and falls for 1.5.
  mTurn = mParams->GetReal("turn", 0);
  mDest = mParams->GetReal("dest", 0);
  mCurrent = mCycleStart = mLerpStart = mParams->GetReal("cur_scale", 1);
  TaskUtil::RecentreCentreOnly(*mSprite, mParams);
}

// The glow starts afresh from its parameters: read partly, a restored loop
// would show nothing and shrink its picture to 0 every cycle.
void TSpriteScaleAlphaLoop::Resume() { Start(); }

bool TSpriteScaleAlphaLoop::Animate() {
  unsigned now = GetTime();
  if (!bStarted) {
    mPrevTime = now;
    bStarted = true;
    return true;
  }
  float s = TaskUtil::StepSeconds(now, mPrevTime);
  if (bDelaying) {
    mDelayElapsed += s;
    if (!(mDelay > mDelayElapsed)) {
      bDelaying = false;
      mDelayElapsed = 0;
    }
  } else {
    // A zero-length cycle would divide by zero: it holds the end of a cycle.
    if (mDuration > 0) mProgress += s / mDuration;
    float& alpha = mSprite->mSpec.alpha;
    if (!(mDuration > 0) || mProgress >= 1) {
      // All three counters restart together, or the next rise would not begin at 0. Progress
      // beyond 1 is dropped, not carried over.
      alpha = 0;
      mCurrent = mCycleStart;
      mProgress = mRising = mFalling = 0;
    } else {
      // The order of the tests keeps both divisors above 0: a turn of 0 never enters the rise, and
      // with a turn of 1 the cycle ends before the fall.
      if (mProgress < mTurn) {
        mRising += s / (mTurn * mDuration);
        alpha = mStartAlpha + mRising * (mPeak - mStartAlpha);
      } else {
        mFalling += s / (mDuration - mTurn * mDuration);
        alpha = mPeak - mFalling * (mPeak - mStartAlpha);
      }
      mCurrent = mLerpStart + (mDest - mLerpStart) * mProgress;
    }
    TaskUtil::SetScale(*mSprite, mCurrent, mCurrent);
  }
  mPrevTime = now;
  return true;
}

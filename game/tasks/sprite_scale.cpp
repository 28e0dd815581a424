/*
 * Moves a sprite's scale toward a target, either as one uniform factor or separately for each
 * axis. The uniform tasks go through TaskUtil or multiply the matrix, while the per-axis ones
 * write its two diagonal entries directly and so treat those entries as the plain scale. Read or
 * Start captures the starting scale, and Animate or ApplyProgress then derives each new value from
 * it or from the value before. Some tasks keep their progress in mParams while animating, others
 * write it in SaveProgress.
 */
#include "tasks/sprite_scale.h"

#include <cmath>

#include "base/lua_table_wrapper.h"
#include "tasks/sprite_task_util.h"

void TSpriteScale::Read(bool) {
  mSprite = GetSprite();
  mDest = mParams->GetReal("dest", 0);
  mSpeed = std::fabs(mParams->GetReal("vel", 0));
  mDuration = std::fabs(mParams->GetReal("dur", 0));
  bLoop = mParams->GetInt("loop", 0) == 1;
  SetSuspend(bLoop || mParams->GetInt("suspend", 0) == 1);
  mProgress = 0;
  // A nonzero speed takes precedence, and the duration is then ignored.
  bBySpeed = mSpeed != 0;
  // Animate keeps this key up to date, so a restored task goes on from its last scale without a
  // separate branch.
  mCurrent = mParams->GetReal("cur_scale", 1);
  mLoopStart = mStart = mCurrent;
  bGrowing = mCurrent < mDest;
  TaskUtil::RecentreFull(*mSprite, mParams);
}

bool TSpriteScale::Animate() {
  mNow = GetTime();
  if (!bStarted) {
    mPrevTime = mNow;
    bStarted = true;
    return true;
  }
  float step = TaskUtil::StepSeconds(mNow, mPrevTime);
  if (bBySpeed) {
    mCurrent += bGrowing ? step * mSpeed : -step * mSpeed;
  } else {
    mProgress += step / mDuration;
    // No duration and no time passed (0/0): count as arrived rather than
    // writing a non-finite scale.
    if (std::isnan(mProgress)) mProgress = 2;
    // Over 2 s from 1 to 3, a step of 0.5 s adds 0.25 to the progress and gives 1.5.
    mCurrent = mStart + mProgress * (mDest - mStart);
  }
  mParams->SetReal("cur_scale", mCurrent);
  // By speed the progress stays 0, so its test matters only for a run over a duration.
  bool arrived = mCurrent == mDest || (bGrowing && mCurrent > mDest) || (!bGrowing && mCurrent < mDest) ||
                 mProgress > 1;
  if (!arrived) {
    TaskUtil::RebuildScale(*mSprite, mCurrent, false);
    mPrevTime = mNow;
    return true;
  }
  // A loop does not swing back: it jumps to the scale it began with and heads for the destination
  // again.
  if (bLoop) {
    mProgress = 0;
    mCurrent = mLoopStart;
    TaskUtil::SetScale(*mSprite, mCurrent, mCurrent);
    return true;
  }
  mCurrent = mDest;
  TaskUtil::RebuildScale(*mSprite, mCurrent, false);
  return false;
}

void TSpriteScale_relative::Start() {
  mSprite = GetSprite();
  // The base must be known before ReadParams, which subtracts it from the target. Resume takes the
  // saved base instead, since the sprite's scale may have changed since the start.
  mBase = mSprite->mSpec.matrix(0, 0);
  ReadParams();
}

void TSpriteScale_relative::Resume() {
  mSprite = GetSprite();
  mBase = mParams->GetReal("scale_0", 0);
  ReadParams();
}

void TSpriteScale_relative::ReadParams() {
  mProgress = mParams->GetReal("progress", 0);
  // The parameter is the final scale, not a difference: base 0.5 and value 2 give a change of 1.5.
  mChange = mParams->GetReal("value", 0) - mBase;
  ReadPhases();
}

void TSpriteScale_relative::ApplyProgress() {
  float s = mBase + mChange * mProgress;
  if (bAbsolute) {
    TaskUtil::RebuildScale(*mSprite, s, true);
    return;
  }
  // An instant phase takes no step: the whole change applies at once.
  float previous = bInstant ? mBase : s - mChange * mStep;
  // From a scale of 0 the factor would be infinite and the matrix lost.
  if (previous != 0) mSprite->mSpec.matrix.Scale(s / previous);
}

void TSpriteScale_relative::SaveProgress() {
  mParams->SetReal("progress", mProgress);
  mParams->SetReal("scale_0", mBase);
}

namespace {
// The sprite's scale entry of one axis (m00 or m11).
float& Axis(LS50::TSprite& sprite, int axis) { return sprite.mSpec.matrix(axis, axis); }
}  // namespace

void TSpriteScaleXY::Read(bool restoring) {
  mSprite = GetSprite();
  LS50::TVec2 dest = TaskUtil::ReadPoint(mParams, "scale", LS50::TVec2());
  LS50::TVec2 speed = TaskUtil::ReadPoint(mParams, "vel", LS50::TVec2());
  bStarted = false;
  static const char* const kKeys[2] = {"CurScale_x", "CurScale_y"};
  for (int axis = 0; axis < 2; ++axis) {
    mDest[axis] = dest[axis];
    mSpeed[axis] = std::fabs(speed[axis]);
    mCurrent[axis] = restoring ? mParams->GetReal(kKeys[axis], Axis(*mSprite, axis)) : Axis(*mSprite, axis);
    // An axis already at its destination counts as done from the start, and Animate leaves its
    // matrix entry alone.
    bDone[axis] = mCurrent[axis] == mDest[axis];
    bGrowing[axis] = mDest[axis] > mCurrent[axis];
  }
  if (!restoring) TaskUtil::RecentrePlain(*mSprite, mParams);
}

bool TSpriteScaleXY::Animate() {
  unsigned now = GetTime();
  if (!bStarted) {
    mPrevTime = now;
    bStarted = true;
    return true;
  }
  float s = TaskUtil::StepSeconds(now, mPrevTime);
  static const char* const kKeys[2] = {"CurScale_x", "CurScale_y"};
  for (int axis = 0; axis < 2; ++axis) {
    if (bDone[axis]) continue;
    float& current = mCurrent[axis];
    current += bGrowing[axis] ? s * mSpeed[axis] : -s * mSpeed[axis];
    if (current == mDest[axis] || (bGrowing[axis] && current > mDest[axis]) ||
        (!bGrowing[axis] && current < mDest[axis])) {
      current = mDest[axis];
      bDone[axis] = true;
    }
    mParams->SetReal(kKeys[axis], current);
    Axis(*mSprite, axis) = current;
  }
  // The axes finish independently: going from 1 to 2 and from 1 to 1.5, both at 1 per second, the
  // second stops after 0.5 s and waits for the first. An axis with speed 0 that is not at its
  // destination keeps the task running.
  if (bDone[0] && bDone[1]) return false;
  mPrevTime = now;
  return true;
}

TSpriteScaleOscillation::~TSpriteScaleOscillation() {
  // Without a Read there is no sprite and no captured scale to put back.
  if (!mSprite) return;
  Axis(*mSprite, 0) = mInitial[0];
  Axis(*mSprite, 1) = mInitial[1];
}

void TSpriteScaleOscillation::Read(bool) {
  mSprite = GetSprite();
  LS50::TVec2 half = TaskUtil::ReadPoint(mParams, "dur", LS50::TVec2());
  LS50::TVec2 here(Axis(*mSprite, 0), Axis(*mSprite, 1));
  LS50::TVec2 to = TaskUtil::ReadPoint(mParams, "scale", here);
  for (int axis = 0; axis < 2; ++axis) {
    mHalf[axis] = half[axis];
    mCurrent[axis] = mInitial[axis] = mFrom[axis] = here[axis];
    mTo[axis] = to[axis];
    // A zero time must freeze the axis, because Animate divides by it.
    bFrozen[axis] = mCurrent[axis] == mTo[axis] || mHalf[axis] == 0;
    mProgress[axis] = 0;
  }
  TaskUtil::RecentreIndexed(*mSprite, mParams);
  SetSuspend(true);
}

bool TSpriteScaleOscillation::Animate() {
  unsigned now = GetTime();
  if (mPrevTime == 0) mPrevTime = now;
  float s = TaskUtil::StepSeconds(now, mPrevTime);
  mPrevTime = now;
  for (int axis = 0; axis < 2; ++axis) {
    if (bFrozen[axis]) continue;
    mProgress[axis] += s / mHalf[axis];
    mCurrent[axis] = mFrom[axis] + (mTo[axis] - mFrom[axis]) * mProgress[axis];
    // Swaps the two ends for the way back; mCurrent holds the old target while mTo is overwritten.
    // With a time of 0.5 s, a swing from 1 to 2 reaches 2 at 0.5 s and is back at 1 after 1 s.
    // Progress beyond 1 is dropped.
    if (mProgress[axis] >= 1) {
      mCurrent[axis] = mTo[axis];
      mProgress[axis] = 0;
      mTo[axis] = mFrom[axis];
      mFrom[axis] = mCurrent[axis];
    }
    Axis(*mSprite, axis) = mCurrent[axis];
  }
  return true;
}

// ---- braking two-axis scale ----

void TSpriteBrakeScaleXY::Read(bool) {
  mSprite = GetSprite();
  LS50::TVec2 dest = TaskUtil::ReadPoint(mParams, "scale", LS50::TVec2());
  LS50::TVec2 speed = TaskUtil::ReadPoint(mParams, "vel", LS50::TVec2());
  for (int axis = 0; axis < 2; ++axis) {
    mDest[axis] = dest[axis];
    mSpeed[axis] = std::fabs(speed[axis]);
    mStart[axis] = mSprite->mSpec.matrix(axis, axis);
    mChange[axis] = mDest[axis] - mStart[axis];
    // Braking evenly from speed v to rest covers v * t / 2, so a change c takes 2 * c / v: growing
    // by 1 at speed 2 takes 1 s.
    mBrakeTime[axis] = 2 * mChange[axis] / mSpeed[axis];
  }
  mElapsed = mParams->GetReal("elapsedtime", 0);
  mPrevTime = GetTime();
}

void TSpriteBrakeScaleXY::SaveProgress() { mParams->SetReal("elapsedtime", mElapsed); }

bool TSpriteBrakeScaleXY::Animate() {
  unsigned now = GetTime();
  mElapsed += TaskUtil::StepSeconds(now, mPrevTime);
  mPrevTime = now;
  for (int axis = 0; axis < 2; ++axis) {
    float t = mElapsed, v = mSpeed[axis];
    // Computed from the total time rather than added up, so the frame rate does not affect the
    // curve. Growing from 1 to 2 at speed 2, it gives 1.75 at 0.5 s and exactly 2 at 1 s; beyond
    // that the parabola would turn back.
    float value = mStart[axis] + v * t - v * v * t * t / (4 * mChange[axis]);
    // Past the braking time, or no change to brake over (0/0): the destination.
    if (t > mBrakeTime[axis] || !std::isfinite(value)) value = mDest[axis];
    mSprite->mSpec.matrix(axis, axis) = value;
  }
  return true;
}

#include "tasks/sprite_scale.h"

#include <cmath>

#include "play/lua_table_wrapper.h"
#include "tasks/sprite_task_util.h"

void TSpriteScale::Read() {
  mSprite = GetSprite();
  mDest = mParams->GetReal("dest", 0);
  mSpeed = std::fabs(mParams->GetReal("vel", 0));
  mDuration = std::fabs(mParams->GetReal("dur", 0));
  bLoop = mParams->GetInt("loop", 0) == 1;
  SetSuspend(bLoop || mParams->GetInt("suspend", 0) == 1);
  mProgress = 0;
  bBySpeed = mSpeed != 0;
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
    mCurrent = mStart + mProgress * (mDest - mStart);
  }
  mParams->SetReal("cur_scale", mCurrent);
  bool arrived = mCurrent == mDest || (bGrowing && mCurrent > mDest) || (!bGrowing && mCurrent < mDest) ||
                 mProgress > 1;
  if (!arrived) {
    TaskUtil::RebuildScale(*mSprite, mCurrent, false);
    mPrevTime = mNow;
    return true;
  }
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
  if (previous != 0) mSprite->mSpec.matrix.Scale(s / previous);
}

void TSpriteScale_relative::SaveProgress() {
  mParams->SetReal("progress", mProgress);
  mParams->SetReal("scale_0", mBase);
}

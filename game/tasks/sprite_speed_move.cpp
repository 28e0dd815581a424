#include "tasks/sprite_speed_move.h"

#include <cmath>

#include "play/lua_table_wrapper.h"
#include "tasks/sprite_task_util.h"

using LS50::TVec2;
using namespace TaskUtil;

void TSpriteMoveBySpeed::SetUpVelocity(const TVec2& from) {
  TVec2 d = mDest - from;
  float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length == 0) {
    bBothDone = true;
    return;
  }
  mVelocity = d * (mSpeed / length);
  for (int axis = 0; axis < 2; ++axis)
    if (mVelocity[axis] == 0) bDone[axis] = true;
  mRemaining = d;
}

void TSpriteMoveBySpeed::StepAxis(int axis, float step) {
  if (bDone[axis]) return;
  float d = step * mVelocity[axis];
  float& coordinate = mSprite->mSpec.matrix(2, axis);
  if (std::fabs(mRemaining[axis]) > std::fabs(d)) {
    mRemaining[axis] -= d;
    coordinate += d;
  } else {
    mRemaining[axis] = 0;
    coordinate = mDest[axis];
    bDone[axis] = true;
  }
  if (bDone[0] && bDone[1]) bBothDone = true;
}

void TSpriteMoveBySpeed::Start() {
  mSprite = GetSprite();
  mDest = ReadPoint(mParams, "dest", TVec2());
  mSpeed = mParams->GetReal("speed", 0);
  bDone[0] = bDone[1] = bBothDone = false;
  mCurrent = GetPosition(*mSprite);
  mStart = TVec2(mParams->GetReal("startx", mCurrent.x), mParams->GetReal("starty", mCurrent.y));
  mParams->SetReal("start_pos_x", mStart.x);
  mParams->SetReal("start_pos_y", mStart.y);
  SetUpVelocity(mCurrent);
  bLoop = mParams->GetInt("loop", 0) == 1;
  SetSuspend(bLoop);
  mLoopPause = mParams->GetReal("delay", 0);
  mStartDelay = mParams->GetReal("startdelay", 0);
  bStartDelay = mStartDelay != 0;
  mParams->SetInt("startdelayenabled", bStartDelay ? 1 : 0);
}

void TSpriteMoveBySpeed::Resume() {
  mSprite = GetSprite();
  mDest = ReadPoint(mParams, "dest", TVec2());
  mSpeed = mParams->GetReal("speed", 0);
  bDone[0] = bDone[1] = bBothDone = false;
  TVec2 here = GetPosition(*mSprite);
  mStart = TVec2(mParams->GetReal("start_pos_x", here.x), mParams->GetReal("start_pos_y", here.y));
  mCurrent = TVec2(mParams->GetReal("cur_pos_x", mStart.x), mParams->GetReal("cur_pos_y", mStart.y));
  SetUpVelocity(mCurrent);
  bLoop = mParams->GetInt("loop", 0) == 1;
  SetSuspend(bLoop);
  mLoopPause = mParams->GetReal("delay", 0);
  mStartDelay = mParams->GetReal("startdelay", 0);
  mStartDelayTimer = mParams->GetReal("startdelaytimer", 0);
  bStartDelay = mParams->GetInt("startdelayenabled", 0) == 1;
}

bool TSpriteMoveBySpeed::Animate() {
  unsigned now = GetTime();
  if (mPrevTime == 0) mPrevTime = now;
  float step = StepSeconds(now, mPrevTime);
  mPrevTime = now;
  if (bStartDelay) {
    mStartDelayTimer += step;
    mParams->SetReal("startdelaytimer", mStartDelayTimer);
    if (mStartDelayTimer > mStartDelay) {
      bStartDelay = false;
      mParams->SetInt("startdelayenabled", 0);
    }
    return true;
  }
  if (!bBothDone) {
    StepAxis(0, step);
    mCurrent.x = mSprite->mSpec.matrix(2, 0);
    mParams->SetReal("cur_pos_x", mCurrent.x);
    StepAxis(1, step);
    mCurrent.y = mSprite->mSpec.matrix(2, 1);
    mParams->SetReal("cur_pos_y", mCurrent.y);
  }
  if (!bBothDone) return true;
  if (!bLoop) {
    mCurrent = mDest;
    SetPosition(*mSprite, mDest);
    return false;
  }
  mLoopTimer += step;
  if (mLoopPause < mLoopTimer) {
    mCurrent = mStart;
    SetPosition(*mSprite, mStart);
    bDone[0] = bDone[1] = bBothDone = false;
    mLoopTimer = 0;
    SetUpVelocity(mStart);
  }
  return true;
}

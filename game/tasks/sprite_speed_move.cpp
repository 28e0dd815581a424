/*
 * Four tasks move a sprite, or its centre, through a shared TSpeedAxes that holds the velocity,
 * the distance left and the done flags of each axis. Read calls Begin, which clears the flags, and
 * then SetUp, which derives the velocity from the two end points. Animate spends the frame's time
 * on each axis until both are done, then ends the task or sets up the next pass. Along the way the
 * tasks store their position or remaining distance in the Lua parameters, from which a restoring
 * Read picks the path up again.
 */
#include "tasks/sprite_speed_move.h"

#include <cmath>

#include "base/lua_table_wrapper.h"
#include "tasks/sprite_task_util.h"
#include "tasks/task_manager.h"

using LS50::TVec2;
using namespace TaskUtil;

namespace {
// Draw about the explicit centre.
const int kDrawFromCentre = 8;
}  // namespace

// Splits the speed along the straight line, so both axes arrive together: from (0, 0) to (30, 40)
// at speed 100 the length is 50 and the velocity (60, 80), half a second for each. It only ever
// sets done flags, so Clear must come first when the state is used again.
void TSpeedAxes::SetUp(const TVec2& from, const TVec2& dest) {
  TVec2 d = dest - from;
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

TVec2 TSpeedAxes::Begin(TLuaTableWrapper* params) {
  mSpeed = params->GetReal("speed", 0);
  Clear();
  return ReadPoint(params, "dest", TVec2());
}

void TSpeedAxes::ReadSavedPath(const TLuaTableWrapper* params, const TVec2& here, TVec2& start, TVec2& current) {
  start = TVec2(params->GetReal("start_pos_x", here.x), params->GetReal("start_pos_y", here.y));
  current = TVec2(params->GetReal("cur_pos_x", start.x), params->GetReal("cur_pos_y", start.y));
}

void TSpeedAxes::WriteStart(TLuaTableWrapper* params, const TVec2& start) {
  params->SetReal("start_pos_x", start.x);
  params->SetReal("start_pos_y", start.y);
}

void TSpeedAxes::Step(int axis, float step, float& coordinate, float destination) {
  if (bDone[axis]) return;
  float d = step * mVelocity[axis];
  // Distance and step are signed, hence the magnitudes. With -5 left and a step of -4.8 the
  // coordinate moves and -0.2 remains; the next such step would overshoot, so the destination is
  // taken exactly, which also removes rounding drift.
  if (std::fabs(mRemaining[axis]) > std::fabs(d)) {
    mRemaining[axis] -= d;
    coordinate += d;
  } else {
    mRemaining[axis] = 0;
    coordinate = destination;
    bDone[axis] = true;
  }
  if (bDone[0] && bDone[1]) bBothDone = true;
}

// ---- by speed ----

void TSpriteMoveBySpeed::Read(bool restoring) {
  mSprite = GetSprite();
  mDest = mAxes.Begin(mParams);
  TVec2 here = GetPosition(*mSprite);
  if (restoring) {
    TSpeedAxes::ReadSavedPath(mParams, here, mStart, mCurrent);
  } else {
    // The first pass runs from where the sprite is; loops restart at the start.
    mCurrent = here;
    mStart = TVec2(mParams->GetReal("startx", here.x), mParams->GetReal("starty", here.y));
    TSpeedAxes::WriteStart(mParams, mStart);
  }
  // Measured from mCurrent and not mStart, so a restored move covers only the rest of its path at
  // full speed.
  mAxes.SetUp(mCurrent, mDest);
  bLoop = mParams->GetInt("loop", 0) == 1;
  SetSuspend(bLoop);
  mLoopPause = mParams->GetReal("delay", 0);
  mStartDelay = mParams->GetReal("startdelay", 0);
  if (restoring) {
    mStartDelayTimer = mParams->GetReal("startdelaytimer", 0);
    bStartDelay = mParams->GetInt("startdelayenabled", 0) == 1;
  } else {
    bStartDelay = mStartDelay != 0;
    // Stored with the running timer, so a restored move waits out only the rest of the delay, or
    // none if it was over.
    mParams->SetInt("startdelayenabled", bStartDelay ? 1 : 0);
  }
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
  if (!mAxes.bBothDone) {
    // Step gets a reference to the matrix entry itself, so it moves the sprite directly; mCurrent
    // and the parameters are then copied from it.
    mAxes.Step(0, step, mSprite->mSpec.matrix(2, 0), mDest.x);
    mCurrent.x = mSprite->mSpec.matrix(2, 0);
    mParams->SetReal("cur_pos_x", mCurrent.x);
    mAxes.Step(1, step, mSprite->mSpec.matrix(2, 1), mDest.y);
    mCurrent.y = mSprite->mSpec.matrix(2, 1);
    mParams->SetReal("cur_pos_y", mCurrent.y);
  }
  // The frame that completes the move goes on below, so a single move ends at once and a loop
  // already counts this step toward its pause.
  if (!mAxes.bBothDone) return true;
  if (!bLoop) {
    mCurrent = mDest;
    SetPosition(*mSprite, mDest);
    return false;
  }
  mLoopTimer += step;
  if (mLoopPause < mLoopTimer) {
    mCurrent = mStart;
    SetPosition(*mSprite, mStart);
    mAxes.Clear();
    mLoopTimer = 0;
    // The velocity is worked out again because the first pass may have begun away from mStart,
    // with another direction and length.
    mAxes.SetUp(mStart, mDest);
  }
  return true;
}

// ---- with braking ----

void TSpriteMoveWithBraking::Read(bool restoring) {
  mSprite = GetSprite();
  mDest = mAxes.Begin(mParams);
  TVec2 here = GetPosition(*mSprite);
  if (restoring) {
    TSpeedAxes::ReadSavedPath(mParams, here, mStart, mCurrent);
  } else {
    mStart = mCurrent = here;
    TSpeedAxes::WriteStart(mParams, mStart);
  }
  mAxes.SetUp(mCurrent, mDest);
  // Signed, and taken from the current position, so after a restore the last fifth is a fifth of
  // what was left.
  mTotalX = mDest.x - mCurrent.x;
}

bool TSpriteMoveWithBraking::Animate() {
  unsigned now = GetTime();
  if (!bStarted) {
    mPrevTime = now;
    bStarted = true;
    return true;
  }
  float step = StepSeconds(now, mPrevTime);
  if (!mAxes.bBothDone) {
    mAxes.Step(0, step, mSprite->mSpec.matrix(2, 0), mDest.x);
    mParams->SetReal("cur_pos_x", mSprite->mSpec.matrix(2, 0));
    // Over the last fifth of the x distance the speed falls with the
    // remaining distance, down to 15 px/s at the end; signed by the
    // direction, else a move to the left turns back once braking begins.
    if (1.0 - static_cast<double>(mAxes.mRemaining.x) / mTotalX > 0.8) {
      if (mBrakeFrom == 0) mBrakeFrom = mAxes.mRemaining.x;
      float speed = mAxes.mSpeed;
      // At speed 200, with braking begun at 98 and 49 left, this gives 200 - 100 + 15 = 115. The
      // added 15 keeps x moving to the end; without it the speed would fade out along with the
      // distance.
      const float braked = speed - (1 - mAxes.mRemaining.x / mBrakeFrom) * speed + 15;
      // Takes effect with the next frame's step, since x has already moved in this one. The y
      // velocity is left alone.
      mAxes.mVelocity.x = mTotalX < 0 ? -braked : braked;
    }
    mAxes.Step(1, step, mSprite->mSpec.matrix(2, 1), mDest.y);
    mParams->SetReal("cur_pos_y", mSprite->mSpec.matrix(2, 1));
  }
  if (mAxes.bBothDone) {
    mCurrent = mDest;
    SetPosition(*mSprite, mDest);
    return false;
  }
  mPrevTime = now;
  return true;
}

// ---- with a wave in y ----

void TSpriteMoveAndOscillationY::Read(bool restoring) {
  mSprite = GetSprite();
  mDest = mAxes.Begin(mParams);
  mWaveSpeed = mParams->GetReal("oscillation_speed", 0);
  mAmplitude = mParams->GetReal("oscillation_diapazon", 0);
  bOscillate = mWaveSpeed > 0;
  bLoop = mParams->GetInt("loop", 0) > 0;
  mInterval = mParams->GetReal("interval", 0);
  TVec2 here = GetPosition(*mSprite);
  if (restoring) {
    mWaited = mParams->GetReal("waited_time", 0);
    bMoving = mParams->GetStr("move") == "true";
    TSpeedAxes::ReadSavedPath(mParams, here, mStart, mCurrent);
  } else {
    mStart = mCurrent = here;
    // With "first_loop" set to 1 the wait counts as already served, so the first flight starts on
    // the first timed frame; later passes wait the full interval.
    mWaited = mParams->GetInt("first_loop", 0) == 1 ? mInterval : 0;
    bMoving = false;
    TSpeedAxes::WriteStart(mParams, mStart);
  }
  // The height of the path without the wave. It is kept apart from the sprite's y, which also
  // holds the wave's offset.
  mBaseY = mCurrent.y;
  mAxes.SetUp(mCurrent, mDest);
}

void TSpriteMoveAndOscillationY::SaveProgress() {
  mParams->SetReal("waited_time", mWaited);
  mParams->SetStr("move", bMoving ? "true" : "false");
}

bool TSpriteMoveAndOscillationY::Animate() {
  unsigned now = GetTime();
  if (!bStarted) {
    mPrevTime = now;
    bStarted = true;
    return true;
  }
  float step = StepSeconds(now, mPrevTime);
  if (mWaited <= mInterval && !bMoving) {
    mWaited += step;
    if (mWaited >= mInterval) bMoving = true;
  }
  if (bMoving && !mAxes.bBothDone) {
    // Undoes the hiding at the end of the previous pass, so a looping sprite is out of sight only
    // while it waits.
    if (!mSprite->IsVisible()) mSprite->SetVisible(true);
    mAxes.Step(0, step, mSprite->mSpec.matrix(2, 0), mDest.x);
    mCurrent.x = mSprite->mSpec.matrix(2, 0);
    mParams->SetReal("cur_pos_x", mCurrent.x);
    float& y = mSprite->mSpec.matrix(2, 1);
    float dy = step * mAxes.mVelocity.y;
    if (!mAxes.bDone[1]) {
      if (std::fabs(mAxes.mRemaining.y) > std::fabs(dy)) {
        mAxes.mRemaining.y -= dy;
        // Built on mBaseY instead of being added to y, or each frame's wave offset would pile up
        // in the path. For this reason y does not go through TSpeedAxes::Step.
        y = mBaseY + dy;
        mBaseY = y;
      } else if (mAxes.bDone[0]) {
        // While x still moves, y waits at its last step.
        mAxes.mRemaining.y = 0;
        y = mDest.y;
        mAxes.bDone[1] = true;
      }
    }
    mCurrent.y = y;
    mParams->SetReal("cur_pos_y", mCurrent.y);
    // The wave follows the distance still to go in x.
    if (bOscillate) y = mAmplitude * std::sin(mAxes.mRemaining.x / mWaveSpeed) + mBaseY;
    if (mAxes.bDone[0] && mAxes.bDone[1]) mAxes.bBothDone = true;
  }
  if (bMoving && mAxes.bBothDone) {
    if (!bLoop) {
      mCurrent = mDest;
      SetPosition(*mSprite, mDest);
      return false;
    }
    mCurrent = mStart;
    SetPosition(*mSprite, mStart);
    mSprite->SetVisible(false);
    mAxes.Clear();
    bMoving = false;
    // Together with bMoving this starts the whole interval again before the next flight.
    mWaited = 0;
    // Else the next pass would fly at the height where this one ended.
    mBaseY = mStart.y;
    mAxes.SetUp(mStart, mDest);
    // The clock is not stored: the next step also covers this frame.
    return true;
  }
  mPrevTime = now;
  return true;
}

// ---- sliding centre ----

void TSpriteCenterMove::FindDouble(const LS50::str& name) {
  // Dropped first, so without an owner no earlier picture stays attached.
  mDouble.reset();
  if (mOwner) mDouble = mOwner->GetPicSprite(name);
}

void TSpriteCenterMove::SetCentre(int axis, float value) {
  mSprite->mSpec.centre[axis] = value;
  if (mDouble) mDouble->mSpec.centre[axis] = value;
}

void TSpriteCenterMove::Read(bool restoring) {
  mSprite = GetSprite();
  // A fresh start reads the name from "spr" and stores it below as "sprite", which is where a
  // restored run looks for it.
  mDoubleName = mParams->GetStr(restoring ? "sprite" : "spr");
  bHasDouble = restoring ? mParams->GetInt("has_double", 0) != 0 : mDoubleName.ByteLength() > 0;
  if (!restoring) mParams->SetInt("has_double", bHasDouble ? 1 : 0);
  if (bHasDouble) FindDouble(mDoubleName);
  mDest = mAxes.Begin(mParams);
  TVec2 centre;
  if (restoring) {
    mStart = TVec2(mParams->GetReal("start_pos_x", 0), mParams->GetReal("start_pos_y", 0));
    mStartCentre = TVec2(mParams->GetReal("start_center_x", 0), mParams->GetReal("start_center_y", 0));
    centre = TVec2(mParams->GetReal("center_x", 0), mParams->GetReal("center_y", 0));
    mSprite->mSpec.centre = centre;
    SetPosition(*mSprite, mStart);
    // "dest" is an offset from the starting centre, not a point. Adding the stored starting
    // centre, rather than the one reached so far, gives a restored run the same target.
    mDest = mDest + mStartCentre;
  } else {
    mStart = GetPosition(*mSprite);
    mStartCentre = centre = mSprite->mSpec.centre;
    TSpeedAxes::WriteStart(mParams, mStart);
    mParams->SetReal("start_center_x", mStartCentre.x);
    mParams->SetReal("start_center_y", mStartCentre.y);
    mDest = mDest + mStartCentre;
    mParams->SetReal("dest_x", mDest.x);
    mParams->SetReal("dest_y", mDest.y);
    mParams->SetStr("sprite", mDoubleName);
  }
  if (mDouble) {
    SetPosition(*mDouble, mStart);
    mDouble->mSpec.centre = centre;
    // An assignment, so it replaces whatever flags the second picture had.
    mDouble->mSpec.flags = kDrawFromCentre;
  }
  mAxes.SetUp(mStart, mDest);
  // Must follow SetUp, which sets the whole distance: the velocity comes from the full path and
  // only the distance left from the saved run.
  if (restoring) mAxes.mRemaining = TVec2(mParams->GetReal("progress_x", 0), mParams->GetReal("progress_y", 0));
}

bool TSpriteCenterMove::Animate() {
  unsigned now = GetTime();
  if (!bStarted) {
    mPrevTime = now;
    bStarted = true;
    return true;
  }
  if (!mAxes.bBothDone) {
    float step = StepSeconds(now, mPrevTime);
    static const char* const kProgress[2] = {"progress_x", "progress_y"};
    static const char* const kCentre[2] = {"center_x", "center_y"};
    for (int axis = 0; axis < 2; ++axis) {
      if (!mAxes.bDone[axis]) {
        float d = step * mAxes.mVelocity[axis];
        if (std::fabs(mAxes.mRemaining[axis]) > std::fabs(d)) {
          mAxes.mRemaining[axis] -= d;
          mParams->SetReal(kProgress[axis], mAxes.mRemaining[axis]);
          // The centre moves against the velocity, and SetCentre keeps the second picture in step.
          SetCentre(axis, mSprite->mSpec.centre[axis] - d);
        } else {
          // The last partial step is not applied: the centre rests just short until the other axis
          // is done, and then both return to the start.
          mAxes.mRemaining[axis] = 0;
          mAxes.bDone[axis] = true;
        }
      }
      mParams->SetReal(kCentre[axis], mSprite->mSpec.centre[axis]);
    }
    if (mAxes.bDone[0] && mAxes.bDone[1]) mAxes.bBothDone = true;
  }
  if (!mAxes.bBothDone) {
    mPrevTime = now;
    return true;
  }
  // Back to the start; the clock is not stored, so the next step also
  // covers this frame.
  SetCentre(0, mStartCentre.x);
  SetCentre(1, mStartCentre.y);
  SetPosition(*mSprite, mStart);
  if (mDouble) SetPosition(*mDouble, mStart);
  // SetUp does not clear flags, so without this the next pass would count as done at once.
  mAxes.Clear();
  mAxes.SetUp(mStart, mDest);
  return true;
}

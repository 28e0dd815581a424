/*
 * Moves a sprite from the clock: each frame adds the time since the last one, turns the total into
 * a place on a straight line or curve, and writes that to the sprite. Read loads the parameters
 * and must run before Animate, which returns false on the frame that ends the move. SaveProgress
 * stores the elapsed time or the progress under the key that Read takes it from, so a restored
 * move goes on from there. The braking move differs from the accelerating one just in its distance
 * formula.
 */
#include "tasks/sprite_move.h"

#include <cmath>

#include "base/curve_helpers.h"
#include "base/lua_table_wrapper.h"
#include "tasks/easing.h"
#include "tasks/sprite_task_util.h"

using LS50::TVec2;
using namespace TaskUtil;

namespace {
float Length(const TVec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

void TSpriteMove::Read(bool restoring) {
  mSprite = GetSprite();
  mDest = ReadPoint(mParams, "dest", TVec2());
  mDuration = mParams->GetReal("dur", 0);
  mInterp = mParams->GetStr("interp_mode");
  // A missing mode means cubic, while a name that Animate doesn't test for leaves s = t, a linear
  // move.
  if (mInterp.Length() == 0) mInterp = "cubic";
  TVec2 here = GetPosition(*mSprite);
  if (restoring) {
    mElapsed = mParams->GetReal("time_prog", 0);
    mStart = TVec2(mParams->GetReal("start_pos_x", here.x), mParams->GetReal("start_pos_y", here.y));
  } else {
    mElapsed = 0;
    mStart = here;
    // The origin is stored at once, because a restored move finds its sprite part of the way along
    // and must still blend from the first position.
    mParams->SetReal("start_pos_x", here.x);
    mParams->SetReal("start_pos_y", here.y);
  }
}

void TSpriteMove::SaveProgress() { mParams->SetReal("time_prog", mElapsed); }

bool TSpriteMove::Animate() {
  unsigned now = GetTime();
  if (!bStarted) {
    mPrevTime = now;
    bStarted = true;
    return true;
  }
  mElapsed += StepSeconds(now, mPrevTime);
  float t = mElapsed / mDuration;
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  // A zero duration gives 0/0 on a frame without time: hold the start.
  if (!std::isfinite(t)) t = 0;
  float s = t;
  if (mInterp == "cubic")
    s = t * t * (3 - 2 * t);
  else if (mInterp == "fast_then_slow")
    s = ApplyEasing(&t, 1, 5);
  SetPosition(*mSprite, mStart * (1 - s) + mDest * s);
  if (mElapsed >= mDuration) {
    SetPosition(*mSprite, mDest);
    return false;
  }
  mPrevTime = now;
  return true;
}

void TSpriteAccelerateMove::Read(bool) {
  mSprite = GetSprite();
  mDest = ReadPoint(mParams, "dest", TVec2());
  mSpeed = mParams->GetReal("speed", 0);
  TVec2 here = GetPosition(*mSprite);
  mStart = TVec2(mParams->GetReal("start_pos_x", here.x), mParams->GetReal("start_pos_y", here.y));
  mElapsed = mParams->GetReal("elapsedtime", 0);
  mDistance = mDest - mStart;
  // The mean speed is half the top speed, hence the factor 2: 100 pixels at speed 50 take 4
  // seconds.
  mTotalTime = 2 * Length(mDistance) / mSpeed;
  mPrevTime = GetTime();
}

void TSpriteAccelerateMove::SaveProgress() { mParams->SetReal("elapsedtime", mElapsed); }

// Half the acceleration times the time squared, where reaching speed after length pixels takes an
// acceleration of speed * speed / (2 * length). For speed 50 and length 100, 2 seconds cover 25
// pixels and 4 seconds cover all 100.
float TSpriteAccelerateMove::Covered(float speed, float e, float length) const {
  return speed * speed * e * e / length * 0.25f;
}

// Full speed less the ground lost by braking: for speed 50 and length 100, 2 seconds cover 100 -
// 25 = 75 pixels and 4 seconds cover 200 - 100 = 100.
float TSpriteBrakeMove::Covered(float speed, float e, float length) const {
  return speed * e - speed * speed * e * e / length * 0.25f;
}

bool TSpriteAccelerateMove::Animate() {
  unsigned now = GetTime();
  mElapsed += StepSeconds(now, mPrevTime);
  mPrevTime = now;
  if (mTotalTime < mElapsed) {
    SetPosition(*mSprite, mDest);
    return false;
  }
  float length = Length(mDistance);
  TVec2 position = mStart + mDistance * (Covered(mSpeed, mElapsed, length) / length);
  // A path of no length divides 0 by 0 above; the sprite then waits at its start until the time
  // test ends the move.
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) position = mStart;
  SetPosition(*mSprite, position);
  return true;
}

void TSpriteMoveBezier::Read(bool) {
  mSprite = GetSprite();
  static const char* const kKeys[4] = {"pos1", "pos2", "pos3", "pos4"};
  for (int i = 0; i < 4; ++i) mPoints[i] = ReadPoint(mParams, kKeys[i], TVec2());
  mDuration = std::fabs(mParams->GetReal("duration", 0));
  mProgress = mParams->GetReal("progress", 0);
  mPrevTime = GetTime();
}

void TSpriteMoveBezier::SaveProgress() { mParams->SetReal("progress", mProgress); }

bool TSpriteMoveBezier::Animate() {
  unsigned now = GetTime();
  float step = StepSeconds(now, mPrevTime) / mDuration;
  // 0/0 on a frame without time and a zero duration: no progress.
  if (!std::isnan(step)) mProgress += step;
  mPrevTime = now;
  bool end = false;
  if (mProgress >= 1) {
    // Keeps the curve from being evaluated beyond its end, also when a zero duration has made the
    // step infinite.
    mProgress = 1;
    end = true;
  }
  SetPosition(*mSprite, CubicBezierAt(mProgress, mPoints[0], mPoints[1], mPoints[2], mPoints[3]));
  return !end;
}

void TSpriteMoveAndScale::Read(bool restoring) {
  mSprite = GetSprite();
  mDuration = mParams->GetReal("dur", 0);
  mStart = mCurrent = GetPosition(*mSprite);
  mDest = ReadPoint(mParams, "dest", mStart);
  mTargetScale = mParams->GetReal("scale", 1);
  mStartScale = mCurrentScale = mParams->GetReal("cur_scale", 1);
  TVec2 oldCentre = mSprite->mSpec.centre;
  mCentre = ReadPoint(mParams, "center", oldCentre);
  bLoop = mParams->GetInt("loop", 0) == 1;
  SetSuspend(bLoop);
  // Re-centre without moving the image.
  SetPosition(*mSprite, GetPosition(*mSprite) - oldCentre + mCentre);
  mSprite->mSpec.centre = mCentre;
  if (restoring) {
    mProgress = mParams->GetReal("prog", 0);
    // Animate derives progress from the elapsed time, so a saved progress has to be turned back
    // into seconds: 0.25 of 4 seconds is 1.
    mElapsed = mProgress * mDuration;
  }
}

void TSpriteMoveAndScale::SaveProgress() { mParams->SetReal("prog", mProgress); }

void TSpriteMoveAndScale::Write() {
  SetScale(*mSprite, mCurrentScale, mCurrentScale);
  SetPosition(*mSprite, mCurrent);
}

bool TSpriteMoveAndScale::Animate() {
  unsigned now = GetTime();
  // Zero stands for no frame yet, which makes the first step empty.
  if (mPrevTime == 0) mPrevTime = now;
  mElapsed += StepSeconds(now, mPrevTime);
  mPrevTime = now;
  // A negative duration would never end and its script would wait for ever.
  mProgress = mDuration < 0 ? 2.0f : mElapsed / mDuration;
  if (!std::isfinite(mProgress)) mProgress = mElapsed > 0 ? 2.0f : 0.0f;
  mCurrentScale = mStartScale + mProgress * (mTargetScale - mStartScale);
  float t = mProgress < 0 ? 0 : mProgress > 1 ? 1 : mProgress;
  mCurrent = mStart + (mDest - mStart) * t;
  if (mProgress > 1) {
    if (bLoop) {
      mCurrentScale = mStartScale;
      mCurrent = mStart;
      // A new round starts from zero; time run past the end of the last one is dropped.
      mElapsed = mProgress = 0;
      Write();
      return true;
    }
    mCurrentScale = mTargetScale;
    mCurrent = mDest;
    Write();
    return false;
  }
  Write();
  return true;
}

/*
 * Swings a sprite about its centre: elapsed time goes through a sine, less a wind offset, and
 * becomes a small angle in radians. Read sets the centre and saves the position row; Animate
 * writes the angle into the matrix and puts that row back, so Read must run first. One class runs
 * on without end, the other lets the amplitude fall until it stops.
 */
#include "tasks/sprite_wind.h"

#include <cmath>

#include "core/base/matrix.h"
#include "base/lua_table_wrapper.h"
#include "tasks/sprite_task_util.h"

namespace {
const float kPi = 3.1415927f;
}

TSpriteRotateByWind::~TSpriteRotateByWind() {
  // A task deleted before it started holds no sprite: setting it upright would crash.
  if (!mSprite) return;
  mSprite->mSpec.matrix = LS50::RotationMatrix(mStartAngle);
  mSprite->mSpec.matrix.row[2] = mSaved;
}

void TSpriteRotateByWind::Read(bool) {
  mSprite = GetSprite();
  mSpeed = mParams->GetReal("speed", 1);
  mWind = mParams->GetReal("wind_speed", 1);
  mAmp = mParams->GetReal("amp", 1);
  mCoef = mParams->GetReal("coef", 1);
  mCentre = LS50::TVec2(mParams->GetReal("centerx", 0), mParams->GetReal("centery", 0));
  bScrew = mParams->GetInt("screw", 0) == 1;
  bScale = mParams->GetInt("scale", 0) == 1;
  bMove = mParams->GetInt("move", 0) == 1;
  mDur = mParams->GetReal("dur", -1);
  mStartAngle = mParams->GetReal("start_ang", 0);
  mSprite->mSpec.flags = 8;
  SetSuspend(true);
  // Uses the old centre, so it must come before the new one is stored. The row is saved after the
  // shift so that Animate restores the shifted position.
  TaskUtil::SetPosition(*mSprite, TaskUtil::GetPosition(*mSprite) - mSprite->mSpec.centre + mCentre);
  mSprite->mSpec.centre = mCentre;
  mSaved = mSprite->mSpec.matrix.row[2];
}

bool TSpriteRotateByWind::Animate() {
  unsigned now = GetTime();
  // Zero marks the first step, which then covers no time instead of the whole clock value.
  if (mPrevTime == 0) mPrevTime = now;
  float s = static_cast<float>(now - mPrevTime) * 0.001f;
  mPrevTime = now;
  mElapsed += s;
  // With amp 1 this is about 0.0785 radians, or 4.5 degrees; a wind of 1 then makes the angle run
  // from -0.157 to 0.
  float k = 0.025f * mAmp * kPi;
  LS50::TMat3& matrix = mSprite->mSpec.matrix;
  bool free = mDur == -1.0f;
  if (free) {
    mAngle = static_cast<float>(k * (std::sin(static_cast<double>(mElapsed) * mSpeed) - mWind));
    if (bScrew) {
      matrix(1, 0) = std::sin(mAngle);
    } else {
      matrix = LS50::RotationMatrix(mAngle);
      if (bScale) matrix(1, 1) = mCoef * std::sin(mAngle) + 1.05f;
    }
  } else {
    // A period of 0 holds the start phase: the division gave a NaN matrix that hid the sprite.
    float phase = kPi * mStartAngle / 180.0f + (mDur != 0 ? mElapsed * 6.2831855f / mDur : 0.0f);
    // Here "dur" is the seconds for one full swing and "speed" plays no part: with dur 4 and
    // start_ang 90 the sine starts at its peak and is back there after 4 seconds.
    mAngle = static_cast<float>(k * (std::sin(static_cast<double>(phase)) - mWind));
    matrix = LS50::RotationMatrix(mAngle);
  }
  // Restoring the row on every step also keeps the bob below from adding up from frame to frame.
  matrix.row[2] = mSaved;
  if (free && bMove && !bScrew) matrix(2, 1) += mCoef * std::sin(mAngle);
  return true;
}

void TSpriteRotateByDur::Read(bool) {
  mSprite = GetSprite();
  mSpeed = mParams->GetReal("speed", 1);
  mWind = mParams->GetReal("wind_speed", 1);
  mAmp = mParams->GetReal("amp", 1);
  mCoef = mParams->GetReal("coef", 1);
  mCentre = LS50::TVec2(mParams->GetReal("centerx", 0), mParams->GetReal("centery", 0));
  LS50::TVec2 here = TaskUtil::GetPosition(*mSprite);
  mBasePos = LS50::TVec2(mParams->GetReal("coordx", here.x), mParams->GetReal("coordy", here.y));
  mSprite->mSpec.centre = mCentre;
  mSprite->mSpec.matrix(2, 0) = mBasePos.x + mCentre.x;
  mSprite->mSpec.matrix(2, 1) = mBasePos.y + mCentre.y;
  mSprite->mSpec.flags = 8;
  mSaved = mSprite->mSpec.matrix.row[2];
}

bool TSpriteRotateByDur::Animate() {
  unsigned now = GetTime();
  if (mPrevTime == 0) mPrevTime = now;
  float s = static_cast<float>(now - mPrevTime) * 0.001f;
  mPrevTime = now;
  mElapsed += s;
  // The negated test also ends the task on a NaN amplitude. The sprite stays in its last pose.
  if (!(mAmp > 0)) return false;
  float k = mAmp * 0.025f * kPi;
  mAngle = static_cast<float>((std::sin(static_cast<double>(mElapsed) * mSpeed) - mWind) * k);
  mSprite->mSpec.matrix = LS50::RotationMatrix(mAngle);
  mSprite->mSpec.matrix.row[2] = mSaved;
  // A steady loss of 1 / coef per second: amp 2 with coef 4 dies away in about 8 seconds.
  mAmp -= s / mCoef;
  return true;
}

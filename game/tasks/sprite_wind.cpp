#include "tasks/sprite_wind.h"

#include <cmath>

#include "core/base/matrix.h"
#include "base/lua_table_wrapper.h"
#include "tasks/sprite_task_util.h"

namespace {
const float kPi = 3.1415927f;
}

TSpriteRotateByWind::~TSpriteRotateByWind() {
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
  LS50::TVec2 centre(mParams->GetReal("centerx", 0), mParams->GetReal("centery", 0));
  bScrew = mParams->GetInt("screw", 0) == 1;
  bScale = mParams->GetInt("scale", 0) == 1;
  bMove = mParams->GetInt("move", 0) == 1;
  mDur = mParams->GetReal("dur", -1);
  mStartAngle = mParams->GetReal("start_ang", 0);
  mSprite->mSpec.flags = 8;
  SetSuspend(true);
  TaskUtil::SetPosition(*mSprite, TaskUtil::GetPosition(*mSprite) - mSprite->mSpec.centre + centre);
  mSprite->mSpec.centre = centre;
  mSaved = mSprite->mSpec.matrix.row[2];
}

bool TSpriteRotateByWind::Animate() {
  unsigned now = GetTime();
  if (mPrevTime == 0) mPrevTime = now;
  float s = static_cast<float>(now - mPrevTime) * 0.001f;
  mPrevTime = now;
  mElapsed += s;
  float k = 0.025f * mAmp * kPi;
  LS50::TMat3& matrix = mSprite->mSpec.matrix;
  float angle;
  bool free = mDur == -1.0f;
  if (free) {
    angle = static_cast<float>(k * (std::sin(static_cast<double>(mElapsed) * mSpeed) - mWind));
    if (bScrew) {
      matrix(1, 0) = std::sin(angle);
    } else {
      matrix = LS50::RotationMatrix(angle);
      if (bScale) matrix(1, 1) = mCoef * std::sin(angle) + 1.05f;
    }
  } else {
    float phase = kPi * mStartAngle / 180.0f + mElapsed * 6.2831855f / mDur;
    angle = static_cast<float>(k * (std::sin(static_cast<double>(phase)) - mWind));
    matrix = LS50::RotationMatrix(angle);
  }
  matrix.row[2] = mSaved;
  if (free && bMove && !bScrew) matrix(2, 1) += mCoef * std::sin(angle);
  return true;
}

void TSpriteRotateByDur::Read(bool) {
  mSprite = GetSprite();
  mSpeed = mParams->GetReal("speed", 1);
  mWind = mParams->GetReal("wind_speed", 1);
  mAmp = mParams->GetReal("amp", 1);
  mCoef = mParams->GetReal("coef", 1);
  LS50::TVec2 centre(mParams->GetReal("centerx", 0), mParams->GetReal("centery", 0));
  LS50::TVec2 here = TaskUtil::GetPosition(*mSprite);
  LS50::TVec2 coord(mParams->GetReal("coordx", here.x), mParams->GetReal("coordy", here.y));
  mSprite->mSpec.centre = centre;
  mSprite->mSpec.matrix(2, 0) = coord.x + centre.x;
  mSprite->mSpec.matrix(2, 1) = coord.y + centre.y;
  mSprite->mSpec.flags = 8;
  mSaved = mSprite->mSpec.matrix.row[2];
}

bool TSpriteRotateByDur::Animate() {
  unsigned now = GetTime();
  if (mPrevTime == 0) mPrevTime = now;
  float s = static_cast<float>(now - mPrevTime) * 0.001f;
  mPrevTime = now;
  mElapsed += s;
  if (!(mAmp > 0)) return false;
  float k = mAmp * 0.025f * kPi;
  float angle = static_cast<float>((std::sin(static_cast<double>(mElapsed) * mSpeed) - mWind) * k);
  mSprite->mSpec.matrix = LS50::RotationMatrix(angle);
  mSprite->mSpec.matrix.row[2] = mSaved;
  mAmp -= s / mCoef;
  return true;
}

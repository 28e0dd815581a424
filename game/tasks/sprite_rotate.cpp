/*
 * Turns sprites in two ways. The phased and by-speed tasks multiply a small rotation into the
 * matrix each frame, so they have to track how much they have already applied. The looped and the
 * scale-and-rotate tasks keep an absolute angle and rebuild the matrix from it, putting the
 * position row back afterwards, so any earlier rotation or scale of the sprite is replaced. The
 * extended task changes the by-speed one through ReadMore, ReadPlacement and Turn, the first two
 * of which Read calls once mSprite is set.
 */
#include "tasks/sprite_rotate.h"

#include <cmath>

#include "core/base/matrix.h"
#include "base/lua_table_wrapper.h"
#include "render/texture.h"
#include "tasks/sprite_task_util.h"

using LS50::TVec2;

namespace {
const float kPi = 3.1415927f;
float Radians(float degrees) { return degrees * kPi / 180.0f; }

// Replaces the linear part by a rotation (times a uniform scale), keeping
// the position row.
void SetRotation(LS50::TSprite& sprite, float angle, float scale) {
  LS50::TVec3 position = sprite.mSpec.matrix.row[2];
  sprite.mSpec.matrix = LS50::RotationMatrix(angle);
  if (scale != 1.0f) sprite.mSpec.matrix.Scale(scale);
  // Put back last, so neither the new matrix nor the scaling can alter the position.
  sprite.mSpec.matrix.row[2] = position;
}

// Moves the turning point to the far or near edge of one axis.
void InvertAxis(LS50::TSprite& sprite, int axis) {
  // Centre and position move by the same amount, so their difference stays put: centre 0 at
  // position 100 with a 64-pixel width becomes centre 64 at 164, and a second call returns to 0
  // and 100. Without a texture the size is 0 and a zero centre stays as it is.
  float& centre = axis == 0 ? sprite.mSpec.centre.x : sprite.mSpec.centre.y;
  float& position = sprite.mSpec.matrix(2, axis);
  if (centre == 0) {
    const LS50::TTexturePtr& texture = sprite.GetTexture();
    float size = texture ? static_cast<float>(axis == 0 ? texture->GetWidth() : texture->GetHeight()) : 0;
    centre = size;
    position += size;
  } else {
    position -= centre;
    centre = 0;
  }
}
}  // namespace

void TSpriteRotate::Start() {
  mSprite = GetSprite();
  bInvertX = mParams->GetInt("invertX", 0) != 0;
  bInvertY = mParams->GetInt("invertY", 0) != 0;
  // InvertAxis is a toggle, so it runs here and not in Resume: on a sprite whose centre has
  // already been moved, a second run would move it back.
  if (bInvertX) {
    mSprite->mSpec.flags = 8;
    InvertAxis(*mSprite, 0);
  }
  if (bInvertY) {
    mSprite->mSpec.flags = 8;
    InvertAxis(*mSprite, 1);
  }
  ReadParams();
  mApplied = 0;
}

void TSpriteRotate::Resume() {
  mSprite = GetSprite();
  ReadParams();
  mApplied = 0;
}

void TSpriteRotate::ReadParams() {
  mProgress = mParams->GetReal("progress", 0);
  mAngle = Radians(mParams->GetReal("angle", 360));
  ReadPhases();
}

void TSpriteRotate::ApplyProgress() {
  // Turns only by the progress gained since the last application: going from 0.25 to 0.5 of a
  // 360-degree turn adds 90 degrees. Start and Resume set mApplied to 0, so the first application
  // covers all the progress read from the parameters.
  float a = (mProgress - mApplied) * mAngle;
  mSprite->mSpec.matrix.Rotate(bAbsolute ? a : -a);
  mApplied = mProgress;
}

void TSpriteRotate::SaveProgress() { mParams->SetReal("progress", mProgress); }

void TSpriteRotateBySpeed::ReadPlacement() {
  TVec2 here = TaskUtil::GetPosition(*mSprite);
  int posx = mParams->GetInt("posx", 0), posy = mParams->GetInt("posy", 0);
  int coordx = mParams->GetInt("coordx", static_cast<int>(here.x));
  int coordy = mParams->GetInt("coordy", static_cast<int>(here.y));
  // A zero in any of the four values leaves the sprite as it is. Otherwise the position is the
  // coordinate plus the centre: pos (32, 32) with coord (100, 50) puts the centre at (32, 32) and
  // the sprite at (132, 82).
  if (posx != 0 && posy != 0 && coordx != 0 && coordy != 0) {
    mSprite->mSpec.centre = TVec2(static_cast<float>(posx), static_cast<float>(posy));
    TaskUtil::SetPosition(*mSprite, TVec2(static_cast<float>(coordx + posx), static_cast<float>(coordy + posy)));
  }
}

void TSpriteRotateBySpeed::Read(bool) {
  mSprite = GetSprite();
  mDest = mParams->GetReal("dest", mParams->GetReal("2", 0));
  mSpeed = mParams->GetReal("speed", mParams->GetReal("3", 0));
  mCurrent = mParams->GetReal("curangle", 0);
  bFitful = mParams->GetStr("fitful") == "true";
  bStarted = false;
  mForward = mBackward = 0;
  ReadMore();
  ReadPlacement();
  // The sign of the destination alone picks the direction; Animate takes the speed as a magnitude
  // and subtracts the turn when this is false.
  bPositive = mDest >= 0;
}

bool TSpriteRotateBySpeed::Animate() {
  mNow = GetTime();
  if (!bStarted) {
    mPrevTime = mNow;
    bStarted = true;
    return true;
  }
  float s = TaskUtil::StepSeconds(mNow, mPrevTime);
  float d = Turn(s);
  // Runs forward for about 0.25 s, then back for about 0.1 s, in whole frames: with steps of 0.06
  // s, four frames go forward and two go back before both timers restart.
  if (bFitful) {
    mForward += s;
    if (mForward > 0.25f) {
      mBackward += s;
      d = -d;
      if (mBackward > 0.1f) mForward = mBackward = 0;
    }
  }
  if (bPositive) {
    // The last turn is just the remainder, so the sum lands exactly on the destination: at 0.95 of
    // 1 with a step of 0.1, the sprite turns by 0.05.
    if (mCurrent + d > mDest) {
      mSprite->mSpec.matrix.Rotate(mDest - mCurrent);
      return false;
    }
    mCurrent += d;
    mSprite->mSpec.matrix.Rotate(d);
  } else {
    if (mDest > mCurrent - d) {
      mSprite->mSpec.matrix.Rotate(mDest - mCurrent);
      return false;
    }
    mCurrent -= d;
    mSprite->mSpec.matrix.Rotate(-d);
  }
  // Stored every frame because Read takes the angle already covered from this key.
  mParams->SetReal("curangle", mCurrent);
  mPrevTime = mNow;
  return true;
}

void TSpriteRotateExtended::ReadMore() {
  mExt = mParams->GetReal("ext", 0);
  mElapsed = 0;
}

void TSpriteRotateExtended::ReadPlacement() {
  TVec2 here = TaskUtil::GetPosition(*mSprite);
  TVec2 centre = mSprite->mSpec.centre;
  float posx = mParams->GetReal("posx", centre.x), posy = mParams->GetReal("posy", centre.y);
  float coordx = mParams->GetReal("coordx", here.x), coordy = mParams->GetReal("coordy", here.y);
  if (posx != 0 && posy != 0 && coordx != 0 && coordy != 0) {
    mSprite->mSpec.centre = TVec2(posx, posy);
    TaskUtil::SetPosition(*mSprite, TVec2(coordx + posx, coordy + posy));
  }
}

float TSpriteRotateExtended::Turn(float s) {
  // Advances the running time, so it must be called once per frame. The frame's turn depends on
  // that total and not on s alone: speed 0.1 and ext 0.2 give 0.1 rad at 0.5 s and 0.3 rad at 1 s.
  mElapsed += s;
  return mSpeed * mElapsed + mExt * mElapsed * mElapsed;
}

void TSpriteRotateLooped::Read(bool restoring) {
  mSprite = GetSprite();
  mTimer = 0;
  mAngle = 0;
  mPrevTime = 0;
  mSpeed = mParams->GetReal("speed", kPi);
  mDuration = mParams->GetReal("dur", 1);
  bLoop = mParams->GetInt("loop", 0) == 1;
  SetSuspend(bLoop);
  TaskUtil::RecentreFull(*mSprite, mParams);
  // Taken after RecentreFull, so the position that call leaves is the one Animate restores on
  // every frame.
  mSavedPosition = mSprite->mSpec.matrix.row[2];
  mSavedPosition.z = 1;
  if (restoring) {
    mTimer = mParams->GetReal("timer", 0);
    mAngle = mParams->GetReal("ang", 0);
  }
}

void TSpriteRotateLooped::SaveProgress() {
  mParams->SetReal("timer", mTimer);
  mParams->SetReal("ang", mAngle);
}

bool TSpriteRotateLooped::Animate() {
  unsigned now = GetTime();
  if (mPrevTime == 0) mPrevTime = now;
  float s = TaskUtil::StepSeconds(now, mPrevTime);
  mPrevTime = now;
  mTimer += s;
  mAngle += s * mSpeed;
  mSprite->mSpec.matrix = LS50::RotationMatrix(mAngle);
  mSprite->mSpec.matrix.row[2] = mSavedPosition;
  // The end is checked after turning and the angle is not clamped: with a duration of 1 s and
  // steps of 0.3 s, the task stops at 1.2 s, having turned for all of it.
  return bLoop || mTimer <= mDuration;
}

void TSpriteScaleAndRotate::Read(bool restoring) {
  mCurrentAngle = Radians(mParams->GetReal("cur_angle", 0));
  mDuration = mParams->GetReal("dur", 0);
  mDestAngle = Radians(mParams->GetReal("angle", 0));
  mSprite = GetSprite();
  mStartAngle = mCurrentAngle;
  mDestScale = mParams->GetReal("scale", 1);
  mStartScale = mCurrentScale = mParams->GetReal("cur_scale", 1);
  TaskUtil::RecentreFull(*mSprite, mParams, true);
  mPrevTime = 0;
  mElapsed = mProgress = 0;
  if (restoring) {
    mProgress = mParams->GetReal("prog", 0);
    // Animate derives the progress from the elapsed time, so that time has to be rebuilt here: 0.5
    // of a 2 s run resumes at 1 s.
    mElapsed = mProgress * mDuration;
  }
}

void TSpriteScaleAndRotate::SaveProgress() { mParams->SetReal("prog", mProgress); }

bool TSpriteScaleAndRotate::Animate() {
  unsigned now = GetTime();
  if (mPrevTime == 0) mPrevTime = now;
  mElapsed += TaskUtil::StepSeconds(now, mPrevTime);
  mPrevTime = now;
  mProgress = mElapsed / mDuration;
  // A zero duration ends at once on the destination values.
  if (std::isnan(mProgress)) mProgress = 1;
  // The scale follows the square of the progress and the angle follows it linearly: halfway from
  // scale 1 to 3 and from 0 to 90 degrees, the sprite is at 1.5 and 45 degrees.
  mCurrentScale = mStartScale + (mDestScale - mStartScale) * mProgress * mProgress;
  mCurrentAngle = mStartAngle + (mDestAngle - mStartAngle) * mProgress;
  bool end = mProgress >= 1;
  // A late frame can carry the progress past 1, and the formulas would then overshoot both
  // destinations.
  if (end) {
    mCurrentScale = mDestScale;
    mCurrentAngle = mDestAngle;
  }
  SetRotation(*mSprite, mCurrentAngle, mCurrentScale);
  return !end;
}

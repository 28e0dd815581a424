/*
 * Four sprite animations that share one pattern: Start reads the settings from mParams and resets
 * the state, and Animate moves the target by the time passed since the last frame. Animate answers
 * true to go on and false when finished; the falling star and the wandering sprite never finish by
 * themselves. Where SaveProgress exists it writes values back into mParams, from which Resume, by
 * way of Start, picks them up. Steps are scaled by seconds, so the motion does not hang on the
 * frame rate, apart from the random draws.
 */
#include "tasks/ambient_tasks.h"

#include <algorithm>
#include <cmath>

#include "scene/fx_sprite.h"
#include "core/base/matrix.h"
#include "core/services/platform.h"
#include "base/lua_table_wrapper.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "tasks/sprite_task_util.h"

using LS50::str;

namespace {

constexpr float kPi = 3.1415927f;

// Milliseconds to seconds: 1250 and 1000 give 0.25. The unsigned difference stays right when the
// timer wraps past its maximum between two frames.
float Seconds(unsigned now, unsigned last) { return static_cast<float>(now - last) * 0.001f; }

}  // namespace

void TEffectRandom::Seed() {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  // Without a platform the seed is 1, so the sequence is the same on each run.
  mRandom.Seed(platform ? uint32_t(platform->GetTimer()) : 1);
}

// --- StarFallTask ---

void TStarFallTask::Start() {
  mTarget = GetSprite();
  mStartY = mParams->GetReal("start_y", -100);
  mDestY = mParams->GetReal("dest_y", 200);
  mX1 = mParams->GetReal("x1", 0);
  mX2 = mParams->GetReal("x2", 1024);
  mDur = mParams->GetReal("dur", 1);
  mRandom.Seed();
  // The first star's x ignores the bounds.
  mStart = LS50::TVec3(mRandom.U() * 1024, mStartY, 1);
  // A quarter turn of spread beginning at 45 degrees: the angle lies between 45 and 135 degrees,
  // which on a screen with y growing downwards always points down.
  mAngle = mRandom.U() * 1.5707963f + 0.7853982f;
  mAlpha = mTarget->mSpec.alpha;
  mPosition = mStart;
  bFlying = true;
  mFlightTime = mDur;
  // The wait after the first star is 3 to 6 seconds; Animate draws 5 to 10 for the later ones.
  mPause = mRandom.U() * 3 + 3;
  mScale = mRandom.U() * 0.5f + 0.5f;
  mTimer = 0;
  mLast = 0;
}

// The flight under way is not stored: Resume runs Start, which launches a new star with these
// settings.
void TStarFallTask::SaveProgress() {
  mParams->SetReal("dur", mFlightTime);
  mParams->SetReal("start_y", mStartY);
  mParams->SetReal("dest_y", mDestY);
}

bool TStarFallTask::Animate() {
  const unsigned now = GetTime();
  // 0 marks that no frame has run yet, so the first step is 0 seconds long instead of the whole
  // timer value.
  if (mLast == 0) mLast = now;
  mTimer += Seconds(now, mLast);
  mLast = now;
  // Ends the flight and restarts the timer, which from here on measures the pause. Alpha 0 keeps
  // the star hidden at its start point meanwhile.
  if (bFlying && mTimer > mFlightTime) {
    mAlpha = 0, mTimer = 0, bFlying = false, mPosition = mStart, mProgress = 0;
  }
  if (!bFlying && mTimer > mPause) {
    mTimer = 0, bFlying = true, mAlpha = 1;
    mPause = mRandom.U() * 5 + 5;
    mStart.x = mX1 + mRandom.U() * (mX2 - mX1);
    mAngle = mRandom.U() * 1.5707963f + 0.7853982f;
  }
  if (bFlying) {
    // A flight time of 0 would give 0/0 and a position that is no number.
    mProgress = mFlightTime > 0 ? mTimer / mFlightTime : 2.0f;
    // With a positive flight time the test above has already caught the end; this one serves a
    // flight time of 0, where the 2 is cut to 1 and the star ends at once.
    if (mProgress > 1) {
      mProgress = 1;
      bFlying = false;
    }
    if (mProgress < 0) mProgress = 0;
    mAlpha = 1 - mProgress;
  }
  mAlpha = std::min(std::max(mAlpha, 0.0f), 1.0f);
  // The difference is the length of the path along the angle, not its height. With -100 and 200
  // the path is 300 long: at 90 degrees it ends at y 200, at 45 degrees about 212 right of and 212
  // below the start.
  const float distance = (mDestY - mStartY) * mProgress;
  mPosition = LS50::TVec3(mStart.x + std::cos(mAngle) * distance, mStart.y + std::sin(mAngle) * distance, 1);
  TaskUtil::SetPose(*mTarget, mAngle, mScale, mPosition);
  mTarget->mSpec.alpha = mAlpha;
  return true;
}

// --- SpritePickUpDust ---

void TSpritePickUpDust::Start() {
  mTarget = GetSprite();
  mElapsed = 0;
  mLast = GetTime();
  bStarted = false;
}

// Scans the picture in columns 5 pixels apart and puts an emitter where the sprite is hit. A miss
// moves 5 pixels down, a hit a fifth of the height plus 1: a solid picture 100 high gets emitters
// at 0, 21, 42, 63 and 84, so the limit of 26 is reached in the sixth column. Without a texture
// both sizes are 0 and no emitter is made.
void TSpritePickUpDust::MakeEmitters() {
  const LS50::TTexturePtr& texture = mTarget->GetTexture();
  const int w = texture ? int(texture->GetWidth()) : 0, h = texture ? int(texture->GetHeight()) : 0;
  const LS50::TDrawSpec plain(LS50::TVec2(0, 0), 1.0f, 1.0f, 0);
  const LS50::TVec3 at = mTarget->mSpec.matrix.row[2];
  for (int i = 0; i < w && int(mEmitters.size()) < kMaxEmitters; i += 5)
    for (int j = 0; j < h && int(mEmitters.size()) < kMaxEmitters;) {
      // The hit test wants a point in the sprite's surroundings, so its position is added; the
      // emitter below is a child and takes the same spot relative to the centre.
      const LS50::TPoint p(int(at.x) + i - w / 2, int(at.y) + j - h / 2);
      if (!mTarget->HitTest(p, plain, 255, 0)) {
        j += 5;
        continue;
      }
      boost::shared_ptr<TFxSprite> emitter = TFxSprite::Create(100, "images/particles/dusty.lua", nullptr);
      mTarget->AddChild(emitter, false);
      emitter->SetVariable("gActive", "false");
      emitter->mSpec.matrix.row[2] = LS50::TVec3(i - w * 0.5f, j - h * 0.5f, 1);
      mEmitters.push_back(emitter);
      j += h / 5 + 1;
    }
  // The emitters were created with the flag at "false"; it is switched for the whole list only
  // when the scan is over.
  for (auto& emitter : mEmitters) emitter->SetVariable("gActive", "true");
}

bool TSpritePickUpDust::Animate() {
  const unsigned now = GetTime();
  if (!bStarted) {
    MakeEmitters();
    bStarted = true;
    return true;
  }
  mElapsed += Seconds(now, mLast);
  mLast = now;
  // Equals elapsed / duration. The alpha falls five times as fast: after 0.6 of 3 seconds progress
  // is 0.2 and the alpha 0, and the clamp holds it there for the rest of the task.
  mProgress = 1 - (kDuration - mElapsed) / kDuration;
  if (mElapsed > kDuration) return false;
  mTarget->mSpec.matrix.Scale(1 - mProgress / 100);
  mTarget->mSpec.alpha = std::max(0.0f, 1 - 5 * mProgress);
  return true;
}

// --- RandomMove ---

void TRandomMove::NewScaleTarget(float previous) {
  mScaleTarget = mMiddleScale + mRandom.V() * (mMaxScale - mMinScale) / 2;
  mPreviousTarget = previous;
}

void TRandomMove::Start() {
  mTarget = GetSprite();
  mPosition = LS50::TVec3(mTarget->mSpec.matrix.row[2].x, mTarget->mSpec.matrix.row[2].y, 1);
  mHeading = 0;
  mLast = 0;
  mRandom.Seed();
  mStartHeading = mTurnAngle = mTurnTimer = 0;
  mScale = 1;
  mEndHeading = mRandom.V() * kPi;
  mBaseSpeed = mParams->GetReal("speed", 400);
  mSpeedDelta = mParams->GetReal("speed_delta", 100);
  mTurnRate = mParams->GetReal("turn_speed", 1);
  mTurnDelta = mParams->GetReal("turn_speed_delta", 0.5f);
  mMaxScale = mParams->GetReal("max_scale", 2);
  mMinScale = mParams->GetReal("min_scale", 0.1f);
  mSpeed = mBaseSpeed;
  mMiddleScale = (mMaxScale + mMinScale) / 2;
  // With the defaults a turn takes 0.5 to 1.5 seconds. A "turn_speed" of 0 makes it endless, and
  // the heading then stays at 0.
  mTurnDuration = 1 / mTurnRate + mRandom.V() * mTurnDelta;
  NewScaleTarget(1);
  SetSuspend(true);
}

// Position, heading and size are not stored: after Resume the sprite sets out from where it then
// stands, with heading 0 and size 1.
void TRandomMove::SaveProgress() {
  mParams->SetReal("speed_delta", mSpeedDelta);
  mParams->SetReal("speed", mSpeed);
  mParams->SetReal("turn_speed", mTurnRate);
  mParams->SetReal("turn_speed_delta", mTurnDelta);
  mParams->SetReal("max_scale", mMaxScale);
  mParams->SetReal("min_scale", mMinScale);
}

bool TRandomMove::Animate() {
  const unsigned now = GetTime();
  if (mLast == 0) mLast = now;
  const float s = Seconds(now, mLast);
  mLast = now;
  mTurnTimer += s;
  mTurnAngle = mEndHeading - mStartHeading;
  if (mTurnTimer < mTurnDuration) {
    // Blends evenly between the two headings: from 0 to 1.2 in 1 second, the heading after 0.25
    // seconds is 0.3.
    mHeading = mTurnAngle * mTurnTimer / mTurnDuration + mStartHeading;
  } else {
    // The heading reached becomes the start of the next turn, so the direction never jumps.
    mHeading = mStartHeading = mEndHeading;
    mEndHeading = mRandom.V() * kPi;
    mTurnTimer = 0;
    mTurnDuration = 1 / mTurnRate + mRandom.V() * mTurnDelta;
  }
  // The jitter is "speed_delta" pixels per second either way.
  mSpeed = mBaseSpeed + mRandom.V() * mSpeedDelta;
  bool passed = false;
  if (mScaleTarget > mPreviousTarget) {
    mScale += s * 0.25f;
    passed = mScale > mScaleTarget;
  } else if (mScaleTarget < mPreviousTarget) {
    mScale -= s * 0.25f;
    passed = mScale < mScaleTarget;
  }
  // The size moves by 0.25 per second and is set exactly on the target once past it, before the
  // next one is drawn.
  if (passed) {
    mScale = mScaleTarget;
    NewScaleTarget(mScale);
  }
  // Targets lie within the limits, but the size of 1 set by Start may not: with "max_scale" 0.5
  // the first frame brings it down to 0.5.
  if (mScale < mMinScale) {
    mScale = mMinScale;
    NewScaleTarget(mMinScale);
  } else if (mScale > mMaxScale) {
    mScale = mMaxScale;
    NewScaleTarget(mMaxScale);
  }
  // Speed follows size, so a small sprite also moves more slowly: 400 at scale 0.5 covers 3.2
  // pixels in 0.016 seconds.
  mPosition.x += std::cos(mHeading) * s * mSpeed * mScale;
  mPosition.y += std::sin(mHeading) * s * mSpeed * mScale;
  if (mPosition.x > 1024) mPosition.x = 0;
  if (mPosition.x < 0) mPosition.x = 1024;
  if (mPosition.y > 768) mPosition.y = 0;
  if (mPosition.y < 0) mPosition.y = 768;
  TaskUtil::SetPose(*mTarget, mHeading, mScale, mPosition);
  return true;
}

// --- WitchTask ---

void TWitchTask::Start() {
  mTarget = GetSprite();
  const TLuaTableWrapper* centre = mParams->FindChild("center");
  mCentre = LS50::TVec2(centre ? centre->GetReal("1", 0) : 0, centre ? centre->GetReal("2", 0) : 0);
  mDur = mParams->GetReal("dur", 0);
  mRadius = mParams->GetReal("radius", 0);
  mElapsed = mHalfSecond = mAngle = 0;
  mCurrentRadius = mRadius;
  bStarted = false;
}

// Start must come first, since it sets these three back to their beginnings. The angle is not
// stored and begins at 0 again.
void TWitchTask::Resume() {
  Start();
  mElapsed = mParams->GetReal("time_prog", 0);
  mHalfSecond = mParams->GetReal("time_prog2", 0);
  mCurrentRadius = mParams->GetReal("cur_radius", mRadius);
}

void TWitchTask::SaveProgress() {
  mParams->SetReal("time_prog", mElapsed);
  mParams->SetReal("time_prog2", mHalfSecond);
  mParams->SetReal("cur_radius", mCurrentRadius);
}

bool TWitchTask::Animate() {
  mNow = GetTime();
  // The first frame only takes the time, so the wait between Start and that frame does not count.
  if (!bStarted) {
    mLast = mNow;
    bStarted = true;
    return true;
  }
  const float s = Seconds(mNow, mLast);
  mElapsed += s;
  mHalfSecond += s;
  // The duration also sets the pace: with 2 the sprite turns 720 degrees, two rounds, in a second.
  mAngle += s * 360 * mDur;
  if (mAngle >= 360) mAngle = 0;
  if (mHalfSecond >= 0.5f) {
    // The radius shrinks in jumps, not smoothly: radius 100 and duration 4 take off 25 at each
    // half second.
    mHalfSecond = 0;
    // No duration would shrink by an infinite step (the task ends this frame anyway).
    if (mDur > 0) mCurrentRadius -= mRadius / mDur;
  }
  // Only the position row is written, so the rest of the matrix is kept. The minus on y makes a
  // growing angle run counter-clockwise on a screen whose y grows downwards.
  LS50::TVec3& position = mTarget->mSpec.matrix.row[2];
  position = LS50::TVec3(mCentre.x + std::cos(mAngle * 0.0174532f) * mCurrentRadius,
                         mCentre.y - mCurrentRadius * std::sin(mAngle * 0.0174532f), 1);
  if (mElapsed >= mDur) {
    // Whatever radius is left, the sprite ends exactly on the centre.
    position = LS50::TVec3(mCentre.x, mCentre.y, 1);
    return false;
  }
  mLast = mNow;
  return true;
}

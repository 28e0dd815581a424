/*
 * Moves comic layers and sprites by elapsed time: a pair of layers that wanders at random, a
 * background that slides round endlessly and a car that shrinks into the distance. Each SetUp
 * finds its objects and sets the clock, and each Animate takes one Step and places the objects
 * from its own state. SetUp must run before the first Animate, or Step would measure from a stale
 * time.
 */
#include "cutscenes/comic_motion_tasks.h"

#include <cmath>
#include <limits>

#include "cutscenes/comic_task_manager.h"
#include "cutscenes/comics_registry.h"
#include "base/lua_table_wrapper.h"
#include "render/sprite.h"

using LS50::str;

namespace {

LS50::TVec2 PositionOf(const boost::shared_ptr<LS50::TSprite>& sprite) {
  return sprite ? LS50::TVec2(sprite->mSpec.matrix.row[2].x, sprite->mSpec.matrix.row[2].y) : LS50::TVec2(0, 0);
}

void SetPosition(const boost::shared_ptr<LS50::TSprite>& sprite, const LS50::TVec2& p) {
  if (!sprite) return;
  sprite->mSpec.matrix.row[2].x = p.x;
  sprite->mSpec.matrix.row[2].y = p.y;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// Gives the seconds since the last call and restarts the clock, so it may be called only once per
// frame; a second call would return almost nothing.
float TComicMotionTask::Step() {
  const unsigned now = GetTime();
  const float seconds = static_cast<float>(now - mLast) / 1000.0f;
  mLast = now;
  return seconds;
}

TComicsObjectRegistry* TComicMotionTask::Registry() const {
  return mComicOwner ? mComicOwner->GetRegistry() : nullptr;
}

// A task launched without a parameter table takes the defaults instead of
// reading through a null table.
void TBCHouseTask::SetUp() {
  if (TComicsObjectRegistry* registry = Registry()) {
    mFirst = registry->GetLayer(mParams ? mParams->GetStr("layer1") : str());
    mSecond = registry->GetLayer(mParams ? mParams->GetStr("layer2") : str());
  }
  // The starting places are kept because Animate writes base plus offset, so the layers do not
  // drift away over time.
  mFirstBase = PositionOf(mFirst);
  mSecondBase = PositionOf(mSecond);
  mRadius = mParams ? mParams->GetReal("oscradius", 10) : 10;
  mLast = GetTime();
}

bool TBCHouseTask::Animate() {
  const float dt = Step();
  const float r1 = static_cast<float>(mRandom.GetUInt() / 4294967296.0);
  const float r2 = static_cast<float>(mRandom.GetUInt() / 4294967296.0);
  mVelocity.x = r1 - mState.x;
  // The random share is never negative, so the turning speed climbs to 4 and stays there. Halved
  // below, that is 2 radians a second, a full circle in about 3.1 seconds.
  mVelocity.y = Clamp(mVelocity.y + r2, -4, 4);
  // The velocity pulls towards a fresh random target on each frame. The clamp keeps this a share
  // of mRadius: 0.5 with a radius of 10 moves the first layer 5 and the second 2.5 the opposite
  // way.
  mState.x = Clamp(mState.x + mVelocity.x * dt / 2, 0, 1);
  mState.y += mVelocity.y * dt / 2;
  const float amplitude = mState.x * mRadius;
  const LS50::TVec2 offset(amplitude * std::cos(mState.y), amplitude * std::sin(mState.y));
  SetPosition(mFirst, LS50::TVec2(mFirstBase.x + offset.x, mFirstBase.y + offset.y));
  SetPosition(mSecond, LS50::TVec2(mSecondBase.x - 0.5f * offset.x, mSecondBase.y - 0.5f * offset.y));
  return true;
}

void TBgCycleComics6::SetUp() {
  if (TComicsObjectRegistry* registry = Registry()) {
    mFirst = registry->GetSprite(mParams ? mParams->GetStr("bg1") : str());
    mSecond = registry->GetSprite(mParams ? mParams->GetStr("bg2") : str());
  }
  mSpeed = mParams ? mParams->GetReal("speed", 0) : 0;
  mLast = GetTime();
  mOffset = LS50::TVec2(1024, -161);
  mFirstBase = LS50::TVec2(0, -56);
  // The second picture starts one offset behind, at (-1024, 105), and arrives at (0, -56) just as
  // the cycle restarts, so it hands its place to the first.
  mSecondBase = LS50::TVec2(mFirstBase.x - mOffset.x, mFirstBase.y - mOffset.y);
  mElapsed = 0;
  const float length = std::sqrt(mOffset.x * mOffset.x + mOffset.y * mOffset.y);
  // A negative speed would slide the pictures back off the page and open a gap; only its size counts.
  mPeriod = mSpeed != 0 ? length / std::fabs(mSpeed) : std::numeric_limits<float>::infinity();
}

bool TBgCycleComics6::Animate() {
  mElapsed += Step();
  // The fraction runs from 0 up to but not including 1. At speed 100 the path of about 1036.6
  // takes some 10.4 seconds. Speed 0 gives an infinite period, and the pictures stand still.
  const float f = std::isinf(mPeriod) ? 0.0f : std::fmod(mElapsed, mPeriod) / mPeriod;
  SetPosition(mFirst, LS50::TVec2(mFirstBase.x + mOffset.x * f, mFirstBase.y + mOffset.y * f));
  SetPosition(mSecond, LS50::TVec2(mSecondBase.x + mOffset.x * f, mSecondBase.y + mOffset.y * f));
  return true;
}

void TCarComics6::SetUp() {
  mCar = GetSprite();
  mDuration = mParams ? mParams->GetReal("time", 1) : 1;
  // Picks up the seconds that SaveProgress stored, so a restored car carries on at the size it
  // had.
  mElapsed = mParams ? mParams->GetReal("elapsedtime", 0) : 0;
  mLast = GetTime();
  mCar->mSpec.centre = LS50::TVec2(1192, -11);
  SetPosition(mCar, LS50::TVec2(915, 573));
}

void TCarComics6::SaveProgress() {
  if (mParams) mParams->SetReal("elapsedtime", mElapsed);
}

bool TCarComics6::Animate() {
  mElapsed += Step();
  // A duration of 0 or less ends at once instead of dividing by it.
  if (!(mDuration > 0) || mElapsed > mDuration) {
    // The last frame usually overshoots the duration, so the final scale is set outright.
    mCar->mSpec.matrix.row[0].x = mCar->mSpec.matrix.row[1].y = 0.125f;
    return false;
  }
  const float f = mElapsed / mDuration;
  // The scale falls as one over the time: 1 at an eighth of the way, 0.25 at half, 0.125 at the
  // end. Before that eighth it is left alone, which also avoids dividing by 0 at the start.
  if (f >= 0.125f) mCar->mSpec.matrix.row[0].x = mCar->mSpec.matrix.row[1].y = 0.125f / f;
  return true;
}

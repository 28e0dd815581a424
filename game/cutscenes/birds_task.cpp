/*
 * Runs one animated sprite through waiting, flying and resting. Start reads the parameters, rolls
 * the end points of the first flight and leaves the sprite hidden. Animate then adds up frame time
 * in mElapsed, which the three states share and each change of state sets back to zero. Later
 * flights begin in BeginFlight, which rolls new end points, and EndFlight hides the sprite and
 * picks the length of the rest.
 */
#include "cutscenes/birds_task.h"

#include <cmath>

#include "core/services/platform.h"
#include "scene/fx_scene.h"
#include "base/lua_table_wrapper.h"
#include "render/animated_sprite.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {

const char* const kKinds[4] = {"task.raven.xml", "task.bat.xml", "task.bat1.xml", "task.bat2.xml"};

// Lua arrays count from one, and the index is looked up as text: index 2 reads the key "2" of the
// child table. A missing table or entry gives the fallback.
float Entry(const TLuaTableWrapper* params, const char* table, int index, float fallback) {
  const TLuaTableWrapper* child = params->FindChild(table);
  return child ? child->GetReal(str::Printf("%d", index), fallback) : fallback;
}

}  // namespace

TBirdsTask::~TBirdsTask() {
  if (!mSprite) return;
  if (TFXScene* layer = Layer()) layer->RemoveAnimatedSprite(SpriteName());
}

TFXScene* TBirdsTask::Layer() const {
  return mOwner && mOwner->mChapter ? mOwner->mChapter->FindFxScene(mScene, str()) : nullptr;
}

// The destructor removes the sprite by this name, so it must come out the same as it did in Start.
str TBirdsTask::SpriteName() const { return str::Printf("birds%u", mTaskId); }

float TBirdsTask::Random(float lo, float hi) { return lo + mRandom.RandFloat() * (hi - lo); }

// The argument first picks a pair of mSpread: 0 for the start, 2 for the end. With delta {10, 5,
// 0, 0} a start of (100, 200) lands within x 90 to 110 and y 195 to 205, and the end stays exact.
LS50::TVec3 TBirdsTask::Spread(const LS50::TVec3& point, int first) {
  return LS50::TVec3(point.x + Random(-mSpread[first], mSpread[first]),
                     point.y + Random(-mSpread[first + 1], mSpread[first + 1]), 1);
}

void TBirdsTask::Place(float scale, const LS50::TVec3& position) {
  mSprite->mSpec.matrix(0, 0) = scale;
  mSprite->mSpec.matrix(1, 1) = scale;
  mSprite->mSpec.matrix.row[2] = position;
}

void TBirdsTask::Start() {
  mKind = mParams->GetInt("type", 0);
  const int layer = mParams->GetInt("layer", 100);
  mStart = LS50::TVec3(Entry(mParams, "start", 1, 0), Entry(mParams, "start", 2, 0), 1);
  mEnd = LS50::TVec3(Entry(mParams, "dest", 1, mStart.x), Entry(mParams, "dest", 2, mStart.y), 1);
  mStartScale = mParams->GetReal("cur_scale", 1);
  mEndScale = mParams->GetReal("dest_scale", 1);
  mShortestRest = Entry(mParams, "wait", 1, 2);
  mLongestRest = Entry(mParams, "wait", 2, 5);
  mDelay = mParams->GetReal("delay", 1);
  mDuration = mParams->GetReal("dur", 5);
  // The negated test catches NaN as well as zero and negative values; Animate divides by
  // mDuration.
  if (!(mDuration > 0)) {
    LS50::Trace(str::Printf("BirdsTask: a flight of %g s cannot fly; one second is taken", mDuration));
    mDuration = 1;
  }
  bLoop = mParams->GetInt("loop", 1) == 1;
  for (int i = 0; i < 4; ++i) mSpread[i] = Entry(mParams, "delta", i + 1, 0);
  mWobbleLimit = mParams->GetReal("max_angle", 0) * 3.1415927f / 180;
  mWobbleRadius = mParams->GetReal("amp", 0);
  mWobbleSpeed = mParams->GetReal("turn_speed", 1);
  bFast = mParams->GetInt("fast", 0) == 1;
  SetSuspend(bLoop);
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  // A generator of its own: reseeding the process-wide rand() with the timer
  // would restart every other user's sequence at each new flock.
  mRandom.Seed(platform ? uint32_t(platform->GetTimer()) : GetTime());
  mWobbleAngle = 0;
  mWobbleTarget = Random(-mWobbleLimit, mWobbleLimit);
  mScene = mParams->GetStr("scene");
  if (mScene.ByteLength() == 0) mScene = mLocation;
  TFXScene* fx = Layer();
  if (!fx) LS50::Trace(str::Printf("BirdsTask: no scene '%s' to fly in", mScene.c_str()));
  const str key = mKind >= 0 && mKind <= 3 ? kKinds[mKind] : "";
  FX_Wrapper* entry = fx ? fx->CreateAnimatedSprite(SpriteName(), key, 0, 0, 1, layer, false) : nullptr;
  // With no layer entry the sprite is made on its own, so the code below and Animate can use
  // mSprite without a check.
  mSprite = entry ? entry->animated : LS50::TAnimatedSprite::Create(layer);
  mSprite->PlayAnimation(bFast ? "fast" : "main");
  mSprite->SetVisible(false);
  mFlightScale = mStartScale;
  mPosition = mFlightStart = Spread(mStart, 0);
  Place(mFlightScale, mPosition);
  mFlightEnd = Spread(mEnd, 2);
  mElapsed = 0;
  mState = kWaiting;
  // Zero makes Animate take its next call as the first frame, with a time step of zero.
  mLast = 0;
}

void TBirdsTask::BeginFlight() {
  mFlightScale = mStartScale;
  mPosition = mFlightStart = Spread(mStart, 0);
  mFlightEnd = Spread(mEnd, 2);
  mSprite->SetVisible(true);
  mState = kFlying;
  mElapsed = 0;
  Place(mFlightScale, mPosition);
}

void TBirdsTask::EndFlight() {
  mSprite->SetVisible(false);
  mState = kResting;
  mElapsed = 0;
  mRestTime = Random(mShortestRest, mLongestRest);
}

// The angle moves toward its target at constant speed and draws a new target once it has passed
// it, so it swings irregularly within about mWobbleLimit either side of zero.
void TBirdsTask::Wobble(float dt) {
  if (mWobbleAngle > mWobbleTarget) {
    mWobbleAngle -= mWobbleSpeed * dt;
    if (mWobbleTarget > mWobbleAngle) mWobbleTarget = Random(-mWobbleLimit, mWobbleLimit);
  } else {
    mWobbleAngle += mWobbleSpeed * dt;
    if (mWobbleAngle > mWobbleTarget) mWobbleTarget = Random(-mWobbleLimit, mWobbleLimit);
  }
}

bool TBirdsTask::Animate() {
  const unsigned now = GetTime();
  if (mLast == 0) mLast = now;
  const float dt = static_cast<float>(now - mLast) * 0.001f;
  mLast = now;
  mElapsed += dt;
  float f = mElapsed / mDuration;
  // An unknown kind keeps the task alive but never leaves the waiting state, so its sprite stays
  // hidden.
  if (mKind < 0 || mKind > 3) return true;
  if (mState == kWaiting) {
    if (mElapsed > mDelay) {
      mElapsed = 0;
      mState = kFlying;
      mSprite->SetVisible(true);
    }
    return true;
  }
  if (mState == kResting) {
    if (mElapsed <= mRestTime) return true;
    if (!bLoop) return false;
    BeginFlight();
    return true;
  }
  LS50::TVec3 offset(0, 0, 0);
  if (mKind >= 2) {
    // The state is already resting after EndFlight, but this frame is still placed; f is cut to 1
    // so that it does not overshoot the end point.
    if (f > 1) {
      EndFlight();
      f = 1;
    }
    Wobble(dt);
    offset = LS50::TVec3(mWobbleRadius * std::cos(mWobbleAngle), mWobbleRadius * std::sin(mWobbleAngle), 0);
  }
  float scale = mStartScale + f * (mEndScale - mStartScale);
  mPosition = LS50::TVec3(mFlightStart.x + (mFlightEnd.x - mFlightStart.x) * f + offset.x,
                          mFlightStart.y + (mFlightEnd.y - mFlightStart.y) * f + offset.y, 1);
  if (mKind < 2) {
    // Alpha falls from 1 at f = 0.75 to 0 at f = 1, so f = 0.9 gives 0.4. Past 1 it would turn
    // negative, and the branch below sets it back to 1 for the next flight.
    if (f > 0.75f) mSprite->mSpec.alpha = (1 - f) * 4;
    if (f > 1) {
      scale = mEndScale;
      mPosition = mFlightEnd;
      EndFlight();
      mSprite->mSpec.alpha = 1;
    }
  }
  Place(scale, mPosition);
  return true;
}

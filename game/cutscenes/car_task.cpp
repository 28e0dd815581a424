/*
 * Plays a fixed timeline by moving page sprites a little on each frame. Animate measures the time
 * since its first call, lets Events switch motions on or off and set their speeds, then has Move
 * apply those speeds to the frame's duration. The steps add up in the sprites' own matrices, so
 * Events has to run before Move, and the start positions are whatever the page gave.
 */
#include "cutscenes/car_task.h"

#include "cutscenes/comic_task_manager.h"
#include "cutscenes/comics_registry.h"
#include "render/sprite.h"

namespace {

// The order must match the enum in the header, since SetUp fills mSprites by the same index.
const char* const kNames[TCarTask::kCount] = {
    "car_inside.pic", "wheel.pic",        "bg_wood1.pic",     "bg_wood2.pic",     "bush1.pic",
    "bush2.pic",      "bush1_shadow.pic", "bush2_shadow.pic", "beam1.pic",        "beam2.pic",
    "beam1_shadow.pic", "beam2_shadow.pic", "house1.pic",     "house2.pic"};

// An event at x fires on the one frame whose time passes it.
bool Passes(unsigned t, unsigned dt, unsigned x) { return t > x && t - dt <= x; }

}  // namespace

void TCarTask::SetUp() {
  TComicsObjectRegistry* registry = mComicOwner ? mComicOwner->GetRegistry() : nullptr;
  for (int i = 0; i < kCount; ++i) mSprites[i] = registry ? registry->GetSprite(kNames[i]) : nullptr;
  bWheel = bScroll = bSway = bBob = false;
  mScrolled = 0;
}

void TCarTask::Shift(int sprite, float dx, float dy) {
  // A sprite the registry did not supply is skipped, so the timeline runs on with the rest.
  if (!mSprites[sprite]) return;
  mSprites[sprite]->mSpec.matrix.row[2].x += dx;
  mSprites[sprite]->mSpec.matrix.row[2].y += dy;
}

void TCarTask::Events(unsigned t, unsigned dt) {
  // The two are equal while no earlier frame has moved, so this sets off the drive once, on the
  // first frame with time on the clock.
  if (t == dt && t != 0) {
    bWheel = bScroll = bSway = bBob = true;
    mWheelSpeed = -1.5f, mScrollSpeed = 220, mSwaySpeed = 12, mBobSpeed = -6;
  }
  const float ft = static_cast<float>(t);
  // The events stand in time order, so a long frame that crosses several ends in the state of the
  // last one: from 1900 to 2600, sway and bob stop and start again.
  if (Passes(t, dt, 665)) bWheel = false;
  if (Passes(t, dt, 999)) mSwaySpeed = -12, mBobSpeed = 6;
  // Joins the opening speed without a jump: 4500 * 220 / 4500 is 220 at 1000 ms, falling to about
  // 98 at 3499 ms, which then holds until the scroll stops.
  if (t >= 1000 && t <= 3499) mScrollSpeed = (5500 - ft) * 220 / 4500;
  if (Passes(t, dt, 1999)) bSway = bBob = false;
  if (Passes(t, dt, 2499)) bSway = bBob = true, mSwaySpeed = -30, mBobSpeed = 15;
  if (Passes(t, dt, 2999)) bWheel = true, mWheelSpeed = 1.5f;
  if (t >= 3000 && t <= 3500) mSwaySpeed = (3500 - ft) * 35 / 500, mBobSpeed = (3500 - ft) * -15 / 500;
  if (Passes(t, dt, 3499)) bSway = bBob = false;
  if (Passes(t, dt, 3665)) bWheel = bScroll = false;
}

void TCarTask::Move(float s) {
  if (bWheel && mSprites[kWheel]) mSprites[kWheel]->mSpec.matrix.Rotate(mWheelSpeed * s);
  if (bScroll) {
    const float d = mScrollSpeed * s;
    mScrolled += d;
    // A step that would bring the total to 660 is not applied, nor is a later one. The timeline
    // itself covers about 633. The factors below set depth: the woods move a third as far as the
    // houses, the bushes a third further.
    if (mScrolled < 660) {
      for (int i : {kHouse1, kHouse2, kBeam1, kBeam2}) Shift(i, d, 0);
      for (int i : {kWood1, kWood2}) Shift(i, d / 3, 0);
      for (int i : {kBush1, kBush2}) Shift(i, 4 * d / 3, 0);
      for (int i : {kBushShadow1, kBushShadow2}) Shift(i, (4 * d / 3) * 680 / 660, 0);
      for (int i : {kBeamShadow1, kBeamShadow2}) Shift(i, d * 700 / 660, 0);
    }
  }
  if (bSway) {
    const float e = mSwaySpeed * s;
    for (int i : {kHouse1, kHouse2, kBeam1, kBeam2}) Shift(i, 0, e);
    for (int i : {kBeamShadow1, kBeamShadow2}) Shift(i, 0, 1.2f * e);
    for (int i : {kWood1, kWood2}) Shift(i, 2 * e, 0);
    for (int i : {kBush1, kBush2}) Shift(i, 0.75f * e, 0);
    for (int i : {kBushShadow1, kBushShadow2}) Shift(i, 1.2f * e, 0);
  }
  if (bBob) {
    const float b = mBobSpeed * s;
    Shift(kCar, 0, b);
    Shift(kWheel, 0, b);
  }
}

bool TCarTask::Animate() {
  mNow = GetTime();
  if (!bStarted) {
    bStarted = true;
    mStart = mLast = mNow;
    return true;
  }
  const unsigned t = mNow - mStart, dt = mNow - mLast;
  if (t > 3999) return false;
  Events(t, dt);
  Move(static_cast<float>(dt) / 1000.0f);
  mLast = GetTime();
  return true;
}

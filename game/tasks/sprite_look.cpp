/*
 * Fades a sprite's alpha, tints its colour or sets a batch of draw properties, all from the task's
 * parameter table. The fade steps itself from the clock, by speed or by duration, and returns
 * false on arrival. The tint leaves timing to the phases it reads and turns progress into colour,
 * so its start colour must be known before its parameters are read. The property set does its work
 * in Start and ends on its first step.
 */
#include "tasks/sprite_look.h"

#include <cmath>

#include "base/lua_table_wrapper.h"
#include "tasks/sprite_task_util.h"

using LS50::str;

void TSpriteAlpha::Read(bool restoring) {
  mSprite = GetSprite();
  bBySpeed = true;
  mDest = mParams->GetReal("dest", 0);
  mSpeed = std::fabs(mParams->GetReal("vel", 0));
  mDuration = std::fabs(mParams->GetReal("dur", 0));
  if (restoring && mParams->GetStr("type") == "fader")
    mStartAlpha = mParams->GetReal("fader_alpha_value", 0);
  else
    mStartAlpha = mParams->GetReal("start_alpha", mSprite->mSpec.alpha);
  // A restored fade puts the sprite back on its start alpha; a fresh one stores that value for a
  // later restore.
  if (restoring)
    mSprite->mSpec.alpha = mStartAlpha;
  else
    mParams->SetReal("start_alpha", mStartAlpha);
  // A non-zero duration wins over the speed: with vel 0.5 and dur 2 the fade takes 2 seconds.
  if (mDuration != 0) bBySpeed = false;
  bRising = mDest > mStartAlpha;
  mProgress = 0;
}

void TSpriteAlpha::SaveProgress() {
  if (mParams->GetStr("type") == "fader") mParams->SetReal("fader_alpha_value", mSprite->mSpec.alpha);
}

void TSpriteAlpha::Finish() {
  if (mSprite) mSprite->mSpec.alpha = mDest;
  bFinished = true;
}

bool TSpriteAlpha::Animate() {
  if (bFinished) return false;
  mNow = GetTime();
  if (!bStarted) {
    mPrevTime = mNow;
    bStarted = true;
    return true;
  }
  float step = TaskUtil::StepSeconds(mNow, mPrevTime);
  float& alpha = mSprite->mSpec.alpha;
  if (bBySpeed) {
    alpha += bRising ? step * mSpeed : -step * mSpeed;
    // The direction decides which side is past the end. Rising from 0.95 by 0.1 towards 1 gives
    // 1.05, which is set back to 1.
    if (alpha == mDest || (bRising && alpha > mDest) || (!bRising && alpha < mDest)) {
      alpha = mDest;
      return false;
    }
  } else {
    mProgress += step / mDuration;
    // Worked out from the start alpha, not from the last frame's: from 1 to 0 over 2 seconds, 0.5
    // seconds in gives 0.75.
    alpha = mStartAlpha + mProgress * (mDest - mStartAlpha);
    if (mProgress >= 1) {
      alpha = mDest;
      return false;
    }
  }
  mPrevTime = GetTime();
  return true;
}

namespace {
void ReadColour(const TLuaTableWrapper* params, const char* key, float out[3]) {
  // Found, not got: an absent colour left behind as an empty table reached the scripts where they test for nil.
  const TLuaTableWrapper* colour = params->FindChild(key);
  out[0] = colour ? colour->GetReal("r", 0) : 0;
  out[1] = colour ? colour->GetReal("g", 0) : 0;
  out[2] = colour ? colour->GetReal("b", 0) : 0;
}
}  // namespace

void TSpriteTint::Start() {
  mSprite = GetSprite();
  ReadColour(mParams, "start", mStart);
  ReadParams();
}

void TSpriteTint::Resume() {
  mSprite = GetSprite();
  mColour = &mSprite->mSpec.color;
  mStart[0] = mColour->r;
  mStart[1] = mColour->g;
  mStart[2] = mColour->b;
  ReadParams();
}

// Start or Resume must have set mSprite and mStart, since mDiff is derived from mStart here.
void TSpriteTint::ReadParams() {
  mProgress = mParams->GetReal("progress", 0);
  mColour = &mSprite->mSpec.color;
  ReadColour(mParams, "dest", mDest);
  for (int i = 0; i < 3; ++i) mDiff[i] = mDest[i] - mStart[i];
  ReadPhases();
}

void TSpriteTint::ApplyProgress() {
  float* rgb[3] = {&mColour->r, &mColour->g, &mColour->b};
  for (int i = 0; i < 3; ++i) {
    // The relative form adds just this step's share, so changes made to the colour elsewhere stay.
    // With a difference of -0.5, a step of 0.1 adds -0.05.
    if (bAbsolute)
      *rgb[i] = mStart[i] + mProgress * mDiff[i];
    else
      *rgb[i] += mStep * mDiff[i];
  }
}

void TSpriteTint::SaveProgress() {
  mParams->SetReal("progress", mProgress);
  auto* start = new TLuaTableWrapper;
  start->SetReal("r", mDest[0]);
  start->SetReal("g", mDest[1]);
  start->SetReal("b", mDest[2]);
  mParams->SetChild("start", start);
}

int BlendModeByName(const str& name) {
  if (name == "additivealpha") return 2;
  if (name == "opaque") return 1;
  if (name == "subtractive") return 3;
  if (name == "multiplicative") return 4;
  return 0;
}

void TSetSpriteProps::Start() {
  mSprite = GetSprite();
  LS50::TDrawSpec& spec = mSprite->mSpec;
  if (mParams->Has("scale") && mParams->GetReal("scale", 1) == mParams->GetReal("scale", 0)) {
    float scale = mParams->GetReal("scale", 1);
    TaskUtil::SetScale(*mSprite, scale, scale);
  }
  // Reads the key with two defaults: a missing one gives 0 and 1, which differ, so the property is
  // left alone; a stored 0.5 gives 0.5 twice.
  auto present = [this](const char* key) { return mParams->GetReal(key, 0) == mParams->GetReal(key, 1); };
  if (present("alpha")) spec.alpha = mParams->GetReal("alpha", 0);
  if (mParams->GetInt("visible", 1) == mParams->GetInt("visible", 0))
    mSprite->SetVisible(mParams->GetInt("visible", 0) == 1);
  if (present("x")) spec.matrix(2, 0) = mParams->GetReal("x", 0);
  if (present("y")) spec.matrix(2, 1) = mParams->GetReal("y", 0);
  if (present("centerx")) spec.centre.x = mParams->GetReal("centerx", 0);
  if (present("centery")) spec.centre.y = mParams->GetReal("centery", 0);
  str blend = mParams->GetStr("blendmode");
  if (blend.Length() > 0) spec.blendMode = BlendModeByName(blend);
}

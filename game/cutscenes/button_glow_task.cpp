/*
 * Turns the time since the last frame into an alpha step for one sprite, so the pace does not hang
 * on the frame rate. The sign of mSpeed carries the direction between frames, while mStepSpeed is
 * worked out anew from it, tripled until a first bound has been hit. Start must come first, as it
 * supplies the sprite and the bounds.
 */
#include "cutscenes/button_glow_task.h"

#include "tasks/mm_task_manager.h"
#include "base/lua_table_wrapper.h"

void TButtonAlphaOscilate::Start() {
  mTarget = GetSprite();
  mSpeed = mParams->GetReal("speed", 0);
  const TLuaTableWrapper* alpha = mParams->FindChild("alpha");
  mMin = alpha ? alpha->GetReal("min", 0) : 0;
  mMax = alpha ? alpha->GetReal("max", 0) : 0;
  mStop = alpha ? alpha->GetReal("stop", 0) : 0;
  mState = mParams->GetStr("state");
  mAlpha = mTarget->mSpec.alpha;
}

void TButtonAlphaOscilate::Reflect(float bound) {
  // The overshoot is folded back: with a bound of 1, an alpha of 1.03 becomes 0.97. Reaching a
  // bound also ends the triple speed.
  mAlpha = 2 * bound - mAlpha;
  if (bFirstRise) {
    bFirstRise = false;
    mStepSpeed = mSpeed;
  }
  mSpeed = -mSpeed;
  mStepSpeed = -mStepSpeed;
}

bool TButtonAlphaOscilate::Animate() {
  mNow = GetTime();
  if (!bStarted) {
    mLast = mNow;
    bStarted = true;
    return true;
  }
  float dt = (mNow - mLast) / 1000.0f;
  mLast = mNow;
  mStepSpeed = bFirstRise ? 3 * mSpeed : mSpeed;
  // Launched by a manager without a main menu it would read states through a null menu: it rests.
  LS50::str state = mMenuOwner && mMenuOwner->mMenu ? mMenuOwner->mMenu->GetGlobalState(mState, "stop") : "stop";
  if (state == "glow") {
    if (mAlpha < mMin && mStepSpeed < 0) mStepSpeed = -mStepSpeed;
    float before = mAlpha;
    mAlpha += dt * mStepSpeed;
    if (mAlpha >= mMax) Reflect(mMax);
    // Testing the alpha before the step lets a rise from a resting alpha below mMin pass without
    // being mirrored.
    if (mAlpha <= mMin && before >= mMin) Reflect(mMin);
  } else {
    bFirstRise = true;
    float d = dt * mStepSpeed;
    // A sinking sprite needs a negative speed, so an upward one is turned round first. Once mStop
    // is reached the speed is turned up again, which makes the next glow begin with a rise.
    if (mStepSpeed > 0) {
      mStepSpeed = -mStepSpeed;
      d = -d;
      mSpeed = -mSpeed;
    }
    mAlpha += d;
    if (mAlpha < mStop) {
      mAlpha = mStop;
      mStepSpeed = -mStepSpeed;
      mSpeed = -mSpeed;
    }
  }
  mTarget->mSpec.alpha = mAlpha;
  return true;
}

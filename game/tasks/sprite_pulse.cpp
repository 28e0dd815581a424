/*
 * Swings a scale from 1 to a destination and back, one half at a time, for a given number of
 * pulses. Read sets up or restores the state; the first Animate call then just takes the time, and
 * later ones move the scale and reverse it at the end of each half. The centre form reuses this
 * and swaps the sprite that Pulsed() hands out, so its ReadCommon must have made the clone before
 * Animate runs.
 */
#include "tasks/sprite_pulse.h"

#include <cmath>

#include "base/lua_table_wrapper.h"
#include "render/animated_sprite.h"
#include "render/texture.h"
#include "tasks/sprite_task_util.h"

void TSpriteScaleX::ReadCommon() {
  mSprite = GetSprite();
}

void TSpriteScaleX::Read(bool restoring) {
  ReadCommon();
  mDest = mTarget = mParams->GetReal("dest", 0);
  mSpeed = std::fabs(mParams->GetReal("vel", 0));
  mPulses = mParams->GetInt("count", 0);
  bStarted = false;
  if (restoring) {
    mCount = mParams->GetInt("mCount", 0);
    mSubCount = mParams->GetInt("mSubCount", 0);
    mScale = mParams->GetReal("mScale", 0);
    mPositive = mParams->GetStr("mPositive") == "true";
    // Saved on its way back, the pulse heads back to 1: heading for the
    // destination it would jump there, and a last pulse would end there,
    // the picture left at the pulse's full scale.
    if (mSubCount == 1) mTarget = 1;
  } else {
    mCount = mSubCount = 0;
    mScale = 1;
    // A destination below 1 makes the first half shrink and the second grow.
    mPositive = mTarget > 1;
  }
}

void TSpriteScaleX::SaveProgress() {
  mParams->SetReal("mScale", mScale);
  mParams->SetInt("mCount", mCount);
  mParams->SetInt("mSubCount", mSubCount);
  mParams->SetStr("mPositive", mPositive ? "true" : "false");
}

bool TSpriteScaleX::Animate() {
  unsigned now = GetTime();
  if (!bStarted) {
    mPrevTime = now;
    bStarted = true;
    return true;
  }
  float s = TaskUtil::StepSeconds(now, mPrevTime);
  mScale += mPositive ? s * mSpeed : -s * mSpeed;
  // Overshoot is cut back to the target: from 1 to 1.5 at 2 per second, steps of 0.1 s give 1.2,
  // 1.4, then 1.6, which becomes 1.5.
  bool arrived =
      mScale == mTarget || (mPositive && mScale > mTarget) || (!mPositive && mScale < mTarget);
  if (!arrived) {
    TaskUtil::RebuildScale(Pulsed(), mScale, false);
    mPrevTime = now;
    return true;
  }
  mScale = mTarget;
  TaskUtil::RebuildScale(Pulsed(), mScale, false);
  ++mSubCount;
  mPositive = !mPositive;
  if (mSubCount == 1) {
    mTarget = 1;
  } else if (mSubCount == 2) {
    mSubCount = 0;
    mTarget = mDest;
    ++mCount;
  }
  // Compared as unsigned, a count of -1 means about four billion pulses; a count of 0 ends at the
  // first arrival, on the destination scale.
  if (static_cast<unsigned>(mCount) >= static_cast<unsigned>(mPulses)) return false;
  TaskUtil::RebuildScale(Pulsed(), mScale, false);
  mPrevTime = now;
  return true;
}

void TSpriteCenterScaleX::ReadCommon() {
  // A second set-up on one task would leave the first clone on the target for good.
  if (mClone && mSprite) mSprite->RemoveChild(mClone);
  mSprite = GetSprite();
  const LS50::TTexturePtr& texture = mSprite->GetTexture();
  mClone = LS50::TSprite::Create(0, texture);
  if (texture && !LS50::TAnimatedSprite::FromSprite(mSprite)) {
    mClone->mSpec.matrix.row[2] =
        LS50::TVec3(static_cast<float>(texture->GetWidth() / 2), static_cast<float>(texture->GetHeight() / 2), 1);
  }
  mClone->mSpec.blendMode = 2;
  mSprite->AddChild(mClone, false);
}

TSpriteCenterScaleX::~TSpriteCenterScaleX() {
  if (mSprite && mClone) mSprite->RemoveChild(mClone);
}

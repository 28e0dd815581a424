#include "tasks/sprite_pulse.h"

#include <cmath>

#include "base/lua_table_wrapper.h"
#include "render/animated_sprite.h"
#include "render/texture.h"
#include "tasks/sprite_task_util.h"

void TSpriteScaleX::ReadCommon() {
  mSprite = GetSprite();
  mScaled = mSprite;
}

void TSpriteScaleX::Read(bool restoring) {
  ReadCommon();
  mDest = mTarget = mParams->GetReal("dest", 0);
  mSpeed = std::fabs(mParams->GetReal("vel", 0));
  mCount = mParams->GetInt("count", 0);
  bStarted = false;
  if (restoring) {
    mDone = mParams->GetInt("mCount", 0);
    mHalves = mParams->GetInt("mSubCount", 0);
    mCurrent = mParams->GetReal("mScale", 0);
    bPositive = mParams->GetStr("mPositive") == "true";
    // Saved on its way back, the pulse heads back to 1: heading for the
    // destination it would jump there, and a last pulse would end there,
    // the picture left at the pulse's full scale.
    if (mHalves == 1) mTarget = 1;
  } else {
    mDone = mHalves = 0;
    mCurrent = 1;
    bPositive = mTarget > 1;
  }
}

void TSpriteScaleX::SaveProgress() {
  mParams->SetReal("mScale", mCurrent);
  mParams->SetInt("mCount", mDone);
  mParams->SetInt("mSubCount", mHalves);
  mParams->SetStr("mPositive", bPositive ? "true" : "false");
}

bool TSpriteScaleX::Animate() {
  unsigned now = GetTime();
  if (!bStarted) {
    mPrevTime = now;
    bStarted = true;
    return true;
  }
  float s = TaskUtil::StepSeconds(now, mPrevTime);
  mCurrent += bPositive ? s * mSpeed : -s * mSpeed;
  bool arrived =
      mCurrent == mTarget || (bPositive && mCurrent > mTarget) || (!bPositive && mCurrent < mTarget);
  if (!arrived) {
    TaskUtil::RebuildScale(*mScaled, mCurrent, false);
    mPrevTime = now;
    return true;
  }
  mCurrent = mTarget;
  TaskUtil::RebuildScale(*mScaled, mCurrent, false);
  ++mHalves;
  bPositive = !bPositive;
  if (mHalves == 1) {
    mTarget = 1;
  } else if (mHalves == 2) {
    mHalves = 0;
    mTarget = mDest;
    ++mDone;
  }
  if (static_cast<unsigned>(mDone) >= static_cast<unsigned>(mCount)) return false;
  TaskUtil::RebuildScale(*mScaled, mCurrent, false);
  mPrevTime = now;
  return true;
}

void TSpriteCenterScaleX::ReadCommon() {
  mSprite = GetSprite();
  if (mScaled && mScaled != mSprite) mSprite->RemoveChild(mScaled);
  const LS50::TTexturePtr& texture = mSprite->GetTexture();
  mScaled = LS50::TSprite::Create(0, texture);
  if (texture && !LS50::TAnimatedSprite::FromSprite(mSprite)) {
    mScaled->mSpec.matrix.row[2] =
        LS50::TVec3(static_cast<float>(texture->GetWidth() / 2), static_cast<float>(texture->GetHeight() / 2), 1);
  }
  mScaled->mSpec.blendMode = 2;
  mSprite->AddChild(mScaled, false);
}

TSpriteCenterScaleX::~TSpriteCenterScaleX() {
  if (mSprite && mScaled) mSprite->RemoveChild(mScaled);
}

/*
 * Runs the hint bar as a cycle of flags that Update advances by elapsed seconds: filling, full,
 * draining, filling again. Drain only switches the flags, and the following Update calls do the
 * emptying.
 */
#include "gui/hint_charge.h"

#include <algorithm>

namespace {
constexpr float kGlowUpper = 1.0f;
constexpr float kGlowLower = 0.5f;
constexpr float kGlowFadeOut = 2.0f;
}  // namespace

// A width of zero or less becomes 1, which keeps the divisions by the width valid. With width 240
// in mode 0 the bar gains 2 a second and drains 720 a second.
THintCharge::THintCharge(float width, int gameMode)
    : mWidth(width > 0 ? width : 1.0f),
      mFillRate(mWidth / (gameMode == 0 ? 120.0f : 210.0f)),
      mDrainRate(3.0f * mWidth) {}

bool THintCharge::Update(float seconds) {
  bool becameFull = false;
  if (bFilling) {
    mFill += seconds * mFillRate;
    mFillAlpha = std::min(1.0f, mFillAlpha + seconds * mFillRate / mWidth);
    bDirty = true;
    if (mFill >= mWidth) {
      mFill = mWidth;
      bFilling = false;
      bFull = true;
      bGlowing = true;
      becameFull = true;
    }
  }
  if (bDraining) {
    mFill -= seconds * mDrainRate;
    mFillAlpha = std::max(0.0f, mFillAlpha - seconds * mDrainRate / mWidth);
    bDirty = true;
    bGlowing = false;
    if (mFill <= 0) {
      mFill = 0;
      bDraining = false;
      bFull = false;
      bFilling = true;
    }
  }
  UpdatePath(seconds);
  return becameFull;
}

void THintCharge::UpdatePath(float seconds) {
  if (!bGlowing) {
    mPathAlpha = std::max(0.0f, mPathAlpha - seconds * kGlowFadeOut);
    return;
  }
  mPathAlpha += seconds * mGlowSpeed;
  // Testing the direction too lets the first rise from 0 pass the lower limit without turning
  // round there.
  if (mGlowSpeed > 0 && mPathAlpha >= kGlowUpper) {
    mPathAlpha = kGlowUpper;
    mGlowSpeed = -mGlowSpeed;
  } else if (mGlowSpeed < 0 && mPathAlpha <= kGlowLower) {
    mPathAlpha = kGlowLower;
    mGlowSpeed = -mGlowSpeed;
  }
}

void THintCharge::Drain() {
  bDraining = true;
  bFilling = false;
  bFull = false;
}

// The path's alpha is left alone: with the glow off, UpdatePath fades it out over the next frames.
void THintCharge::Reset() {
  mFill = mFillAlpha = 0;
  bFilling = true;
  bDraining = bFull = bGlowing = false;
  bDirty = true;
}

bool THintCharge::TakeDirty() {
  const bool dirty = bDirty;
  bDirty = false;
  return dirty;
}

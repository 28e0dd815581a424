/*
 * Keeps the alpha of the hint button's light: Appear starts a fade-in that turns into a pulse
 * between two limits, and Darken starts a fade-out.
 */
#include "gui/hint_glow.h"

namespace {
constexpr float kPulseSpeed = 0.2f;
}  // namespace

void THintGlow::Appear(bool ready) {
  bReady = ready;
  bFadingIn = true;
  bFadingOut = false;
  bPulsing = false;
}

void THintGlow::Darken(bool stopAnimation) {
  if (stopAnimation) bAnimation = false;
  bReady = false;
  bPulsing = false;
  bFadingOut = true;
  bFadingIn = false;
}

// New limits take hold at the next pulse step: an alpha of 0.85 still rising when the pointer
// leaves drops straight to 0.7.
void THintGlow::SetHover(bool hover) {
  mUpper = hover ? 0.9f : 0.7f;
  mLower = hover ? 0.7f : 0.5f;
}

void THintGlow::Update(float t) {
  if (bPulsing) {
    if (bRising) {
      mAlpha += t * kPulseSpeed;
      if (mAlpha > mUpper) {
        mAlpha = mUpper;
        bRising = false;
      }
    } else {
      mAlpha -= t * kPulseSpeed;
      if (mAlpha < mLower) {
        mAlpha = mLower;
        bRising = true;
      }
    }
  }
  // The flag stays set at zero, holding the light dark until Appear clears it.
  if (bFadingOut) {
    mAlpha -= t;
    if (mAlpha < 0) {
      mAlpha = 0;
      bRising = true;
    }
  }
  if (bFadingIn) {
    mAlpha += t;
    if (mAlpha > mUpper) {
      mAlpha = mUpper;
      bFadingIn = false;
      bPulsing = true;
      bAnimation = true;
    }
  }
}

/*
 * Grows a stroke from 0 to 1 with a glow at its tip, and can send the glow along the line on its
 * own.
 */
#include "gui/strike_line.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kSpeed = 1.0f;  // stroke widths per second
constexpr float kPi = 3.14159265358979f;

// Halfway the glow has alpha 1 and scale 1.3. Past 1 the sine turns negative, so Update resets
// both values at the end.
void Swell(float progress, float* alpha, float* scale) {
  const float s = std::sin(kPi * progress);
  *alpha = std::min(1.0f, 2 * s);
  *scale = 1 + 0.3f * s;
}
}  // namespace

void TStrikeLine::Complete() {
  mProgress = 1;
  // With the flag cleared here, no later Update reports this stroke as ended.
  bStriking = false;
  mGlowAt = 1;
}

bool TStrikeLine::Update(float seconds) {
  bool ended = false;
  if (bStriking) {
    mProgress += seconds * kSpeed;
    Swell(mProgress, &mGlowAlpha, &mGlowScale);
    if (mProgress >= 1) {
      mProgress = 1;
      bStriking = false;
      ended = true;
      mGlowAlpha = 0;
      mGlowScale = 1;
    }
    mGlowAt = mProgress;
  }
  if (bPassing) {
    mPass += seconds * kSpeed;
    if (mPass >= 1) {
      mPass = 0;
      bPassing = false;
      mGlowAlpha = 0;
      mGlowScale = 1;
    } else {
      Swell(mPass, &mGlowAlpha, &mGlowScale);
    }
    // A stroke growing at the same time keeps the glow at its tip.
    if (!bStriking && !ended) mGlowAt = mPass;
  }
  return ended;
}

/*
 * Moves a sign's skew through three phases after a random pause, with Rest drawing the next pause
 * and speed.
 */
#include "gui/sign_swing.h"

#include "scene/hint_pick.h"

namespace {
constexpr float kLean = 0.2f;

// 0..1 from the shared random source.
float Random01() { return float(HintRandom() % 1001) / 1000.0f; }
}  // namespace

void TSignSwing::Rest() {
  bDrawn = true;
  bSwinging = false;
  mIdle = 0;
  mIdlePeriod = 3 + 3 * Random01();
  mPhase = 0;
  mSpeed = 0.1f + 0.15f * Random01();
  mSkew = 0;
}

void TSignSwing::Update(float seconds) {
  if (!bDrawn) Rest();
  mIdle += seconds;
  if (mIdle > mIdlePeriod) bSwinging = true;
  if (!bSwinging) return;
  // Phase 0 leans to 0.2, phase 1 to -0.2, and phase 2 rises until it passes zero.
  mSkew += (mPhase == 1 ? -1 : 1) * seconds * mSpeed;
  if (mSkew > kLean) {
    mSkew = kLean;
    ++mPhase;
  } else if (mSkew < -kLean) {
    mSkew = -kLean;
    ++mPhase;
  }
  if (mPhase == 2 && mSkew > 0) Rest();
}

/*
 * Makes a sprite waver by turning elapsed time into a progress value and that into an alpha, an
 * offset or an angle around a stored base. The swing and the rocking let the phases of their base
 * class drive the progress and supply the step that applies it. The other tasks keep their own
 * clock in Animate, after Read has captured the base. That base must be taken before the first
 * offset is written, or the offset would become part of it. The trip and the shake write it back
 * when destroyed.
 */
#include "tasks/sprite_oscillate.h"

#include <cmath>

#include "core/base/matrix.h"
#include "base/lua_table_wrapper.h"
#include "tasks/sprite_task_util.h"

using LS50::TVec2;
using namespace TaskUtil;

namespace {
const float kTwoPi = 6.2831855f;
const float kPi = 3.1415927f;
}  // namespace

// ---- alpha pulse ----

void TSpriteAlphaOscillation::Read(bool restoring) {
  mSprite = GetSprite();
  const TLuaTableWrapper* alpha = mParams->FindChild("alpha");
  mDuration = alpha ? alpha->GetReal("dur", 0) : 0;
  mMin = alpha ? alpha->GetReal("min", 0) : 0;
  mMax = alpha ? alpha->GetReal("max", 0) : 0;
  bKill = mParams->GetInt("kill", 0) == 1;
  mKillTime = mParams->GetReal("killtime", 0);
  mKillClock = 0;
  if (restoring) {
    mStartAlpha = mParams->GetReal("alpha_start", mSprite->mSpec.alpha);
    // Leaves before the lines below, which would overwrite the saved start alpha with whatever the
    // pulse last left on the sprite.
    return;
  }
  mStartAlpha = mSprite->mSpec.alpha;
  mParams->SetReal("alpha_start", mStartAlpha);
  SetSuspend(true);
}

bool TSpriteAlphaOscillation::Animate() {
  mNow = GetTime();
  if (!bStarted) {
    mPrevTime = mNow;
    bStarted = true;
    // Progress is picked up here and stored again on each later frame, which is why this task
    // needs no SaveProgress of its own.
    mProgress = mParams->GetReal("alpha_prog", 0);
    return true;
  }
  float s = StepSeconds(mNow, mPrevTime);
  float& alpha = mSprite->mSpec.alpha;
  // A zero cycle holds the pulse at its start value.
  if (mDuration != 0) mProgress += s / mDuration;
  mParams->SetReal("alpha_prog", mProgress);
  // The kill time is checked before the end of a cycle, so it also stops a pulse that keeps
  // running, and it leaves the alpha at the minimum instead of the start value.
  if (bKill) {
    mKillClock += s;
    if (mKillClock >= mKillTime) {
      alpha = mMin;
      return false;
    }
  }
  if (mProgress >= 1) {
    if (!bKeepRunning) {
      alpha = mStartAlpha;
      return false;
    }
    mProgress = 0;
  }
  // Maps the sine from -1..1 to 0..1 and then to min..max. With min 0.2 and max 1, progress 0
  // gives 0.6, 0.25 gives 1 and 0.75 gives 0.2.
  alpha = mMin + (std::sin(kTwoPi * mProgress) + 1) * 0.5f * (mMax - mMin);
  mPrevTime = mNow;
  return true;
}

// ---- sine swing of the position ----

void TSpriteOscillation_forward::ReadParams() {
  mProgress = mParams->GetReal("progress", 0);
  mAmpX = mParams->GetReal("amp_x", 0);
  mAmpY = mParams->GetReal("amp_y", 0);
  bActiveX = mAmpX != 0;
  bActiveY = mAmpY != 0;
  AddPhase(mParams->GetReal("dur", 0), mParams->GetInt("looped", 0) != 0, "main");
  BeginPhase();
}

void TSpriteOscillation_forward::Start() {
  mSprite = GetSprite();
  ReadParams();
  TVec2 here = GetPosition(*mSprite);
  mBaseX = here.x;
  mBaseY = here.y;
}

void TSpriteOscillation_forward::Resume() {
  mSprite = GetSprite();
  ReadParams();
  // The sprite may have been saved in mid-swing, so the centre of the swing comes from the saved
  // values and not from its present position.
  mBaseX = mParams->GetReal("mx_0", 0);
  mBaseY = mParams->GetReal("my_0", 0);
}

void TSpriteOscillation_forward::SaveProgress() {
  mParams->SetReal("progress", mProgress);
  mParams->SetReal("mx_0", mBaseX);
  mParams->SetReal("my_0", mBaseY);
}

void TSpriteOscillation_forward::ApplyProgress() {
  float wave = std::sin(kTwoPi * mProgress);
  // An axis without amplitude is not written at all, which leaves it free for other movers. With
  // amplitude 10, progress 0.25 puts the sprite 10 from its base and 0.5 brings it back.
  if (bActiveX) mSprite->mSpec.matrix(2, 0) = mBaseX + mAmpX * wave;
  if (bActiveY) mSprite->mSpec.matrix(2, 1) = mBaseY + mAmpY * wave;
}

// ---- rocking about a pivot ----

void TSpriteHolderOscillation::Start() {
  mProgress = mParams->GetReal("progress", 0);
  mSprite = GetSprite();
  mCentre = ReadPoint(mParams, "center", TVec2());
  mSprite->mSpec.centre = mCentre;
  // The pivot is added to the position once, here. Resume restores a position that already
  // contains it and must not add it again.
  SetPosition(*mSprite, GetPosition(*mSprite) + mCentre);
  mAmplitude = mParams->GetReal("angle", 360) * kPi / 180.0f;
  ReadPhases();
}

void TSpriteHolderOscillation::Resume() {
  mProgress = mParams->GetReal("progress", 0);
  mSprite = GetSprite();
  mCentre = TVec2(mParams->GetReal("center_x", 0), mParams->GetReal("center_y", 0));
  mSprite->mSpec.centre = mCentre;
  // Saved in radians by SaveProgress, unlike "angle", which is in degrees; converting it here
  // would shrink the swing at each restore.
  mAmplitude = mParams->GetReal("Ang", 360);
  SetPosition(*mSprite, TVec2(mParams->GetReal("pos_x", 0), mParams->GetReal("pos_y", 0)));
  ReadPhases();
}

void TSpriteHolderOscillation::ReadParams() {
  mProgress = mParams->GetReal("progress", 0);
  mCentre = ReadPoint(mParams, "center", TVec2());
  mAmplitude = mParams->GetReal("angle", 360) * kPi / 180.0f;
}

void TSpriteHolderOscillation::SaveProgress() {
  mParams->SetReal("progress", mProgress);
  mParams->SetReal("center_x", mCentre.x);
  mParams->SetReal("center_y", mCentre.y);
  mParams->SetReal("Ang", mAmplitude);
  TVec2 here = GetPosition(*mSprite);
  mParams->SetReal("pos_x", here.x);
  mParams->SetReal("pos_y", here.y);
}

float TSpriteHolderOscillation::Swing(float p) const { return mAmplitude * std::sin(kTwoPi * p); }

void TSpriteHolderOscillation::ApplyProgress() {
  if (bAbsolute) {
    // The new rotation replaces the whole matrix, so the position in row 2 is carried across by
    // hand.
    LS50::TVec3 position = mSprite->mSpec.matrix.row[2];
    mSprite->mSpec.matrix = LS50::RotationMatrix(Swing(mProgress));
    mSprite->mSpec.matrix.row[2] = position;
  } else {
    // Turns by the change since the last step, which keeps what else the matrix holds. The turns
    // cancel out over a full cycle: from progress 0 to 0.25 they add up to the amplitude, and by
    // 0.5 they are back to none.
    mSprite->mSpec.matrix.Rotate(Swing(mProgress) - Swing(mProgress - mStep));
  }
}

// ---- trips between two points ----

TSpriteTwoPointOscillation::~TSpriteTwoPointOscillation() {
  // The sprite is unset if Read never ran, and then there is no home to return to.
  if (mSprite) {
    mSprite->mSpec.matrix(2, 0) = mHome.x;
    mSprite->mSpec.matrix(2, 1) = mHome.y;
  }
}

void TSpriteTwoPointOscillation::Read(bool) {
  mSprite = GetSprite();
  mB = ReadPoint(mParams, "dest", TVec2());
  mDuration = mParams->GetReal("dur", 0);
  mElapsed = 0;
  // The stored start wins over the present position, so a restored trip keeps its first end point
  // although the sprite was saved on the way.
  mA = ReadPoint(mParams, "start_pos", GetPosition(*mSprite));
  WritePoint(mParams, "start_pos", mA);
  mHome = mA;
  SetSuspend(true);
}

namespace {
// Blends from p to q with a slow start and finish, holding u within 0..1: u = 0.25 gives 0.156 of
// the way.
TVec2 Smooth(const TVec2& p, const TVec2& q, float u) {
  float c = u < 0 ? 0 : u > 1 ? 1 : u;
  float d = c * c * (3 - 2 * c);
  return p * (1 - d) + q * d;
}
}  // namespace

bool TSpriteTwoPointOscillation::Animate() {
  mNow = GetTime();
  if (!bStarted) {
    mPrevTime = mNow;
    bStarted = true;
    return true;
  }
  mElapsed += StepSeconds(mNow, mPrevTime);
  float half = mDuration * 0.5f;
  // A zero duration holds the sprite at its start.
  TVec2 position = mA;
  if (half > 0)
    position = mElapsed <= half ? Smooth(mA, mB, mElapsed / half) : Smooth(mB, mA, (mElapsed - half) / half);
  SetPosition(*mSprite, position);
  if (mElapsed >= mDuration) mElapsed = 0;
  mPrevTime = GetTime();
  return true;
}

// ---- sideways shake ----

TSpriteShake::~TSpriteShake() {
  if (mSprite) mSprite->mSpec.matrix.row[2] = mBase;
}

void TSpriteShake::Read(bool restoring) {
  mSprite = GetSprite();
  mAmplitude = mParams->GetReal("r", 1);
  mPeriod = mParams->GetReal("T", 1);
  mDuration = mParams->GetReal("dur", 1);
  mMode = mParams->GetReal("shake", 1);
  bFalling = mMode == 2;
  bRising = mMode == 1;
  mPrevTime = 0;
  mBase = mCurrent = mSprite->mSpec.matrix.row[2];
  if (restoring) {
    mTimer = mParams->GetReal("timer", 0);
  } else {
    mTimer = 0;
    bRising = bFalling = false;
  }
}

void TSpriteShake::SaveProgress() {
  mParams->SetReal("timer", mTimer);
  mParams->SetReal("r", mAmplitude);
  mParams->SetReal("T", mPeriod);
  mParams->SetReal("dur", mDuration);
  mParams->SetReal("shake", mMode);
}

bool TSpriteShake::Animate() {
  unsigned now = GetTime();
  if (mPrevTime == 0) mPrevTime = now;
  mTimer += static_cast<float>(now - mPrevTime) * 0.001f;
  mPrevTime = now;
  // Ends with the last offset still on the sprite; the destructor puts the base back.
  if (mTimer > mDuration) return false;
  // With neither flag set the envelope climbs to 1 at half time and falls to 0: for a duration of
  // 2 it is 0.5 at 0.5 seconds, 1 at 1 and 0.5 at 1.5. A rising shake grows from 0 to 2 over the
  // whole duration, a falling one shrinks from 2 to 0.
  float envelope = (bRising || (!bFalling && mTimer < mDuration * 0.5f)) ? 2 * mTimer / mDuration
                                                                          : 2 - 2 * mTimer / mDuration;
  mCurrent = mBase;
  mCurrent.x = mBase.x + envelope * mAmplitude * std::sin(2 * mTimer * kPi / mPeriod);
  mSprite->mSpec.matrix.row[2] = mCurrent;
  return true;
}

// ---- tremor ----

void TSpriteTremor::Read(bool) {
  mSprite = GetSprite();
  bStarted = false;
  mCycleDuration = mParams->GetReal("dur", 0);
  const TLuaTableWrapper* amp = mParams->FindChild("amp");
  mAmpX = amp ? amp->GetReal("x", 0) : 0;
  mAmpY = amp ? amp->GetReal("y", 0) : 0;
  static const int kCounts[6] = {0, 30, 25, 40, 35, 15};
  static const float kFactors[6] = {0, 0.25f, 0.7f, 1.0f, 0.25f, 0.55f};
  for (int i = 0; i < 6; ++i) {
    mCycleCounts[i] = kCounts[i];
    // The seconds in which the phase progress grows by 1: with a cycle of 0.1, phase 1 takes 30 *
    // 0.1 = 3.
    mPhaseDurations[i] = static_cast<float>(kCounts[i]) * mCycleDuration;
    mFactors[i] = kFactors[i];
  }
  TVec2 here = GetPosition(*mSprite);
  mBaseX = here.x;
  mBaseY = here.y;
  bActiveX = mAmpX != 0;
  bActiveY = mAmpY != 0;
  mPhase = 0;
  mCycleCounter = 0;
}

void TSpriteTremor::SaveProgress() {
  mParams->SetReal("prog", mCycleProgress);
  mParams->SetReal("prog_phase", mPhaseProgress);
  mParams->SetInt("phase", mPhase);
}

bool TSpriteTremor::Animate() {
  mNow = GetTime();
  if (!bStarted) {
    mPrevTime = mNow;
    bStarted = true;
    mCycleProgress = mParams->GetReal("prog", 0);
    mPhaseProgress = mParams->GetReal("prog_phase", 0);
    mPhase = mParams->GetInt("phase", 1);
    // Phase 0 has a duration of zero, by which the phase progress would be divided below, so the
    // running phase is kept within 1 to 5.
    if (mPhase < 1 || mPhase > 5) mPhase = 1;
    return true;
  }
  float s = StepSeconds(mNow, mPrevTime);
  // A zero cycle holds the sprite at its base.
  if (mCycleDuration > 0) {
    mCycleProgress += s / mCycleDuration;
    mPhaseProgress += s / mPhaseDurations[mPhase];
  }
  if (mCycleProgress >= 1) {
    if (!bKeepRunning) {
      if (bActiveX) mSprite->mSpec.matrix(2, 0) = mBaseX;
      if (bActiveY) mSprite->mSpec.matrix(2, 1) = mBaseY;
      return false;
    }
    mCycleProgress = 0;
    if (mCycleCounter == mCycleCounts[mPhase]) {
      // Phases 1 to 3 run once; after them 4 and 5 alternate for as long as the task keeps
      // running.
      static const int kNext[6] = {1, 2, 3, 4, 5, 4};
      mPhase = kNext[mPhase];
      mPhaseProgress = 0;
      mCycleCounter = 0;
    } else {
      ++mCycleCounter;
    }
  }
  float p = mPhaseProgress;
  // Times the factor, phase 1 swells from 0 to 0.25, phase 2 fades from 0.7 to 0.21 and phase 3
  // from 1 to 0.25, the level that phase 4 holds.
  float rule = mPhase == 1 ? p : mPhase == 2 ? 1 - 0.7f * p : mPhase == 3 ? 1 - 0.75f * p : 1;
  float a = mFactors[mPhase] * rule;
  mSprite->mSpec.matrix(2, 0) = mBaseX + a * mAmpX * std::sin(kTwoPi * mCycleProgress);
  // The y wave runs a twelfth of a turn ahead of x, so with both amplitudes set the path is a loop
  // and not a straight line.
  mSprite->mSpec.matrix(2, 1) = mBaseY + a * mAmpY * std::sin(kTwoPi * mCycleProgress + 0.5235988f);
  mPrevTime = mNow;
  return true;
}

/*
 * Turns a ring of up to nine signs and removes a sign when its pair state becomes "true". Animate
 * polls those states and takes one sign through a fixed sequence: a two-second flight of six
 * destroyers, a one-second flash, then a respacing of the signs that remain. Each stage hands over
 * through its flag, and a new removal waits until all three are clear. The first mNumber entries
 * of mList hold the remaining signs in ring order; mAngle is indexed by sign, while mStartAngle
 * and mEndAngle are indexed by place in mList.
 */
#include "puzzles/bg51_signs.h"

#include <cmath>

#include "base/curve_helpers.h"
#include "scene/fx_sprite.h"
#include "core/services/platform.h"
#include "media/sound_system.h"
#include "scene/chapter.h"
#include "tasks/task_chapter.h"

namespace {

const float kPi = 3.14159265f;
const float kTwoPi = 2 * kPi;

LS50::TVec2 OnRing(float b) {
  // An ellipse of 100 by 40 pixels: angle 0 is (755, 280) and a quarter turn is (655, 320).
  return TBg51Signs::kCentre + LS50::TVec2(100 * std::cos(b), 100 * std::sin(b) / 2.5f);
}

// A vector of length |a - b| / 5 in a random direction.
LS50::TVec2 Wobble(LS50::TVec2 a, LS50::TVec2 b) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  const float w = kTwoPi * (platform ? platform->RandFloat() : 0.0f);
  // Scaling with the distance keeps the bends in proportion: points 500 pixels apart are displaced
  // by 100.
  return LS50::TVec2(std::sin(w), std::cos(w)) * ((a - b).Length() / 5);
}

}  // namespace

const LS50::TVec2 TBg51Signs::kCentre(655, 280);

TChapter* TBg51Signs::Chapter() const { return TaskChapter(*this); }

void TBg51Signs::SetActive(const boost::shared_ptr<TFxSprite>& effect, bool on) {
  // Effects may be null when they could not be created, so callers pass them without a check.
  if (effect) effect->SetVariable("gActive", on ? "true" : "false");
}

void TBg51Signs::SetUp() {
  SetSuspend(true);
  TChapter* chapter = Chapter();
  mRoot = chapter ? chapter->FindSceneRoot("bg51") : LS50::TSpritePtr();
  // Mends a crash: a chapter without the scene gave a null root to hang the signs on.
  if (!mRoot) {
    LS50::Trace("Bg51Signs: no scene 'bg51'; the ring of signs does not run");
    bActive = false;
    return;
  }
  bSetUp = true;
  mShimmerTextures.Load();
  for (int i = 0; i < 9; ++i) {
    const LS50::str sign = LS50::str::Printf("bg51.sign_%d.tex", i + 1);
    mSigns[i] = Bg51::MakeSprite(22, sign);
    mGlows[i] = Bg51::MakeSprite(1, LS50::str::Printf("bg51.sign_glow_%d.tex", i + 1));
    mFlashes[i] = Bg51::MakeSprite(2, sign);
    mFlashes[i]->mSpec.alpha = 0;
    mFlashes[i]->mSpec.blendMode = 2;
    mSigns[i]->AddChild(mGlows[i], false);
    mSigns[i]->AddChild(mFlashes[i], false);
    mRoot->AddChild(mSigns[i], false);
    mSignState[i] = kShown;
    mList[i] = i;
    mShimmer[i].Build(mSigns[i], &mShimmerTextures);
    bDestroyed[i] = false;
  }
  mNumber = 9;
  for (int d = 0; d < 6; ++d) {
    mDestroyers[d] = Bg51::MakeSprite(60, "bg51.destroyer.tex");
    mDestroyers[d]->mSpec.alpha = 0;
    mRoot->AddChild(mDestroyers[d], false);
    mTrails[d] = TFxSprite::Create(61, "images/particles/hint_spark_trace.lua", nullptr);
    if (mTrails[d]) mRoot->AddChild(mTrails[d], false);
    SetActive(mTrails[d], false);
  }
  mSignDestroyer = TFxSprite::Create(61, "images/particles/sign_destroyer.lua", nullptr);
  if (mSignDestroyer) mRoot->AddChild(mSignDestroyer, false);
  for (int i = 0; i < 9; ++i)
    if (chapter->GetGlobalState(Bg51::PairKey(i), "") == "true") {
      --mNumber;
      mSigns[i]->mSpec.alpha = 0;
      bDestroyed[i] = true;
      mSignState[i] = kGone;
      mList[i] = -1;
    }
  int packed = 0;
  for (int i = 0; i < 9; ++i)
    if (mList[i] >= 0) mList[packed++] = mList[i];
  for (int k = 0; k < mNumber; ++k) mAngle[mList[k]] = kTwoPi * float(k) / float(mNumber);
  bActive = mNumber > 0;
  mPhase = mPulseTime = mFlashTime = 0;
  mCycles = Bg51::TCycles();
  bFlash = bRespacing = bFlight = false;
  mJustRemoved = -1;
  mNow = mLastTime = GetTime();
}

TBg51Signs::~TBg51Signs() {
  if (!mRoot) return;
  // Everything this task hung on the scene goes with it: destroyers and
  // effects left on the root would stay drawn over the scene after the task.
  for (const LS50::TSpritePtr& sign : mSigns)
    if (sign) mRoot->RemoveChild(sign);
  for (int d = 0; d < 6; ++d) {
    if (mDestroyers[d]) mRoot->RemoveChild(mDestroyers[d]);
    if (mTrails[d]) mRoot->RemoveChild(mTrails[d]);
  }
  if (mSignDestroyer) mRoot->RemoveChild(mSignDestroyer);
}

void TBg51Signs::StartDestruction(int i) {
  TChapter* chapter = Chapter();
  auto read = [chapter](const char* key) { return chapter ? chapter->GetGlobalState(key, "").ToFloat() : 0.0f; };
  const LS50::TVec2 r1(read("bg51.rune_1.x"), read("bg51.rune_1.y")), r2(read("bg51.rune_2.x"), read("bg51.rune_2.y"));
  // Aims at where the sign will be on landing: the ring turns by -0.9 radians a second and the
  // flight lasts 2 seconds, hence 1.8. mAngle holds still meanwhile, because no flight starts
  // during a respacing. Changing the ring's speed or the flight time means changing this number.
  const LS50::TVec2 end = OnRing(std::fmod(mPhase - 1.8f, kTwoPi) + mAngle[i]);
  for (int d = 0; d < 6; ++d) {
    // Three destroyers leave from each of the two stored rune positions.
    const LS50::TVec2 p0 = d < 3 ? r1 : r2;
    mDestroyers[d]->mSpec.matrix.SetPosition(p0);
    mDestroyers[d]->mSpec.alpha = 0;
    if (mTrails[d]) mTrails[d]->mSpec.matrix.SetPosition(p0);
    SetActive(mTrails[d], true);
    LS50::TVec2* P = mPaths[d];
    P[0] = p0;
    P[6] = end;
    // Each path is two cubic curves joined at P[3], which lies near the midpoint. The random
    // offsets give the six destroyers different routes to the same end.
    P[3] = (P[0] + P[6]) * 0.5f + Wobble(P[0], P[6]);
    P[1] = (P[0] * 2 + P[3]) * (1.0f / 3) + Wobble(P[0], P[3]);
    P[2] = (P[0] + P[3] * 2) * (1.0f / 3) + Wobble(P[0], P[3]);
    // Mirrors P[2] through P[3], so the direction does not break where the two curves meet.
    P[4] = P[3] * 2 - P[2];
    P[5] = (P[3] + P[6] * 2) * (1.0f / 3) + Wobble(P[3], P[6]);
  }
  bFlight = true;
  mFlightTime = 0;
  mDestroying = i;
}

void TBg51Signs::Flight(float dt) {
  if (!bFlight) return;
  mFlightTime += dt;
  if (mFlightTime >= 2) {
    // The clamp lets the code below run once more on the landing frame, putting the destroyers
    // exactly on the end point at alpha 0 and switching the trails off.
    mFlightTime = 2;
    bFlight = false;
    mFlashTime = 0;
    bFlash = true;
    mSignState[mDestroying] = kFlashing;
    if (mSignDestroyer) {
      mSignDestroyer->mSpec.matrix.SetPosition(mPaths[0][6]);
      SetActive(mSignDestroyer, true);
    }
    if (TSoundSystem* sound = TSoundSystem::GetExisting()) sound->PlaySoundIfFound("stump_runestone_put", false);
  }
  const float T = mFlightTime;
  // Squaring makes the flight speed up. s runs from 0 to 2, passing 1 and entering the second
  // curve at about 1.41 seconds.
  const float s = T * T / 2;
  for (int d = 0; d < 6; ++d) {
    mDestroyers[d]->mSpec.alpha = T < 0.1f ? T / 0.1f : 2 - T < 0.1f ? (2 - T) / 0.1f : 1;
    const LS50::TVec2* P = mPaths[d];
    const LS50::TVec2 at = s < 1 ? CubicBezierAt(s, P[0], P[1], P[2], P[3]) : CubicBezierAt(s - 1, P[3], P[4], P[5], P[6]);
    mDestroyers[d]->mSpec.matrix.SetPosition(at);
    if (mTrails[d]) mTrails[d]->mSpec.matrix.SetPosition(at);
    if (!bFlight) SetActive(mTrails[d], false);
  }
}

void TBg51Signs::Look(float dt) {
  mPulseTime = std::fmod(mPulseTime + dt, 3.1f);
  const float pulse = std::cos(kTwoPi * mPulseTime / 3.1f) * 0.25f + 0.75f;
  mCycles.Advance(dt);
  // True for a single frame, the one on which the flash ends.
  bFlashCompleted = false;
  if (bFlash) {
    mFlashTime += dt;
    if (mFlashTime >= 1) {
      mFlashTime = 1;
      bFlash = false;
      bFlashCompleted = true;
    }
  }
  const float D = mFlashTime;
  for (int i = 0; i < 9; ++i) {
    if (mSignState[i] == kShown) {
      mGlows[i]->mSpec.alpha = pulse;
      // The sign pulses between 0.75 and 1 while its glow swings between 0.5 and 1.
      mSigns[i]->mSpec.alpha = pulse * 0.5f + 0.5f;
      mShimmer[i].Step(mCycles);
    } else if (mSignState[i] == kFlashing) {
      mSigns[i]->mSpec.alpha = 1 - D;
      mFlashes[i]->mSpec.alpha = std::sin(10 * kPi * D);
      // Grows from 1 towards 3 and snaps back, five times during the flash.
      Bg51::SetScale(mFlashes[i], 2 * std::fmod(5 * D, 1.0f) + 1);
      if (bFlashCompleted) {
        bDestroyed[i] = true;
        mSignState[i] = kGone;
        bRespacing = true;
        mJustRemoved = i;
      }
    }
  }
}

// Chooses the target angles after a removal. idx is the place the removed sign had, which now
// belongs to the sign after it, or to the first one by wrapping. Four or more signs are spread
// evenly from angle 0; with three or two left, just the neighbours of the gap move.
void TBg51Signs::Respace(int left, int idx, const float* current, float* start, float* end, float* time) {
  *time = 0;
  for (int k = 0; k < left; ++k) start[k] = end[k] = current[k];
  if (left >= 4) {
    for (int k = 0; k < left; ++k) end[k] = kTwoPi * float(k) / float(left);
  } else if (left == 3) {
    // The next sign moves back 30 degrees and the previous one forward 30. Losing the fourth of 0,
    // 90, 180, 270 gives -30, 90, 210, which is even again.
    end[idx % 3] -= kPi / 6;
    end[(idx + 2) % 3] += kPi / 6;
  } else if (left == 2) {
    // The same step from three signs: losing the last of -30, 90, 210 gives -60 and 120, exactly
    // opposite.
    end[idx % 2] -= kPi / 6;
    end[(idx + 1) % 2] += kPi / 6;
  } else {
    *time = 1;
  }
}

void TBg51Signs::Respacing(float dt) {
  if (!bRespacing) return;
  // Runs once per removal, on the first frame of the respacing. Until then the sign stayed in
  // mList, so that Ring could keep placing it during its flash.
  if (mJustRemoved >= 0) {
    int idx = 0;
    while (idx < mNumber && mList[idx] != mJustRemoved) ++idx;
    --mNumber;
    if (mNumber <= 0) {
      // With the last sign gone there is nothing to respace, and Animate reports false from here
      // on.
      bActive = false;
      bRespacing = false;
      return;
    }
    for (int k = idx; k < mNumber; ++k) mList[k] = mList[k + 1];
    float current[9];
    for (int k = 0; k < mNumber; ++k) current[k] = mAngle[mList[k]];
    Respace(mNumber, idx, current, mStartAngle, mEndAngle, &mRespaceTime);
    mJustRemoved = -1;
  }
  mRespaceTime += dt;
  float u = mRespaceTime / 3;
  // Clamped so that the last frame lands exactly on the target angles.
  if (u >= 1) u = 1, bRespacing = false;
  for (int k = 0; k < mNumber; ++k) mAngle[mList[k]] = (1 - u) * mStartAngle[k] + u * mEndAngle[k];
}

void TBg51Signs::Ring(float dt) {
  mPhase = std::fmod(mPhase - 0.9f * dt, kTwoPi);
  const float D = mFlashTime;
  for (int k = 0; k < mNumber; ++k) {
    const int i = mList[k];
    LS50::TVec2 at;
    if (mSignState[i] == kFlashing) {
      // Adding 0.9 * D cancels the ring's turn since the flash began, so the sign stops circling,
      // rises 100 pixels and shakes by up to 6. The factor must equal the speed used for mPhase.
      at = OnRing(mAngle[i] + mPhase + 0.9f * D);
      at.y -= 100 * D;
      at.x += 6 * D * std::sin(14 * kPi * D) * std::cos(5 * kPi * D);
    } else {
      at = OnRing(mAngle[i] + mPhase);
    }
    mSigns[i]->mSpec.matrix.SetPosition(at);
  }
}

bool TBg51Signs::Animate() {
  if (!bSetUp) return false;
  mNow = GetTime();
  const float dt = float(mNow - mLastTime) / 1000;
  mLastTime = mNow;
  // One removal at a time. Pairs found meanwhile are not lost, since their states are read again
  // once the ring is idle, lowest index first.
  if (!bFlash && !bRespacing && !bFlight)
    if (TChapter* chapter = Chapter())
      for (int i = 0; i < 9; ++i)
        if (!bDestroyed[i] && mSignState[i] == kShown && chapter->GetGlobalState(Bg51::PairKey(i), "") == "true") {
          StartDestruction(i);
          break;
        }
  // The order matters: a landing starts the flash in the same frame, a finished flash starts the
  // respacing, and Ring comes last to place the signs with the updated angles and flash time.
  Flight(dt);
  Look(dt);
  Respacing(dt);
  Ring(dt);
  return bActive;
}

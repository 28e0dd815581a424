/*
 * Drives a ghost's sprite, and extra sprites hung beside it, from parameters in mParams and the
 * task clock. Start reads the parameters and makes the extra sprites; Resume runs it again, so a
 * restored task begins afresh. Each Animate turns elapsed milliseconds into seconds and moves,
 * scales or fades the sprites by them. The copies and spots follow the ghost's alpha by comparing
 * it with the value of the step before, so mPreviousAlpha and mLastUpdate are written last. The
 * destructors find the extra sprites by the names Start gave them.
 */
#include "cutscenes/ghost_tasks.h"

#include <cmath>
#include <utility>

#include "cutscenes/effect_sprites.h"
#include "base/lua_table_wrapper.h"
#include "render/sprite.h"

using LS50::str;

namespace {

constexpr float kFullCircle = 6.28f;
constexpr int kAdditive = 2;

LS50::TVec3& Position(LS50::TSprite& sprite) { return sprite.mSpec.matrix.row[2]; }

// Touches the diagonal alone, so the position in row 2 survives a rescale.
void SetScale(LS50::TSprite& sprite, float scale) {
  sprite.mSpec.matrix(0, 0) = scale;
  sprite.mSpec.matrix(1, 1) = scale;
}

// The created sprite, or one that hangs nowhere (with a log line) without a scene or comic.
boost::shared_ptr<LS50::TSprite> MakeEffectSprite(const TTask_base& task, const str& comicLayer, const str& name,
                                                  const str& texture, float x, float y, float alpha, int layer) {
  const TEffectSprites place(task);
  boost::shared_ptr<LS50::TSprite> sprite = place.Make(comicLayer, name, texture, x, y, alpha, layer, true);
  if (sprite) return sprite;
  LS50::Trace(str::Printf("%s: no place in %s for '%s'", task.mTypeName.c_str(), place.Where().c_str(), name.c_str()));
  // A sprite that hangs nowhere: a null one would crash every step.
  return LS50::TSprite::Create(layer, LS50::TTexturePtr());
}

// Reads the task clock; dt is the seconds since the last update. False on
// the first call, which only starts the clock.
bool StepClock(const TTask_base& task, unsigned& now, unsigned& lastUpdate, bool& started, float& dt) {
  // The unsigned difference stays right when the clock wraps round. On the first call dt is
  // meaningless and the callers drop it. Later calls leave lastUpdate alone: the caller must set
  // it at the end of its step, or the same time is counted again.
  now = task.GetTime();
  dt = static_cast<float>(now - lastUpdate) / 1000.0f;
  if (started) return true;
  started = true;
  lastUpdate = now;
  return false;
}

// The ghost has faded in: its alpha rising past 0.7, or exactly 1 and shown.
bool Appears(const LS50::TSprite& ghost, float previousAlpha) {
  // The second test catches a ghost that stood at full alpha from the start and so never rises. A
  // step from 0.69 to 0.72 counts, a steady 0.8 does not, and a steady, shown 1 counts at every
  // step.
  const float alpha = ghost.mSpec.alpha;
  return (alpha > previousAlpha && alpha > 0.7f) || (alpha == 1.0f && ghost.IsVisible());
}

}  // namespace

// --- GhostRotation ---

float TGhostRotation::StartAngle() const { return mParams->GetReal("ang", bLeft ? kFullCircle : 0); }

TGhostRotation::~TGhostRotation() {
  // Without a Start there is no sprite to place.
  if (!mTarget || !mParams) return;
  const float a = mParams->GetReal("ang", kFullCircle);
  Position(*mTarget) = LS50::TVec3(mX + mR * std::sin(a), mY + 0.5f * mR * std::cos(a), 1);
}

void TGhostRotation::Start() {
  SetSuspend(true);
  mTarget = GetSprite();
  const LS50::TVec3& at = Position(*mTarget);
  mX = mParams->GetReal("x", at.x);
  mY = mParams->GetReal("y", at.y);
  mR = mParams->GetReal("r", 0);
  mSpeed = mParams->GetReal("speed", 1);
  bLoop = mParams->GetReal("loop", 0) == 1;
  bLeft = mParams->GetReal("left", 0) == 1;
  // StartAngle depends on bLeft, so "left" has to be read first. By default a left turn runs from
  // 6.28 down to 0, any other from 0 up to 6.28.
  mAngle = StartAngle();
  mEndAngle = mParams->GetReal("destang", bLeft ? 0 : kFullCircle);
  bStarted = false;
}

bool TGhostRotation::Animate() {
  mNow = GetTime();
  if (!bStarted) {
    bStarted = true;
    mLastMove = mNow;
    return true;
  }
  const float dt = static_cast<float>(mNow - mLastMove) / 1000.0f;
  mAngle += bLeft ? -dt * mSpeed : dt * mSpeed;
  // The end test follows the direction of the turn. The last step ends without moving the sprite;
  // the destructor then puts it at its rest point.
  if (bLeft ? mAngle <= mEndAngle : mAngle >= mEndAngle) {
    if (!bLoop) return false;
    mAngle = StartAngle();
    return true;
  }
  Position(*mTarget) = LS50::TVec3(mX + mR * std::cos(mAngle), mY + mR * std::sin(mAngle), 1);
  mLastMove = mNow;
  return true;
}

// --- GhostSprite ---

TGhostSprite::~TGhostSprite() {
  // Start may not have run, so empty slots are skipped. The name must be built just as in Start,
  // or the copy is not found.
  for (int i = 0; i < kCopies; ++i)
    if (mCopies[i]) TEffectSprites(*this).Remove(mPrefix + str::Printf("%d", i));
}

void TGhostSprite::Start() {
  SetSuspend(true);
  mGhost = GetSprite();
  mR = mParams->GetReal("r", 0);
  mX = mParams->GetReal("x", 0);
  mY = mParams->GetReal("y", 0);
  Position(*mGhost) = LS50::TVec3(mX, mY, 1);
  mBaseY = mBobY = mY;
  mBobHeight = 2;
  mBobSpeed = mParams->GetReal("yspeed", 0);
  mTexture = mParams->GetStr("tex");
  mPrefix = mParams->GetStr("name");
  mSpeed = mParams->GetReal("speed", 1);
  mComicLayer = mParams->GetStr("layer");
  mMainLayer = mGhost->GetLayer();
  // "other" equals "start", so each copy swings between its start and target alphas. Copy 0 climbs
  // from 0.04 to 0.15 at 0.21 a second, about half a second each way; copy 3 needs 1.25 seconds
  // from 0.15 to 0.
  static const struct {
    float start, target, other;
    bool rising;
    float speed;
    float dx, dy;
  } kCopySetup[kCopies] = {{0.04f, 0.15f, 0.04f, true, 0.21f, -5, -5},
                           {0.15f, 0.08f, 0.15f, false, 0.25f, -5, 5},
                           {0.12f, 0.15f, 0.12f, true, 0.6f, 5, -5},
                           {0.15f, 0.0f, 0.15f, false, 0.12f, 5, 5}};
  for (int i = 0; i < kCopies; ++i) {
    const auto& setup = kCopySetup[i];
    // Even copies turn with a falling angle, odd ones with a rising angle.
    bTurnBack[i] = i % 2 == 0;
    mAlpha[i] = setup.start;
    mAlphaTarget[i] = setup.target;
    mAlphaOther[i] = setup.other;
    bRising[i] = setup.rising;
    mAlphaSpeed[i] = setup.speed;
    mCreationOffset[i] = LS50::TVec2(mX + setup.dx, mY + setup.dy);
    // Each copy sets out from the side it is created on.
    mAngle[i] = std::atan2(setup.dy, setup.dx);
    // The layers count down from the ghost's own: with the ghost on 10 the copies get 10, 9, 8 and
    // 7.
    mCopies[i] = MakeEffectSprite(*this, mComicLayer, mPrefix + str::Printf("%d", i), mTexture, mCreationOffset[i].x,
                                  mCreationOffset[i].y, setup.start, mMainLayer - i);
    mCopies[i]->mSpec.blendMode = kAdditive;
    mCopies[i]->SetVisible(false);
  }
  // Starting from the present alpha keeps the first step from seeing a rise or fall that did not
  // happen.
  mPreviousAlpha = mGhost->mSpec.alpha;
  bGoingDown = false;
  bAlive = true;
  bActive = false;
  bStarted = false;
}

// Moves the ghost between mBaseY and mBobHeight above it, dropping any overshoot at the ends. With
// "yspeed" 4 the 2 units take half a second. mY changes too, because Animate uses it as the centre
// of the copies' circle, which therefore bobs along.
void TGhostSprite::Bob(float dt) {
  float& y = Position(*mGhost).y;
  if (bGoingDown) {
    mBobY += dt * mBobSpeed;
    if (mBobY < mBaseY) {
      y = mY = mBobY;
    } else {
      y = mY = mBobY = mBaseY;
      bGoingDown = false;
    }
  } else {
    mBobY -= dt * mBobSpeed;
    if (mBobY > mBaseY - mBobHeight) {
      y = mY = mBobY;
    } else {
      y = mY = mBobY = mBaseY - mBobHeight;
      bGoingDown = true;
    }
  }
}

// Moves one copy's alpha towards its target; on arrival the target and the other end change places
// and the direction flips. Once bAlive is false, a rising copy still finishes its climb, then
// falls to its lower end and drops from there to 0.
void TGhostSprite::Pulse(int i, float dt) {
  float& alpha = mAlpha[i];
  LS50::TSprite& copy = *mCopies[i];
  if (bRising[i]) {
    alpha += dt * mAlphaSpeed[i];
    if (alpha >= mAlphaTarget[i]) {
      // The target must be taken before the swap replaces it.
      copy.mSpec.alpha = alpha = mAlphaTarget[i];
      std::swap(mAlphaTarget[i], mAlphaOther[i]);
      bRising[i] = false;
    } else {
      copy.mSpec.alpha = alpha;
    }
    return;
  }
  alpha -= dt * mAlphaSpeed[i];
  if (alpha > mAlphaTarget[i]) {
    copy.mSpec.alpha = alpha;
  } else if (bAlive) {
    copy.mSpec.alpha = alpha = mAlphaTarget[i];
    std::swap(mAlphaTarget[i], mAlphaOther[i]);
    bRising[i] = true;
  } else {
    // Later steps go below 0 and land here again, as bRising stays false.
    copy.mSpec.alpha = alpha = 0;  // stays dark
  }
}

bool TGhostSprite::Animate() {
  float dt = 0;
  if (!StepClock(*this, mNow, mLastUpdate, bStarted, dt)) return true;
  if (!mGhost->IsVisible())
    for (auto& copy : mCopies) copy->SetVisible(false);
  // One drop in alpha is enough, and only a new Start sets bAlive again. The copies keep circling
  // while they go dark.
  if (mPreviousAlpha > mGhost->mSpec.alpha) bAlive = false;
  if (Appears(*mGhost, mPreviousAlpha)) {
    for (auto& copy : mCopies) copy->SetVisible(true);
    bActive = true;
  }
  if (bActive) {
    // Bob runs first so that the copies are placed round this step's mY.
    Bob(dt);
    for (int i = 0; i < kCopies; ++i) Pulse(i, dt);
    for (int i = 0; i < kCopies; ++i) {
      mAngle[i] += bTurnBack[i] ? -dt * mSpeed : dt * mSpeed;
      Position(*mCopies[i]) = LS50::TVec3(mX + mR * std::cos(mAngle[i]), mY + mR * std::sin(mAngle[i]), 1);
    }
  }
  mPreviousAlpha = mGhost->mSpec.alpha;
  mLastUpdate = mNow;
  return true;
}

// --- GhostSpot ---

int TGhostSpot::SpotLayer(int i) const {
  // A comic page stacks the spots over the given layer; a scene keeps them on it.
  static const int kComicOffsets[kSpots] = {1, 2, 3, 0};
  // On a comic page with layer 10 the spots get 11, 12, 13 and 10, so the last one lies lowest.
  return TEffectSprites(*this).OnComic() ? mLayer + kComicOffsets[i] : mLayer;
}

str TGhostSpot::SpotName(int i) const {
  static const char* const kNames[kSpots] = {"spot1a.pic", "spot1b.pic", "spot2a.pic", "spot2b.pic"};
  return mPrefix + kNames[i];
}

TGhostSpot::~TGhostSpot() {
  for (int i = 0; i < kSpots; ++i) {
    if (!mSpots[i]) continue;
    mSpots[i]->SetTexture(LS50::TTexturePtr());
    TEffectSprites(*this).Remove(SpotName(i));
  }
}

void TGhostSpot::Start() {
  SetSuspend(true);
  mComicLayer = mParams->GetStr("layer");
  mLayer = mParams->GetInt("nlayer", 0);
  mPrefix = mParams->GetStr("name");
  mX = mParams->GetReal("x", 0);
  mY = mParams->GetReal("y", 0);
  mDur = mParams->GetReal("dur", 0);
  mGhost = GetSprite();
  for (int i = 0; i < kSpots; ++i) {
    const bool first = i < 2;
    // The names and layers come from mPrefix and mLayer, which must be read before this loop.
    // Alpha 0 keeps a spot unseen until Bloom raises it.
    mSpots[i] = MakeEffectSprite(*this, mComicLayer, SpotName(i), first ? "spot1.tex" : "spot2.tex", mX, mY, 0,
                                 SpotLayer(i));
    mSpots[i]->mSpec.centre = first ? LS50::TVec2(100, 114) : LS50::TVec2(101, 110);
    mSpots[i]->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
    mSpots[i]->mSpec.blendMode = kAdditive;
    Position(*mSpots[i]) = LS50::TVec3(mX, mY, 1);
    bActive[i] = false;
    bFadingIn[i] = true;
    bFinished[i] = false;
    mScale[i] = mStartScale;
    mTime[i] = 0;
  }
  mElapsed = 0;
  // Two thirds of a bloom brighten and one third dims: with "dur" 3 that is 2 seconds and 1
  // second.
  mFadeIn = 2 * mDur / 3;
  mFadeOut = mDur - mFadeIn;
  mPreviousAlpha = mGhost->mSpec.alpha;
  bRepeat = true;
  bStarted = false;
}

// Advances one spot through a bloom, growing it steadily while its alpha rises and then falls.
// With mDur 3, time 1 gives scale 0.73 and alpha 0.5, time 2.5 gives scale 1.08 and alpha 0.5.
// With mDur 0 the first test fails, so nothing is divided by zero and the spot stays at alpha 0.
void TGhostSpot::Bloom(int i, float dt) {
  LS50::TSprite& spot = *mSpots[i];
  if (mTime[i] < mDur) {
    mTime[i] += dt;
    mScale[i] = mStartScale + (mEndScale - mStartScale) * mTime[i] / mDur;
    SetScale(spot, mScale[i]);
    if (bFadingIn[i]) {
      if (mTime[i] <= mFadeIn)
        spot.mSpec.alpha = mTime[i] / mFadeIn;
      else
        bFadingIn[i] = false;
    } else if (mTime[i] <= mDur) {
      spot.mSpec.alpha = (mDur - mTime[i]) / mFadeOut;
    } else {
      bFadingIn[i] = true;
    }
  } else if (bRepeat) {
    mTime[i] = 0;
    mScale[i] = mStartScale;
  } else {
    // A spot gets here after its current bloom has run out, so a fading ghost does not cut a bloom
    // short.
    bFinished[i] = true;
  }
}

bool TGhostSpot::Animate() {
  float dt = 0;
  if (!StepClock(*this, mNow, mLastUpdate, bStarted, dt)) return true;
  if (!mGhost->IsVisible())
    for (auto& spot : mSpots) spot->SetVisible(false);
  if (mPreviousAlpha > mGhost->mSpec.alpha) bRepeat = false;
  if (Appears(*mGhost, mPreviousAlpha)) {
    for (auto& spot : mSpots) spot->SetVisible(true);
    bActive[0] = true;
  }
  // The elapsed time starts when the ghost appears. With mDur 4, spot 0 starts at once, spot 2
  // after 2 seconds, spot 1 after 3 and spot 3 after 5. A spot still waiting when bRepeat is
  // cleared blooms once.
  if (bActive[0]) {
    mElapsed += dt;
    if (mElapsed > 0.75f * mDur) bActive[1] = true;
    if (mElapsed > 0.5f * mDur) bActive[2] = true;
    if (mElapsed > 1.25f * mDur) bActive[3] = true;
  }
  for (int i = 0; i < kSpots; ++i)
    if (bActive[i] && !bFinished[i]) Bloom(i, dt);
  mPreviousAlpha = mGhost->mSpec.alpha;
  mLastUpdate = mNow;
  return true;
}

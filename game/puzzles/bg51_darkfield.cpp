/*
 * Runs the stone-pairing game as a small state machine driven by clicks and by the frame clock. A
 * click picks a stone and starts kRising; when the sign is up, FinishRise either waits for a
 * second pick or judges the pair, and the fade that follows leads back to kIdle. mPick tells which
 * of the two sign sprites is in use and flips on every accepted click. Found pairs go into the
 * chapter's global states, from which SetUp rebuilds the board. SetUp must succeed before the
 * other steps matter, since bActive gates both clicks and animation.
 */
#include "puzzles/bg51_darkfield.h"

#include <cmath>

#include "scene/fx_sprite.h"
#include "base/script_messages.h"
#include "core/services/platform.h"
#include "scene/fx_scene.h"
#include "gui/gui.h"
#include "media/sound_system.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "tasks/task_chapter.h"

namespace {

const float kPi = 3.14159265f;
const char* const kScene = "bg51";
const char* const kFieldState = "bg51.darkfield.state";
const char* const kTaunts[4] = {"om.bg51.witch_taunt_1", "om.bg51.witch_taunt_2", "om.bg51.witch_taunt_3",
                                "om.bg51.witch_taunt_4"};

void Play(const char* id) {
  if (TSoundSystem* sound = TSoundSystem::GetExisting()) sound->PlaySoundIfFound(id, false);
}

void Place(const LS50::TSpritePtr& sprite, LS50::TVec2 at) { sprite->mSpec.matrix.SetPosition(at); }

}  // namespace

TChapter* TBg51Darkfield::Chapter() const { return TaskChapter(*this); }

bool TBg51Darkfield::FlashlightOn() const {
  TGui* gui = TGameElements::Instance()->mGui;
  return gui && gui->IsFonarikOn();
}

void TBg51Darkfield::EnableHint(int n, bool on) const {
  if (TGui* gui = TGameElements::Instance()->mGui) gui->EnableHint(LS50::str::Printf("bg51.rune_%i.hint", n), on);
}

void TBg51Darkfield::SetUp() {
  TChapter* chapter = Chapter();
  // The field plays just while its state is "active"; AllFoundCheck writes "stop", so a finished
  // field is not set up again.
  if (!chapter || chapter->GetGlobalState(kFieldState, "") != "active") {
    bActive = false;
    bNotSetUp = true;
    return;
  }
  bNotSetUp = false;
  SetSuspend(true);
  mRoot = chapter->FindSceneRoot(kScene);
  if (!mRoot) {
    // The field lives on its scene; without it there is nothing to play.
    LS50::Trace("Bg51Darkfield: no scene 'bg51'; the rune field does not run");
    bActive = false;
    bNotSetUp = true;
    return;
  }
  TFXScene* fx = chapter->FindFxScene(kScene, LS50::str());
  mEffect = boost::dynamic_pointer_cast<TFxSprite>(fx ? fx->GetParticle("bg51.darkfield.pic") : LS50::TSpritePtr());
  if (mEffect) {
    // Rows 1 and 2 of this matrix carry data for the effect: row 1 the first pick's centre, row 2
    // the mouse position. Zeros in row 1 stand for no pick.
    mEffect->mSpec.matrix.row[1] = LS50::TVec3(0, 0, 0);
    mEffect->mSpec.matrix.row[2] = LS50::TVec3(0, 0, 1);
    mEffect->SetVariable("gActive", "true");
  }
  for (int k = 0; k < kStones; ++k) {
    mStones[k] = chapter->FindPicSprite(LS50::str::Printf("bg51.stone%d.pic", k), LS50::str());
    // A stone without a sprite gets a centre near (-975, -980), out of reach of clicks on the
    // screen, so the loop needs no special case in HitStone.
    const LS50::TVec2 at = mStones[k] ? mStones[k]->mSpec.matrix.GetPosition() : LS50::TVec2(-1000, -1000);
    mCentres[k] = at + LS50::TVec2(25, 20);
  }
  for (int k = 0; k < 9; ++k) {
    // One state covers both stones of a pair: k = 3 restores stones 3 and 12.
    bDestroyed[k] = bDestroyed[k + 9] = chapter->GetGlobalState(Bg51::PairKey(k), "false") == "true";
    mSignTextures[k] = TResourceManager::Instance()->GetTexture(LS50::str::Printf("bg51.sign_%d.tex", k + 1));
  }
  mShimmerTextures.Load();
  for (int p = 0; p < 2; ++p) {
    mSigns[p] = Bg51::MakeSprite(60, "");
    mSigns[p]->mSpec.alpha = 0;
    mSignGlows[p] = Bg51::MakeSprite(1, "");
    mSignGlows[p]->mSpec.alpha = 0;
    mSignGlows[p]->mSpec.blendMode = 2;
    mSigns[p]->AddChild(mSignGlows[p], false);
    mShimmer[p].Build(mSigns[p], &mShimmerTextures);
    mRoot->AddChild(mSigns[p], false);
  }
  mCircle = Bg51::MakeSprite(15, "gui.circle.tex");
  mRays = Bg51::MakeSprite(16, "gui.rays.tex");
  for (const LS50::TSpritePtr& s : {mCircle, mRays}) {
    s->mSpec.alpha = 0;
    mRoot->AddChild(s, false);
  }
  mPulse = 0;
  mCycles = Bg51::TCycles();
  bActive = true;
  mPicked[0] = mPicked[1] = -1;
  mState = kIdle;
  // Starts at 1 because OnMouseDown flips it before use, which makes the first click fill slot 0.
  mPick = 1;
  mLastTaunt = -1;
  mTauntCountdown = 10;
  MakeWindow();
  // Taken last, so the time spent on set-up does not count as the first frame's step.
  mNow = mLastTime = GetTime();
}

TBg51Darkfield::~TBg51Darkfield() {
  if (bNotSetUp) return;
  for (const LS50::TSpritePtr& s : {mSigns[0], mSigns[1], mCircle, mRays})
    if (s && mRoot) mRoot->RemoveChild(s);
  // Hints are numbered from 1. Leaving while a first pick waits would otherwise keep its partner's
  // hint enabled.
  for (int n = 1; n <= kStones; ++n) EnableHint(n, false);
}

int TBg51Darkfield::HitStone(LS50::TPoint point) const {
  const LS50::TVec2 at(float(point.x), float(point.y));
  for (int k = 0; k < kStones; ++k) {
    // 225 is 15 squared, which saves a square root.
    if ((mCentres[k] - at).LengthSquared() > 225) continue;
    // With mPick at 0 the first stone is already chosen and cannot be its own partner. Once the
    // second pick flips mPick to 1, that stone may be clicked again in the next round.
    if (bDestroyed[k] || (k == mPicked[0] && mPick == 0)) return -1;
    return k;
  }
  return -1;
}

bool TBg51Darkfield::OnMouseDown(LS50::TPoint point) {
  // Clicks during a rise or a fade are dropped, because those states still animate the sprites and
  // slots a new pick would overwrite.
  if (!bActive || (mState != kIdle && mState != kWaiting) || !FlashlightOn()) return false;
  const int stone = HitStone(point);
  if (stone < 0) return false;
  mPick = 1 - mPick;
  mPicked[mPick] = stone;
  const LS50::TVec2 centre = mCentres[stone];
  Place(mSigns[mPick], centre + LS50::TVec2(0, -20));
  mState = kRising;
  mT = 0;
  const LS50::TTexturePtr& sign = mSignTextures[SignOf(stone) - 1];
  mSigns[mPick]->SetTexture(sign);
  mSignGlows[mPick]->SetTexture(sign);
  Play("bg51_rune_click");
  if (mPick == 0 && mEffect) {
    // The effect takes y negated here, unlike the mouse position in row 2.
    mEffect->mSpec.matrix.row[1].x = centre.x;
    mEffect->mSpec.matrix.row[1].y = -centre.y;
  }
  Place(mCircle, centre);
  Place(mRays, centre);
  // An accepted click also returns false, so the event still passes on.
  return false;
}

bool TBg51Darkfield::OnMouseMove(LS50::TPoint point) {
  if (!mEffect) return false;
  // Updated on mouse movement alone: switching the flashlight does not change the row until the
  // mouse next moves.
  mEffect->mSpec.matrix.row[2] =
      FlashlightOn() ? LS50::TVec3(float(point.x), float(point.y), 1) : LS50::TVec3(0, 0, 1);
  return false;
}

// Called once, on the frame a sign reaches the top. mPick 0 means the first sign has risen and
// waits for a partner; mPick 1 means both are up and can be judged.
void TBg51Darkfield::FinishRise() {
  const int first = mPicked[0];
  if (mPick == 1) {
    TChapter* chapter = Chapter();
    if (IsPair(mPicked[0], mPicked[1])) {
      mState = kRightPair;
      Play("bg51_rune_right");
      for (int k : {mPicked[0], mPicked[1]}) {
        if (mStones[k]) mStones[k]->SetVisible(false);
        bDestroyed[k] = true;
      }
      if (chapter) {
        for (int p = 0; p < 2; ++p) {
          const LS50::TVec2 at = mSigns[p]->mSpec.matrix.GetPosition();
          // The sign positions are stored before the pair state because the ring of signs reads
          // them as the starting points of its flight once it sees that state as "true".
          chapter->SetGlobalStateSilent(LS50::str::Printf("bg51.rune_%d.x", p + 1), LS50::str::Printf("%f", at.x));
          chapter->SetGlobalStateSilent(LS50::str::Printf("bg51.rune_%d.y", p + 1), LS50::str::Printf("%f", at.y));
        }
        // The lower stone of a pair is also the pair's index: stones 12 and 3 give 3.
        chapter->SetGlobalState(Bg51::PairKey(std::min(mPicked[0], mPicked[1]) % 9), "true");
      }
      // Clearing mPulse stops the leftover waiting pulse at the end of Animate from overwriting
      // the glow that kRightPair drives itself.
      mPulse = 0;
      for (const LS50::TSpritePtr& glow : mSignGlows) Bg51::SetScale(glow, 1);
    } else {
      mState = kWrongPair;
      Play("bg51_rune_wrong");
    }
    // The partner of the first pick, counted from 1: stone 3 gives hint 13, which is stone 12, and
    // stone 12 gives hint 4, which is stone 3.
    EnableHint((first + 9) % kStones + 1, false);
    if (mEffect) mEffect->mSpec.matrix.row[1].x = mEffect->mSpec.matrix.row[1].y = 0;
    mT = 0;
  } else {
    mT = 0;
    mPulse = 0;
    mState = kWaiting;
    EnableHint((first + 9) % kStones + 1, true);
  }
}

void TBg51Darkfield::AllFoundCheck() {
  for (bool gone : bDestroyed)
    if (!gone) return;
  // Stops clicks and further frames; the two states then tell the rest of the chapter that the
  // field is over.
  bActive = false;
  if (mEffect) mEffect->SetVariable("gActive", "false");
  if (TChapter* chapter = Chapter()) {
    chapter->SetGlobalState("bg51.witch_dead.state", "true");
    chapter->SetGlobalState(kFieldState, "stop");
  }
}

void TBg51Darkfield::Taunt(float dt) {
  mTauntCountdown -= dt;
  if (mTauntCountdown > 0) return;
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  // Gives 12.5 seconds when there is no platform to draw from.
  mTauntCountdown = 10 + 5 * (platform ? platform->RandFloat() : 0.5f);
  // Three choices besides the previous one cover the four taunts, so the index stays within 0 to
  // 3.
  mLastTaunt = Bg51::DistinctDraw(3, mLastTaunt);
  PostOverlayMessage(kTaunts[mLastTaunt], 3.0);
  Play(kTaunts[mLastTaunt]);
}

bool TBg51Darkfield::Animate() {
  if (!bActive) return false;
  mNow = GetTime();
  // Milliseconds to seconds. The subtraction is unsigned, so it stays right if the clock wraps.
  const float dt = float(mNow - mLastTime) / 1000;
  mLastTime = mNow;
  mCycles.Advance(dt);
  for (Bg51::TShimmer& shimmer : mShimmer) shimmer.Step(mCycles);
  const LS50::TSpritePtr& s = mSigns[mPick];
  switch (mState) {
    case kRising: {
      mT += dt;
      const LS50::TVec2 centre = mCentres[mPicked[mPick]];
      if (mT < 1) {
        s->mSpec.alpha = mT;
        Bg51::SetScale(s, mT);
        // Climbs from 20 to 50 pixels above the stone's centre, matching the start set in
        // OnMouseDown and the final place below.
        Place(s, centre + LS50::TVec2(0, -30 * mT - 20));
        mCircle->mSpec.alpha = std::sin(kPi * mT);
        // This assignment replaces the whole matrix, position included, so the circle has to be
        // placed again after scaling. The rays do not turn and keep their place.
        mCircle->mSpec.matrix = LS50::RotationMatrix(2 * kPi * mT);
        mCircle->mSpec.matrix.Scale(0.5f * mT + 0.5f);
        Place(mCircle, centre);
        mRays->mSpec.alpha = std::sin(kPi * mT);
        Bg51::SetScale(mRays, 0.5f * mT + 0.5f);
      } else {
        mT = 1;
        s->mSpec.alpha = 1;
        Bg51::SetScale(s, 1);
        Place(s, centre + LS50::TVec2(0, -50));
        mCircle->mSpec.alpha = mRays->mSpec.alpha = 0;
        FinishRise();
      }
      break;
    }
    case kRightPair:
      mT += dt;
      // mT is clamped before the sprites are written, so the last frame leaves the signs at alpha
      // 0 even after a long frame.
      if (mT >= 1) mState = kIdle, mT = 1;
      for (int p = 0; p < 2; ++p) {
        Bg51::SetScale(mSigns[p], mT + 1);
        mSigns[p]->mSpec.alpha = 1 - mT;
        mSignGlows[p]->mSpec.alpha = std::sin(kPi * mT);
      }
      // Checked after the fade, so the ninth pair finishes its animation before bActive goes off.
      if (mState == kIdle) AllFoundCheck();
      break;
    case kWrongPair:
      mT += dt;
      if (mT >= 1) mState = kIdle, mT = 1;
      for (const LS50::TSpritePtr& sign : mSigns) sign->mSpec.alpha = 1 - mT;
      break;
    case kWaiting:
      mT = std::fmod(mT + dt, 3.1f);
      // Swings between 1 and 0.75 over 3.1 seconds. It starts at 1 where the rise ended, so there
      // is no jump.
      mSigns[0]->mSpec.alpha = std::cos(2 * kPi * mT / 3.1f) * 0.125f + 0.875f;
      mPulse = std::fmod(mPulse + dt, 1.0f);
      mSignGlows[0]->mSpec.alpha = std::sin(kPi * mPulse) * 0.25f;
      Bg51::SetScale(mSignGlows[0], mPulse + 1);
      break;
    default:
      break;
  }
  // Lets a glow pulse cut short by the second pick run to its end instead of vanishing. A pulse at
  // 0.6 has 0.4 seconds left, then the glow is hidden.
  if (mState != kWaiting && mPulse != 0) {
    mPulse += dt;
    mSignGlows[0]->mSpec.alpha = std::sin(kPi * mPulse) * 0.25f;
    Bg51::SetScale(mSignGlows[0], 1 + mPulse);
    if (mPulse >= 1) mPulse = 0, mSignGlows[0]->mSpec.alpha = 0;
  }
  Taunt(dt);
  return true;
}

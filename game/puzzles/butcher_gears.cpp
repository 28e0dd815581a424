/*
 * Turns clicks on three large gears into trigger moves and closes the puzzle once the three
 * triggers are engaged. ClickGear changes the logical state at once through ClickRules and sets a
 * target angle; OnTimer then turns the gears and slides the triggers towards that state. Input
 * opens 2 s after the start and is refused while a gear turns. The intro, the wait after solving
 * and the automatic solution share mTimer. Skip starts that automatic solution, which OnTimer also
 * ends through Solved.
 */
#include "puzzles/butcher_gears.h"

#include "media/resource_manager.h"
#include "render/draw_spec.h"

namespace {

const float kQuarter = 1.5707964f;
// A turn runs this far past its target, about 2 degrees, before it snaps back to the exact angle.
const float kOvershoot = 0.034906585f;
// The x positions of a trigger at rest and pushed in, 238 apart.
const float kTriggerOut = 770, kTriggerIn = 532;
const char* const kPlaces[3] = {"top", "center", "bottom"};
const LS50::TVec2 kBigAt[3] = {{385, 157}, {370, 385}, {385, 612}};
const LS50::TVec2 kChainAt[3] = {{282, 55}, {268, 282}, {282, 463}};
const LS50::TVec2 kSmallAt[3] = {{673, 251}, {673, 384}, {673, 519}};
const float kTriggerY[3] = {260, 386, 529};
// Signs of the top, centre and bottom gears.
const int kOuterTrue[3] = {1, -1, 1}, kOuterFalse[3] = {-1, 1, -1}, kAutoSigns[3] = {1, 1, -1};

LS50::TSpritePtr Make(int layer, const LS50::str& key, const LS50::TVec2& at, const LS50::TVec2& anchor) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, TResourceManager::Instance()->GetTexture(key));
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.centre = anchor;
  sprite->mSpec.matrix.SetPosition(at);
  return sprite;
}

void MoveX(const LS50::TSpritePtr& sprite, float dx) {
  LS50::TVec2 at = sprite->mSpec.matrix.GetPosition();
  at.x += dx;
  sprite->mSpec.matrix.SetPosition(at);
}

}  // namespace

// A plain click flips two triggers, so from none on the count stays even and three cannot be
// reached. sequence counts the steps of the special order 1, 0, 2, whose last click flips trigger
// 0 as well. From all off, clicks 0, 1, 0, 2, 1 solve it: after 0 triggers 0 and 2 are on, 1 and 0
// raise sequence to 1 and 2, the special 2 leaves only trigger 2 on, and the last 1 adds the other
// two.
void TButcherGears::ClickRules(int k, bool triggerOn[3], int& sequence) {
  switch (k) {
    case 0:
      triggerOn[0] = !triggerOn[0];
      triggerOn[2] = !triggerOn[2];
      // Tested after the toggles, so the trigger must be on as a result of this click. A click out
      // of order drops the sequence to 0.
      sequence = triggerOn[0] && sequence == 1 ? 2 : 0;
      break;
    case 1:
      triggerOn[0] = !triggerOn[0];
      triggerOn[1] = !triggerOn[1];
      sequence = triggerOn[1] && sequence == 0 ? 1 : 0;
      break;
    default:
      triggerOn[2] = !triggerOn[2];
      triggerOn[1] = !triggerOn[1];
      if (triggerOn[2] && sequence == 2)
        triggerOn[0] = !triggerOn[0];
      else
        sequence = 0;
      break;
  }
}

// These tables map an index to a named sprite member, so their order must stay top, centre, bottom
// like the position and sign tables.
const TButcherGears::TChainField TButcherGears::kChains[3] = {&TButcherGears::mChainTop, &TButcherGears::mChainCenter,
                                                             &TButcherGears::mChainBottom};
const TButcherGears::TSpriteField TButcherGears::kBigGears[3] = {
    &TButcherGears::mGearBigTop, &TButcherGears::mGearBigCenter, &TButcherGears::mGearBigBottom};
const TButcherGears::TSpriteField TButcherGears::kSmallGears[3] = {
    &TButcherGears::mGearSmallTop, &TButcherGears::mGearSmallCenter, &TButcherGears::mGearSmallBottom};
const TButcherGears::TSpriteField TButcherGears::kTriggers[3] = {
    &TButcherGears::mTriggerTop, &TButcherGears::mTriggerCenter, &TButcherGears::mTriggerBottom};

TButcherGears::TButcherGears() = default;
TButcherGears::~TButcherGears() = default;

void TButcherGears::Init() {
  TResourceManager* resources = TResourceManager::Instance();
  mBg = Make(0, "butcher_gears.bg.tex", LS50::TVec2(0, 0), LS50::TVec2(0, 0));
  GetRoot()->AddChild(mBg, false);
  for (int k = 0; k < 3; ++k) {
    // The anchor is the point the gear turns about, and it is also what kBigAt places on the
    // screen.
    BigGear(k) = Make(4, LS50::str::Printf("butcher_gears.gear_big_%s.tex", kPlaces[k]), kBigAt[k], LS50::TVec2(110, 110));
    mBg->AddChild(BigGear(k), false);
  }
  for (int k = 0; k < 3; ++k) {
    LS50::TAnimatedSpritePtr& chain = Chain(k);
    chain = LS50::TAnimatedSprite::Create(5);
    chain->SetTexture(resources->GetAnimation(LS50::str::Printf("butcher_gears.chain_%s.atex", kPlaces[k])));
    chain->mSpec.matrix.SetPosition(kChainAt[k]);
    mBg->AddChild(chain, false);
  }
  for (int k = 0; k < 3; ++k) {
    SmallGear(k) = Make(6, LS50::str::Printf("butcher_gears.gear_small_%s.tex", kPlaces[k]), kSmallAt[k], LS50::TVec2(81, 81));
    mBg->AddChild(SmallGear(k), false);
  }
  for (int k = 2; k >= 0; --k) {
    // Trigger() gives only a const reference, so the sprite is stored through the member pointer
    // itself.
    this->*kTriggers[k] = Make(2, LS50::str::Printf("butcher_gears.trigger_%s.tex", kPlaces[k]),
                               LS50::TVec2(kTriggerOut, kTriggerY[k]), LS50::TVec2(0, 0));
    mBg->AddChild(Trigger(k), false);
  }
  mCover = Make(10, "butcher_gears.main_cover.tex", LS50::TVec2(-15, 0), LS50::TVec2(0, 0));
  GetRoot()->AddChild(mCover, false);
  SetFrameSettings("butcher_gears", true);
  FrameSeconds();
}

bool TButcherGears::OnMouseDown(LS50::TPoint p) {
  if (!bInputEnabled) return false;
  const LS50::TDrawSpec plain(LS50::TVec2(0, 0), 1, 1, 0);
  for (int k = 0; k < 3; ++k)
    if (BigGear(k)->HitTest(p, plain, 10, -1)) ClickGear(k);
  return false;
}

// The rules apply at once, before anything moves. Each gear keeps its own direction, flipped on
// each click, and its own growing angle, from which the next target is a quarter turn on.
bool TButcherGears::ClickGear(int k) {
  if (!bInputEnabled) return false;
  ClickRules(k, bTriggerOn, mSequence);
  Chain(k)->PlayAnimation("second");
  bTurnDirection[k] = !bTurnDirection[k];
  bTurning[k] = true;
  bTriggersActive = true;
  PlayPuzzleSound("butcher_gears.gears_rotate");
  mTurnTarget[k] = mTurnAngle[k] + kQuarter;
  return true;
}

// Sets the angle outright instead of adding to it, so a is the total angle and a later call in the
// same tick replaces an earlier one. The position is read first because the new matrix wipes it.
void TButcherGears::RotateGears(float a, const int signs[3]) {
  for (int g = 0; g < 3; ++g)
    for (const LS50::TSpritePtr& gear : {BigGear(g), SmallGear(g)}) {
      const LS50::TVec2 at = gear->mSpec.matrix.GetPosition();
      gear->mSpec.matrix = LS50::RotationMatrix(float(signs[g]) * a);
      gear->mSpec.matrix.SetPosition(at);
    }
}

void TButcherGears::Solved() {
  // Recorded once: a tick after the close (before the host finishes) would
  // run the scene's triggers again.
  if (!bClosed) SetState("butcher_gears.solved", "true");
  bClosed = true;
  Close();
}

bool TButcherGears::OnTimer() {
  const float dt = FrameSeconds();
  const float elapsed = dt * 1000;
  // A trigger counts as engaged from its first step inwards, so the 2 s also cover its travel of
  // about 0.36 s.
  if (bTriggerEngaged[0] && bTriggerEngaged[1] && bTriggerEngaged[2]) {
    bInputEnabled = false;
    mTimer += dt;
    if (mTimer > 2) {
      Solved();
      return false;
    }
  }
  // The timer goes back to 0 here so that the wait after solving starts afresh.
  if (bIntro && !bInputEnabled) {
    mTimer += dt;
    if (mTimer > 2) {
      mTimer = 0;
      bIntro = false;
      bInputEnabled = true;
    }
  }
  for (int k = 0; k < 3; ++k) {
    if (!bTurning[k]) continue;
    bInputEnabled = false;
    mTurnAngle[k] += 5 * dt;
    // At 5 radians a second a quarter turn and the overshoot take about 0.32 s. Snapping to the
    // target keeps errors from adding up over many clicks.
    if (mTurnAngle[k] > mTurnTarget[k] + kOvershoot) {
      mTurnAngle[k] = mTurnTarget[k];
      bTurning[k] = false;
      bInputEnabled = true;
    }
    // Turn 1 runs the other way round to turns 0 and 2.
    const bool outer = (k == 1) != bTurnDirection[k];
    RotateGears(mTurnAngle[k], outer ? kOuterTrue : kOuterFalse);
  }
  if (bTriggersActive)
    for (int k = 0; k < 3; ++k) {
      const float x = TriggerX(k);
      if (bTriggerOn[k]) {
        if (x > kTriggerIn) {
          bTriggerEngaged[k] = true;
          // elapsed is in milliseconds, so a trigger moves about 667 units a second. It can pass
          // its stop by less than one step, since the position is tested before the move.
          MoveX(Trigger(k), -elapsed / 1.5f);
        }
      } else {
        bTriggerEngaged[k] = false;
        if (x < kTriggerOut) MoveX(Trigger(k), elapsed / 1.5f);
      }
    }
  if (bAutoSolve) {
    if (bAutoTurning)
      for (int k = 0; k < 3; ++k) {
        mTurnAngle[k] += 3 * dt;
        if (mTurnAngle[k] > mTurnTarget[k] + kOvershoot) {
          mTurnAngle[k] = mTurnTarget[k];
          bAutoTurning = false;
        }
        RotateGears(mTurnAngle[k], kAutoSigns);
        // This runs once for each of the three gears, so a trigger moves up to three steps a tick,
        // 600 units a second. The 238 units take about 0.4 s, less than the 0.54 s for which the
        // gears turn.
        for (int t = 0; t < 3; ++t)
          if (TriggerX(t) > kTriggerIn) MoveX(Trigger(t), -elapsed / 5);
      }
    mTimer += dt;
    if (mTimer > 1.5f) {
      mTimer = 0;
      Solved();
      return false;
    }
  }
  return true;
}

void TButcherGears::Skip() {
  // With bTriggersActive left on, OnTimer would push triggers that are logically off back out
  // while the automatic solution draws them in.
  bInputEnabled = bTriggersActive = false;
  for (int k = 0; k < 3; ++k) Chain(k)->PlayAnimation("main");
  PlayPuzzleSound("butcher_gears.gears_rotate");
  bAutoSolve = bAutoTurning = true;
  for (int k = 0; k < 3; ++k) mTurnTarget[k] = mTurnAngle[k] + kQuarter;
}

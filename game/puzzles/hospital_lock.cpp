#include "puzzles/hospital_lock.h"

#include <algorithm>

#include "base/script_messages.h"
#include "media/resource_manager.h"
#include "puzzles/puzzle_kit.h"
#include "render/draw_spec.h"

namespace {

const char kFirstRunPrefix[] = "hospital_lock";
const char kPieceKey[] = "hospital_lock.piece.state";
const char kChipKey[] = "hospital_lock.object.clicked";
const char kSolvedKey[] = "hospital_lock.solved";
const char kItem[] = "item.hospital_pzzl_piece";
const int kMissing = 3;
const int kLayers[THospital_Lock::kRings] = {4, 5, 6, 3, 2, 1};

LS50::str FrameKey(int ring) { return LS50::str::Printf("hospital_lock.frame_%i", ring); }

}  // namespace

THospital_Lock::THospital_Lock() = default;
THospital_Lock::~THospital_Lock() = default;

int THospital_Lock::RingAt(LS50::TPoint p) const {
  for (int i = 0; i < kRings; ++i)
    if (p.x >= mRingRects[i][0] && p.x < mRingRects[i][2] && p.y >= mRingRects[i][1] && p.y < mRingRects[i][3]) return i;
  return -1;
}

void THospital_Lock::Init() {
  const int rects[kRings][4] = {{455, 70, 770, 180},  {455, 190, 770, 280}, {455, 290, 770, 380},
                                {455, 390, 770, 480}, {455, 490, 770, 580}, {455, 590, 770, 680}};
  for (int i = 0; i < kRings; ++i) {
    mRingOffsets[i] = LS50::TVec2(65, 0);
    std::copy(rects[i], rects[i] + 4, mRingRects[i]);
  }
  mBackground = PuzzleKit::AddSprite(GetRoot(), 0, "hospital_lock.bg.tex", LS50::TVec2(0, 0));
  mChip = PuzzleKit::AddSprite(GetRoot(), 1, "hospital_lock.chip.tex", LS50::TVec2(559, 428));
  const LS50::str chip = PuzzleKit::GetState(*this, kChipKey, "false");
  mChip->SetVisible(chip == "false");
  bChipTaken = chip == "true";
  LS50::TRandom random = PuzzleKit::FreshRandom();
  for (int i = 0; i < kRings; ++i) {
    mRings[i] = LS50::TAnimatedSprite::Create(kLayers[i]);
    mRings[i]->SetTexture(TResourceManager::Instance()->GetAnimation(LS50::str::Printf("hospital_lock.anim_%i.tex", i)));
    // The ring pictures (data) are ring-sized, not screen-sized: centred at the
    // rings' common offset they would miss their click rectangles, so their
    // top-left corner stands there, the sprite itself at the offset.
    mRings[i]->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
    mRings[i]->mSpec.centre = mRingOffsets[i] - LS50::TVec2(float(mRingRects[i][0]), float(mRingRects[i][1]));
    mRings[i]->mSpec.matrix.SetPosition(mRingOffsets[i]);
    mRingPos[i] = 5 * (1 + int(2 * random.RandFloat()));
    mRings[i]->SetFrame(mRingPos[i]);
    mBackground->AddChild(mRings[i], false);
  }
  bInserting = bSolved = false;
  bPieceFound = PuzzleKit::GetState(*this, kPieceKey, "not found") == "found";
  bFirstRun = PuzzleKit::TakeFirstRun(*this, kFirstRunPrefix);
  if (!bPieceFound) mRings[kMissing]->mSpec.alpha = 0;
  PuzzleKit::SetHelpAndSkip(*this, bPieceFound ? "hospital_lock" : "", bPieceFound);
  for (int i = 0; i < kRings; ++i) {
    if (!bFirstRun) {
      // Mends a damaged save naming a frame the ring has not: brought into 0..14 as its own steps wrap.
      const LS50::str key = FrameKey(i);
      mRingPos[i] = PuzzleKit::Wrap(PuzzleKit::GetInt(*this, key, mRingPos[i]), kPositions);
      mRings[i]->SetFrame(mRingPos[i]);
    } else {
      PuzzleKit::SetState(*this, FrameKey(i), LS50::str::Printf("%i", mRingPos[i]));
    }
  }
  // The clock starts at the first tick, not in Init: reading a window's clock
  // there makes its timer task, which would run the puzzle through the zoom-in.
  mTimer = 0;
  bTurning = bMessageToggle = false;
  mTurnSteps = 0;
}

bool THospital_Lock::OnTimer() {
  const float dt = FrameSeconds();
  if (bSolved) {
    mTimer += dt;
    if (mTimer > 1.0) {
      PuzzleKit::SetState(*this, kSolvedKey, "true");
      if (!bChipTaken) PuzzleKit::SetState(*this, kChipKey, "true");
      Close();
      mTimer = 0;
      bSolved = false;
      return false;
    }
  }
  if (bTurning) {
    mTimer += dt;
    if (mTimer > 0.06) {
      mRingPos[mTurningRing] = (mRingPos[mTurningRing] + 1) % kPositions;
      mRings[mTurningRing]->SetFrame(mRingPos[mTurningRing]);
      ++mTurnSteps;
      mTimer = 0;
      if (mTurnSteps == 5) {
        mTurnSteps = 0;
        bTurning = false;
        PuzzleKit::SetState(*this, FrameKey(mTurningRing), LS50::str::Printf("%i", mRingPos[mTurningRing]));
        bool home = true;
        for (int pos : mRingPos) home = home && pos == 0;
        if (home) {
          bSolved = true;
          mTimer = 0;
        }
      }
    }
  }
  if (bInserting) {
    float& alpha = mRings[kMissing]->mSpec.alpha;
    if (alpha < 1) {
      alpha += dt;
      return true;
    }
    alpha = 1;
    bInserting = false;
    bPieceFound = true;
    PuzzleKit::SetState(*this, kPieceKey, "found");
    PuzzleKit::SetHelpAndSkip(*this, "hospital_lock", true);
  }
  return true;
}

void THospital_Lock::TakeChip() {
  if (!mChip->IsVisible()) return;
  mChip->SetVisible(false);
  PuzzleKit::SetState(*this, kChipKey, "true");
}

bool THospital_Lock::OnMouseDown(LS50::TPoint p) {
  // Mends the display's close, skip and help buttons over the lock being out of reach.
  if (PuzzleKit::LeaveToDisplay(p)) return false;
  if (bSolved) return true;
  if (mChip->HitTest(p, GetRoot()->mSpec, 200, -1)) TakeChip();
  if (bPieceFound) {
    if (bTurning) return false;
    const int ring = RingAt(p);
    if (ring >= 0) {
      mTurningRing = ring;
      bTurning = true;
      PlayPuzzleSound("hospital_lock_rotate");
    }
    return false;
  }
  if (UseItem()) return true;
  PostOverlayMessage(bMessageToggle ? "ch1.bg39.puzzle_message_1" : "ch1.bg39.puzzle_message_2", 6.0);
  bMessageToggle = !bMessageToggle;
  return true;
}

bool THospital_Lock::UseItem() {
  const PuzzleKit::TItemUse use = PuzzleKit::UseHeldItem(kItem);
  if (use.held == PuzzleKit::EHeld::kTaken) {
    bInserting = true;
    PlayPuzzleSound("hospital_lock_insert");
  }
  return use.held != PuzzleKit::EHeld::kEmptyHand;
}

bool THospital_Lock::OnMouseMove(LS50::TPoint p) {
  if (mChip->HitTest(p, GetRoot()->mSpec, 200, -1)) return PuzzleKit::SetCursor(PuzzleKit::ECursor::kTake);
  if (bPieceFound) return PuzzleKit::SetCursor(PuzzleKit::ECursor::kNormal);
  if (p.x > 425 && p.x <= 806 && p.y > 40 && p.y <= 708) return PuzzleKit::SetCursor(PuzzleKit::ECursor::kPuzzle);
  PuzzleKit::SetCursor(PuzzleKit::ECursor::kNormal);
  // Mends the display's controls losing their hover (the skip button's glow
  // and text) under a puzzle that swallowed every move.
  return !PuzzleKit::LeaveToDisplay(p);
}

// Mends a skipped lock reopening scrambled: it is left as a solved one, every ring home and kept there,
// the missing ring in place, nothing turning (a reopened, solved lock must
// not show its rings scrambled, nor a ring still turning off home).
void THospital_Lock::Skip() {
  bTurning = bInserting = false;
  mTurnSteps = 0;
  for (int i = 0; i < kRings; ++i) {
    mRingPos[i] = 0;
    mRings[i]->SetFrame(0);
    PuzzleKit::SetState(*this, FrameKey(i), "0");
  }
  mRings[kMissing]->mSpec.alpha = 1;
  if (!bPieceFound) {
    bPieceFound = true;
    PuzzleKit::SetState(*this, kPieceKey, "found");
  }
  mTimer = 0;
  bSolved = true;
}

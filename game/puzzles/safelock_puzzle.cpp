/*
 * Runs a safe with three digit dials, the middle one missing until the player fits the handle
 * item. A press advances a dial's digit at once, and OnTimer then plays the turn, stores the digit
 * and compares the code. A match with the hint found, or a skip, sets bOpened, after which OnTimer
 * shows the handle, marks the puzzle solved and closes it. Turning and opening share mTimer, so
 * only one of them may run at a time.
 */
#include "puzzles/safelock_puzzle.h"

#include "base/script_messages.h"
#include "puzzles/puzzle_kit.h"
#include "puzzles/puzzle_touch.h"
#include "render/draw_spec.h"

using namespace PuzzleKit;

namespace {

const char kTunerState[] = "safelock.tuner.state";
const char kSolved[] = "g.safelock_puzzle.state";

LS50::str DigitKey(int dial) { return LS50::str::Printf("safelock_puzzle.digit.%d", dial); }

}  // namespace

const int TSafeLock_Puzzle::kCode[3] = {8, 5, 3};

bool TSafeLock_Puzzle::TSafeDial::TurnDial(LS50::TPoint p) {
  if (!Hits(mTuner, p, 0)) return false;
  Advance();
  return true;
}

// Marks just this dial as turning. The caller must set the puzzle's own bTurning as well, or
// OnTimer never plays the turn.
void TSafeLock_Puzzle::TSafeDial::Advance() {
  mDigit = (mDigit + 1) % 10;
  PlayPuzzleSound("safe_tumblers_rotate");
  bTurning = true;
}

// Turns a dial by index, under the same conditions as a press with the mouse. The index must be 0
// to 2, as it is not checked.
void TSafeLock_Puzzle::ClickDial(int dial) {
  if (!bTunerPlaced || bTurning || bOpened || !mDials[dial].bVisible) return;
  mDials[dial].Advance();
  bTurning = true;
}

void TSafeLock_Puzzle::TSafeDial::SetVisible(bool visible) {
  bVisible = visible;
  mTuner->SetVisible(visible);
  mNumbers->SetVisible(visible);
}

// The numbers are a child of the tuner, so rotating the tuner carries them along.
void TSafeLock_Puzzle::TSafeDial::Turn(float angle) { mTuner->mSpec.matrix.Rotate(-angle); }

TSafeLock_Puzzle::TSafeLock_Puzzle() = default;
TSafeLock_Puzzle::~TSafeLock_Puzzle() = default;

// Gives x = 406, 633 and 860, the same centres Init puts in mDialPos; mEmptyDial sits on the
// middle one.
LS50::TPoint TSafeLock_Puzzle::DialCentre(int dial) { return LS50::TPoint(406 + 227 * dial, 384); }

void TSafeLock_Puzzle::Init() {
  const LS50::TSpritePtr& root = GetRoot();
  for (int i = 0; i < 3; ++i) mDialPos[i] = LS50::TVec2(406.0f + 227 * i, 384);
  bOpened = bTurning = false;
  mTimer = 0;
  bHintFound = GetState("safelock_puzzle.hint_found", "not_found") == "found";
  bFirstRun = GetState("safelock_puzzle.first_run.state", "true") == "true";
  mBackground = AddSprite(root, 5, "safelock_puzzle.bg.tex", {0, 0});
  mCover = AddSprite(root, 10, "safelock_puzzle.cover.tex", {227, 201});
  mHandle = AddSprite(root, 15, "safelock_puzzle.handle.tex", {120, 390});
  mHandle->SetVisible(false);
  mShine = AddSprite(root, 15, "safelock_puzzle.shine.tex", {619, 256}, {0, 0}, false);
  for (int i = 0; i < 3; ++i) {
    TSafeDial& dial = mDials[i];
    dial.mTuner = AddSprite(root, 8, "safelock_puzzle.tuner.tex", mDialPos[i], {0, 0}, false);
    dial.mNumbers = AddSprite(dial.mTuner, 8, "safelock_puzzle.numbers.tex", {0, 0}, {0, 0}, false);
    dial.mDigit = 0;
    dial.bTurning = false;
    mToggles[i] = AddSprite(root, 14, "safelock_puzzle.toggle.tex", {329.0f + 227 * i, 218});
  }
  bTunerPlaced = GetState(kTunerState, "not_placed") != "not_placed";
  // Only the middle dial depends on the handle; mEmptyDial stands in its place while it is hidden.
  mDials[1].SetVisible(bTunerPlaced);
  mEmptyDial = AddSprite(root, 8, "safelock_puzzle.numbers.tex", {633, 384}, {0, 0}, false);
  mEmptyDial->SetVisible(!bTunerPlaced);
  SetFrameSettings("safe", bHintFound && bTunerPlaced);
  if (bFirstRun) {
    for (int i = 0; i < 3; ++i) SetState(DigitKey(i), "0");
    SetState("safelock_puzzle.first_run.state", "false");
  } else {
    for (int i = 0; i < 3; ++i) {
      // Mends a damaged save showing no digit: wrapped as the dial's own turns wrap.
      const int digit = GetState(DigitKey(i), "").ToInt();
      // The remainder of a negative number is negative in C++, hence the added 10: -3 becomes 7
      // and 23 becomes 3.
      mDials[i].mDigit = ((digit % 10) + 10) % 10;
      mDials[i].bTurning = false;
      // The sprites start at digit 0, so the restored digit is turned in as that many steps at
      // once.
      mDials[i].Turn(float(mDials[i].mDigit) * kDigitAngle);
    }
  }
  mHint = AddSprite(root, 10, "safelock_puzzle.hint.tex", {900, 700}, {0, 0}, false);
  mHint->SetVisible(false);
  if (GetState("bg22.safecode.state", "false") == "true") {
    if (InInventory("item.safe_code")) RemoveFromInventory("item.safe_code");
    mHint->SetVisible(true);
  }
  bHandleSoundPlayed = false;
}

void TSafeLock_Puzzle::Start() { StartFrameClock(); }

// Covers a puzzle saved between the opening and the moment OnTimer writes the state itself.
void TSafeLock_Puzzle::SaveState() {
  if (bOpened) SetState(kSolved, "solved");
}

void TSafeLock_Puzzle::Skip() {
  bOpened = true;
  bSkipped = true;
  PlayPuzzleSound("safe_right_combination");
}

bool TSafeLock_Puzzle::OnTimer() {
  const float dt = FrameSeconds();
  // Mends a skip during a turn cutting the turn short (the two share the
  // timer): the opening waits for the turn's end.
  if (bOpened && !bTurning) {
    mTimer += dt;
    // Counted from the opening: the handle appears after one second and the puzzle closes after
    // three.
    if (mTimer > 1.0f) {
      mHandle->SetVisible(true);
      if (!bHandleSoundPlayed) PlayPuzzleSound("safe_handle_rotate");
      bHandleSoundPlayed = true;
    }
    if (mTimer > 3.0f) {
      SetState(kSolved, "solved");
      Close();
      return false;
    }
  }
  if (bTurning) {
    mTimer += dt;
    // Dials turn one unit of angle per second, so kDigitAngle serves both as the step and as its
    // duration.
    for (TSafeDial& dial : mDials)
      if (dial.bTurning) dial.Turn(dt);
    if (mTimer >= kDigitAngle) {
      for (int i = 0; i < 3; ++i) {
        TSafeDial& dial = mDials[i];
        if (!dial.bTurning) continue;
        // The last frame usually overshoots, and the difference is negative then: a dial 0.02 too
        // far is turned back by 0.02, so errors do not add up over many turns.
        dial.Turn(kDigitAngle - mTimer);
        SetState(DigitKey(i), LS50::str::Printf("%d", dial.mDigit));
        dial.bTurning = false;
      }
      mTimer = 0;
      bTurning = false;
      // Mends a skip given during the turn ending with the safe shut (and the
      // puzzle open for good): after a skip the check only opens the safe.
      const bool code = mDials[0].mDigit == kCode[0] && mDials[1].mDigit == kCode[1] && mDials[2].mDigit == kCode[2];
      if (!bSkipped) {
        // The digits 8, 5, 3 are not enough alone; the hint must have been found by the time Init
        // read it.
        bOpened = bHintFound && code;
        if (bOpened) PlayPuzzleSound("safe_right_combination");
      }
    }
  }
  return true;
}

bool TSafeLock_Puzzle::OnMouseDown(LS50::TPoint p) {
  if (LeaveToDisplay(p)) return false;
  if (bTunerPlaced) {
    if (bTurning || bOpened) return true;
    bool any = false;
    // TurnDial stands before the "or" so that each dial is asked, even after one was hit.
    for (TSafeDial& dial : mDials) any = dial.TurnDial(p) || any;
    if (any) bTurning = true;
    return true;
  }
  if (UseItem()) return true;
  PostOverlayMessage("ch1.bg22.message_no_handle", 6.0);
  return true;
}

bool TSafeLock_Puzzle::UseItem() {
  const TItemUse use = UseHeldItem("item.safe_handle");
  if (use.held == EHeld::kTaken) {
    SetState(kTunerState, "placed");
    bTunerPlaced = true;
    mDials[1].SetVisible(true);
    mEmptyDial->SetVisible(false);
    SetFrameSettings("safe", bHintFound);
    PlayPuzzleSound("safe_insert");
  }
  // An item that does not fit also counts as handled, so the message about the missing handle
  // comes only with an empty hand.
  return use.held != EHeld::kEmptyHand;
}

bool TSafeLock_Puzzle::OnMouseMove(LS50::TPoint p) {
  if (bTunerPlaced) return false;
  // The left and top bounds are exclusive, the right and bottom ones inclusive.
  if (p.x > 269 && p.x <= 920 && p.y > 29 && p.y <= 709) {
    SetCursor(ECursor::kPuzzle);
    return true;
  }
  SetCursor(ECursor::kNormal);
  return false;
}

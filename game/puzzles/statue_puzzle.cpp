/*
 * Slides four rows of a picture sideways until they line up. A row is a loop of two copies of one
 * strip, set a width apart, so one enters as the other leaves. Fitting the ornament sets bActive
 * and opens the buttons; Press then picks row and direction, OnTimer slides while the button is
 * held, and OnMouseUp stops the row and tests the result. bReady is off during a press, which
 * keeps a second button from starting.
 */
#include "puzzles/statue_puzzle.h"

#include <cmath>

#include "base/script_messages.h"
#include "puzzles/puzzle_kit.h"
#include "puzzles/puzzle_touch.h"
#include "render/draw_spec.h"
#include "render/texture.h"

using namespace PuzzleKit;

namespace {

const float kRowY[4] = {195, 304, 412, 521};
// Left column first, then right, both from top to bottom; this is why button % 4 gives the row.
const int kButtonY[8] = {201, 309, 416, 528, 201, 309, 417, 529};

}  // namespace

TStatuePuzzle::TStatuePuzzle() = default;
TStatuePuzzle::~TStatuePuzzle() = default;

// Row 0 sets the mark and each other row may match it with either strip. With the mark at 100,
// offsets of 96 and 104 count, 95 and 105 do not. Strips of a row lie a full width apart, so three
// matches mean one from each of the three rows.
bool TStatuePuzzle::IsLinedUp(const float offsetsA[4], const float offsetsB[4]) {
  const float t = offsetsA[0];
  int count = 0;
  for (int r = 1; r < 4; ++r)
    for (float offset : {offsetsA[r], offsetsB[r]})
      if (offset > t - 5 && offset < t + 5) ++count;
  return count >= 3;
}

// Wrapping by two widths keeps the strips one width apart. With width 400, offsets 399 and -1 and
// a step of 2, the first becomes 401 and wraps to -399, the second becomes 1.
void TStatuePuzzle::SlideBand(float& offsetA, float& offsetB, float step, float width) {
  for (float* offset : {&offsetA, &offsetB}) {
    *offset += step;
    if (*offset < -width) *offset += 2 * width;
    if (*offset > width) *offset -= 2 * width;
  }
}

LS50::TPoint TStatuePuzzle::ButtonCentre(int button) {
  return LS50::TPoint(button < 4 ? 283 + 30 : 880 + 30, kButtonY[button] + 30);
}

void TStatuePuzzle::PlaceRow(TStatueRow& row) {
  MoveTo(row.mStripA, row.mBase.x + row.mOffsetA, row.mBase.y);
  MoveTo(row.mStripB, row.mBase.x + row.mOffsetB, row.mBase.y);
}

void TStatuePuzzle::Init() {
  bActive = GetState("statue_puzzle.active", "") == "true";
  bReady = bActive;
  SetFrameSettings(bActive ? "statue_puzzle" : "", bActive);
  const LS50::TSpritePtr& root = GetRoot();
  mBackground = AddSprite(root, 0, "statue.bg.tex", {0, 0});
  mCover = AddSprite(root, 2, "statue.cover.tex", {0, 0});
  mSlot = AddSprite(root, 2, "statue.slot.tex", {573, 240});
  for (int r = 0; r < 4; ++r) {
    mRows[r].mStartStep = r;
    mRows[r].mBase = LS50::TVec3(378, kRowY[r], 1);
  }
  mPressedButton = -1;
  for (int r = 0; r < 4; ++r) {
    TStatueRow& row = mRows[r];
    row.mStripA = AddSprite(root, 1, LS50::str::Printf("statue.piece%d.tex", r + 1), {0, 0});
    const LS50::TTexturePtr& texture = row.mStripA->GetTexture();
    row.mWidth = texture ? int(texture->GetWidth()) : 0;
    // Each row starts an eighth of a width further right than the one above: for width 400 at 0,
    // 50, 100 and 150, too far apart to count as lined up.
    row.mOffsetA = float(r * row.mWidth) * 0.125f;
    row.mOffsetB = row.mOffsetA - float(row.mWidth);
    MoveTo(row.mStripA, row.mBase.x + row.mOffsetA, row.mBase.y);
  }
  for (int r = 0; r < 4; ++r) {
    TStatueRow& row = mRows[r];
    row.mStripB = AddSprite(root, 1, LS50::str::Printf("statue.piece%d.tex", r + 1), {0, 0});
    MoveTo(row.mStripB, row.mBase.x + row.mOffsetB, row.mBase.y);
  }
  if (bActive) {
    mSlot->SetVisible(false);
    for (int r = 0; r < 4; ++r) {
      // Mends a statue solved before any move: activated with no saved offsets
      // (the ornament fitted by a scene script) or with damaged ones, all rows
      // would read 0 and stand lined up; the row keeps its first-run place.
      const LS50::str a = GetState(LS50::str::Printf("statue_puzzle_shift%d_x", r), "");
      const LS50::str b = GetState(LS50::str::Printf("statue_puzzle_shift2%d_x", r), "");
      const float width = float(mRows[r].mWidth);
      const float offsetA = float(a.ToInt()), offsetB = float(b.ToInt());
      // Without a texture the width is 0 and there is nothing to measure against, so the saved
      // values are accepted as they are.
      const bool inRange = width <= 0 || (std::fabs(offsetA) <= width && std::fabs(offsetB) <= width);
      // Both offsets are restored or neither, since a saved one beside a starting one would break
      // the one-width distance.
      if (a.ByteLength() && b.ByteLength() && inRange) {
        mRows[r].mOffsetA = offsetA;
        mRows[r].mOffsetB = offsetB;
      }
      PlaceRow(mRows[r]);
    }
  }
  for (int i = 0; i < 8; ++i)
    mButtons[i] = AddSprite(root, 3, LS50::str::Printf(i < 4 ? "statue.b%d_l.tex" : "statue.b%d_r.tex", i % 4 + 1), {i < 4 ? 283.0f : 880.0f, float(kButtonY[i])});
  bMoveSoundPlayed = false;
  mMoveSoundTimer = 0;
}

void TStatuePuzzle::SaveState() {
  for (int r = 0; r < 4; ++r) {
    // Fractions are cut off; the loss is under one pixel, small beside the 5 that IsLinedUp
    // allows.
    SetState(LS50::str::Printf("statue_puzzle_shift%d_x", r), LS50::str::Printf("%d", int(mRows[r].mOffsetA)));
    SetState(LS50::str::Printf("statue_puzzle_shift2%d_x", r), LS50::str::Printf("%d", int(mRows[r].mOffsetB)));
  }
}

void TStatuePuzzle::Skip() {
  SetState("statue_puzzle.state", "solved");
  Close();
}

// Returns true just when the ornament goes in, and OnMouseDown then stops, so the same click does
// not also press a button.
bool TStatuePuzzle::UseItem() {
  // Once the ornament is in, other items pass on to the buttons unannounced.
  if (bActive && HeldItem() != "item.uzor") return false;
  const TItemUse use = UseHeldItem("item.uzor");
  if (use.held == EHeld::kTaken) {
    SetFrameSettings("statue_puzzle", true);
    bReady = bActive = true;
    mSlot->SetVisible(false);
    SetState("statue_puzzle.active", "true");
    PlayPuzzleSound("statue_puzzle.insert");
    return true;
  }
  if (use.held == EHeld::kEmptyHand) PostOverlayMessage("statue_puzzle_need_piece", 6.0);
  return false;
}

bool TStatuePuzzle::OnMouseDown(LS50::TPoint p) {
  if (LeaveToDisplay(p)) return false;
  if (UseItem()) return false;
  if (!bActive || !bReady) return false;
  for (int i = 0; i < 8; ++i)
    if (Hits(mButtons[i], p, 10)) {
      Press(i);
      return true;
    }
  return false;
}

// Buttons 4 to 7 move right, 0 to 3 left: button 6 moves row 2 to the right.
void TStatuePuzzle::Press(int button) {
  if (!bActive || !bReady) return;
  bReady = false;
  mPressedButton = button;
  mMovingRow = button % 4;
  bMoveRight = button >= 4;
  mButtons[button]->mSpec.color = LS50::TColor(0.5f, 0.5f, 0.5f, 1.0f);
}

// The test runs on release, so a row that passes the right place while its button is held does not
// win.
bool TStatuePuzzle::OnMouseUp(LS50::TPoint) {
  if (mPressedButton >= 0) mButtons[mPressedButton]->mSpec.color = LS50::TColor(1, 1, 1, 1);
  mPressedButton = -1;
  bReady = true;
  CheckSolved();
  return false;
}

void TStatuePuzzle::CheckSolved() {
  // Mends a second release during the zoom-out writing the win and closing twice.
  if (bSolved) return;
  float a[4], b[4];
  for (int r = 0; r < 4; ++r) {
    a[r] = mRows[r].mOffsetA;
    b[r] = mRows[r].mOffsetB;
  }
  if (!IsLinedUp(a, b)) return;
  bSolved = true;
  SetState("statue_puzzle.state", "solved");
  Close();
}

bool TStatuePuzzle::OnTimer() {
  const float dt = FrameSeconds();
  if (mPressedButton >= 0) {
    TStatueRow& row = mRows[mMovingRow];
    // 100 pixels a second: a frame of 0.02 s shifts the row by 2.
    SlideBand(row.mOffsetA, row.mOffsetB, (bMoveRight ? 100 : -100) * dt, float(row.mWidth));
    if (!bMoveSoundPlayed) PlayPuzzleSound("statue_puzzle.move");
    bMoveSoundPlayed = true;
    PlaceRow(row);
  }
  // Runs on after the release, so quick presses do not stack the sound; during a long hold it
  // plays again about every 0.7 s.
  if (bMoveSoundPlayed) {
    mMoveSoundTimer += dt;
    if (mMoveSoundTimer > 0.7f) {
      bMoveSoundPlayed = false;
      mMoveSoundTimer = 0;
    }
  }
  return true;
}

/*
 * Runs a clock face of four pieces that slide and turn, from its stored arrangement to the win.
 * Init builds the sprites and restores the places; a mouse press inserts a part or starts one
 * move, and OnTimer carries that move on until it ends. bBusy is set when a move starts and
 * cleared when it ends, and a win sets it again, so moves do not overlap. The pieces share one
 * screen point, the grid's centre, and differ only in texture anchor and angle.
 */
#include "puzzles/big_clock.h"

#include <cmath>

#include "widgets/overlay_cursor.h"
#include "gui/gui.h"
#include "base/game_elements.h"
#include "media/resource_manager.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_messages.h"
#include "render/draw_spec.h"

using LS50::str;
using LS50::TVec2;

namespace {

const float kPi = 3.1415927f, kHalfPi = 1.5707964f;
// Indexed by rotation first, then cell. A quarter turn leaves the anchor as it is: cell 0 with
// rotation 0 and cell 1 with rotation 1 both hold (220, 220). UpdateRotation relies on this and
// changes only angle, cell and rotation, so an edit here must keep that match for the four grid
// cells.
const TVec2 kAnchors[4][TBigClock::kCells] = {
    {TVec2(220, 220), TVec2(0, 220), TVec2(220, 0), TVec2(0, 0), TVec2(0, 440)},
    {TVec2(220, 0), TVec2(220, 220), TVec2(0, 0), TVec2(0, 220), TVec2(440, 220)},
    {TVec2(0, 0), TVec2(220, 0), TVec2(0, 220), TVec2(220, 220), TVec2(220, -220)},
    {TVec2(0, 220), TVec2(0, 0), TVec2(220, 220), TVec2(220, 0), TVec2(-220, 0)}};
const char* const kGearKeys[8] = {"bigclock.gear1.tex", "bigclock.gear1.tex", "bigclock.gear2.tex",
                                  "bigclock.gear2.tex", "bigclock.gear3.tex", "bigclock.gear3.tex",
                                  "bigclock.gear3.tex", "bigclock.gear4.tex"};
const TVec2 kGearCorners[8] = {TVec2(290, 602), TVec2(703, 125), TVec2(766, 660), TVec2(553, 61),
                               TVec2(742, 461), TVec2(326, 210), TVec2(640, 3),   TVec2(742, -43)};

// With centred set, at is still the image's top left corner: position and centre both move by half
// the size, so the image stays put but turns about its middle. A 100 x 60 image at (10, 20) gets
// centre (50, 30) and position (60, 50).
LS50::TSpritePtr Add(const LS50::TSpritePtr& root, int layer, const str& key, TVec2 at, bool centred = false) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, TResourceManager::Instance()->GetTexture(key));
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  if (centred) {
    const TVec2 half(TResourceManager::Instance()->GetTextureWidth(key) * 0.5f,
                     TResourceManager::Instance()->GetTextureHeight(key) * 0.5f);
    sprite->mSpec.centre = half;
    at = TVec2(at.x + half.x, at.y + half.y);
  }
  sprite->mSpec.matrix.SetPosition(at);
  root->AddChild(sprite, false);
  return sprite;
}

// Cell 0 is left out on purpose: in the saved states 0 stands both for cell 0 and for a value that
// is not usable.
bool IsSeatedCell(int cell) { return cell >= 1 && cell <= 4; }

}  // namespace

const LS50::TRect TBigClock::mCellRects[TBigClock::kCells] = {
    LS50::TRect(387, 266, 607, 486), LS50::TRect(607, 266, 827, 486), LS50::TRect(387, 486, 607, 706),
    LS50::TRect(607, 486, 827, 706), LS50::TRect(607, 46, 827, 266)};
const int TBigClock::kSolvedCell[kPieces] = {2, 1, 3, 0};
const int TBigClock::kSolvedRotation[kPieces] = {3, 2, 3, 1};

TVec2 TBigClock::GetPiecePosition(int cell, int rotation) {
  if (cell < 0 || cell >= kCells || rotation < 0 || rotation > 3) return TVec2(0, 0);
  return kAnchors[rotation][cell];
}

// Clockwise the cells run 0, 1, 3, 2 and back to 0; the second table is the exact inverse. Cell 4
// maps to itself because it lies outside the turning grid. A cell out of range comes back
// unchanged.
int TBigClock::TurnCell(int cell, bool clockwise) {
  static const int kCw[kCells] = {1, 3, 0, 2, 4}, kCcw[kCells] = {2, 0, 3, 1, 4};
  if (cell < 0 || cell >= kCells) return cell;
  return clockwise ? kCw[cell] : kCcw[cell];
}

// Cell 4 touches only cell 1, so those two cases are settled first; the rest is the 2 x 2 grid,
// where just the diagonals are refused.
bool TBigClock::CanSlide(int from, int freeCell) {
  if (from == 4) return freeCell == 1;
  if (freeCell == 4) return from == 1;
  // Never across the grid's diagonal.
  return !((from == 3 && freeCell == 0) || (from == 2 && freeCell == 1) || (from == 0 && freeCell == 3) ||
           (from == 1 && freeCell == 2));
}

// The free cell needs no test: the solved cells are 0 to 3, each used once, so cell 4 must be the
// empty one.
bool TBigClock::IsSolved(const int cells[kPieces], const int rotations[kPieces]) {
  for (int k = 0; k < kPieces; ++k)
    if (cells[k] != kSolvedCell[k] || rotations[k] != kSolvedRotation[k]) return false;
  return true;
}

int TBigClock::CellAt(LS50::TPoint p) {
  for (int c = 0; c < kCells; ++c) {
    const LS50::TRect& r = mCellRects[c];
    // Right and bottom edges are excluded, so a point on a shared border belongs to one cell only:
    // (607, 486) is in cell 3.
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return c;
  }
  return -1;
}

TBigClock::TBigClock() = default;
TBigClock::~TBigClock() = default;

void TBigClock::PlacePiece(sClockPiece& piece) {
  const TVec2 centre = piece.sprite->mSpec.centre;
  // Assigning the rotation replaces the whole matrix, position included, so the position has to be
  // set after it.
  piece.sprite->mSpec.matrix = LS50::RotationMatrix(piece.angle);
  piece.sprite->mSpec.matrix.SetPosition(TVec2(piece.base.x, piece.base.y));
  piece.sprite->mSpec.centre = centre;
}

// x and y give the knob's top left corner; half the texture is added because the sprite is placed
// by its middle.
void TBigClock::PlaceKnob(float x, float y) {
  const TVec2 half = mKnob->mSpec.centre;
  mKnob->mSpec.matrix = LS50::RotationMatrix(mKnobAngle);
  mKnob->mSpec.matrix.SetPosition(TVec2(x + half.x, y + half.y));
}

// Skip, help and input open together once both parts are in. Without a host or frame only
// bPlayable is updated. Init must read the two part flags before it calls this.
void TBigClock::SetPlayable() {
  const bool both = bPart1In && bPart2In;
  TPuzzle_Frame* frame = GetHost() ? GetHost()->GetFrame() : nullptr;
  if (frame) frame->SetSkipEnabled(both);  // the game's display (the GUI's skip) follows the frame
  bPlayable = both;
  if (frame) frame->SetHelpName(both ? "bigclock" : "");
}

void TBigClock::Init() {
  bFlash[0] = bFlash[1] = false;
  mFlashClock = 0;
  const LS50::TSpritePtr& root = GetRoot();
  mBackground = Add(root, 0, "bigclock.bg.tex", TVec2(365, 27));
  mFixedPiece = Add(root, 2, "bigclock.piece0.tex", TVec2(378, 35));
  mKnob = Add(root, 4, "bigclock.button3.tex", TVec2(567, 443), true);
  bPart1In = GetState("bigclock.gear1", "notfound") == "found";
  bPart2In = GetState("bigclock.gear2", "notfound") == "found";
  SetPlayable();
  for (int k = 0; k < 8; ++k) mGears[k] = Add(root, 1, kGearKeys[k], kGearCorners[k], true);
  mCover = Add(root, 3, "bigclock.cover.tex", TVec2(0, 0));
  mTurnButton[0] = Add(root, 4, "bigclock.button1.tex", TVec2(282, 315));
  mTurnButton[1] = Add(root, 5, "bigclock.button2.tex", TVec2(866, 315));
  for (int b = 0; b < 2; ++b) {
    mTurnGlow[b] = Add(root, 4 + b, b ? "bigclock.button2.tex" : "bigclock.button1.tex", b ? TVec2(866, 315) : TVec2(282, 315));
    mTurnGlow[b]->mSpec.blendMode = 2;
    mTurnGlow[b]->SetVisible(false);
  }
  for (int k = 0; k < kPieces; ++k) {
    sClockPiece& piece = mPieces[k];
    piece.sprite = Add(root, 2, str::Printf("bigclock.piece%d.tex", k + 1), TVec2(607, 486));
    piece.mCell = k;
    piece.mRotation = 0;
    piece.angle = 0;
    piece.turning = false;
    // anchorFrom has to be valid from the start: TryMovePiece sets only anchorTo and slides from
    // whatever anchorFrom holds.
    piece.anchorFrom = piece.anchorTo = piece.sprite->mSpec.centre = GetPiecePosition(k, 0);
  }
  mFreeCell = 4;
  mPieces[1].sprite->SetVisible(bPart1In);
  mPieces[2].sprite->SetVisible(bPart2In);
  if (GetState("bigclock.played", "") == "true") {
    if (!RestoreArrangement()) {
      LS50::Trace("BigClock: the saved pieces do not fill the clock's cells; the pieces start in their first places");
      // RestoreArrangement writes into the pieces while it reads, so a refusal can leave doubled
      // cells or a rotation of -1 behind. Cells, rotations and free cell are therefore all reset.
      for (int k = 0; k < kPieces; ++k) mPieces[k].mCell = k, mPieces[k].mRotation = 0;
      mFreeCell = 4;
    }
    for (sClockPiece& piece : mPieces) {
      // The angle is not stored but derived from the rotation: 3 gives about 4.712, the same value
      // UpdateRotation sets when it wraps down to 3.
      piece.angle = float(piece.mRotation) * kPi / 2;
      piece.anchorFrom = piece.anchorTo = piece.sprite->mSpec.centre = GetPiecePosition(piece.mCell, piece.mRotation);
      PlacePiece(piece);
    }
  } else {
    SetStateSilent("bigclock.played", "true");
  }
  mKnobAngle = 0;
}

bool TBigClock::RestoreArrangement() {
  bool used[kCells] = {};
  // A value outside 1 to 4 becomes 0. If the other four entries fill cells 1 to 4, 0 is the right
  // answer anyway; otherwise the check for doubles below refuses the arrangement.
  auto cellOf = [this](const str& key) {
    const int value = GetIndexState(key, kCells, 0);
    return IsSeatedCell(value) ? value : 0;
  };
  for (int k = 0; k < kPieces; ++k) {
    mPieces[k].mCell = cellOf(str::Printf("bigclock.piece%d_state", k + 1));
    mPieces[k].mRotation = GetIndexState(str::Printf("bigclock.piece%d_rot", k + 1), 4, -1);
  }
  mFreeCell = cellOf("bigclock.freepos_state");
  // Four pieces and the empty place in five different cells, every piece
  // with a quarter-turn count: anything else would strand a piece.
  for (const sClockPiece& piece : mPieces) {
    if (piece.mRotation < 0 || used[piece.mCell]) return false;
    used[piece.mCell] = true;
  }
  return !used[mFreeCell];
}

// During a slide this still stores the place the piece came from, since the cells are swapped only
// at the end. The solved state is written here too, so closing during the 3 s after a win does not
// lose it.
void TBigClock::SaveState() {
  for (int k = 0; k < kPieces; ++k) {
    const int cell = IsSeatedCell(mPieces[k].mCell) ? mPieces[k].mCell : 0;
    SetStateSilent(str::Printf("bigclock.piece%d_state", k + 1), str::Printf("%d", cell));
    SetStateSilent(str::Printf("bigclock.piece%d_rot", k + 1), str::Printf("%d", mPieces[k].mRotation));
  }
  SetStateSilent("bigclock.freepos_state", str::Printf("%d", IsSeatedCell(mFreeCell) ? mFreeCell : 0));
  if (bWon) SetState("bigclock_solved", "true");
}

void TBigClock::Skip() {
  PlayPuzzleSound("big_clock_win");
  SetState("bigclock_solved", "true");
  Close();
}

void TBigClock::SpinGears(float a) {
  for (int k = 0; k < 8; ++k) {
    // Rotate adds to the current angle, so a is a step and not a total. Gears 1, 3 and 5 run
    // against the others.
    mGears[k]->mSpec.matrix.Rotate(k == 1 || k == 3 || k == 5 ? -a : a);
  }
}

bool TBigClock::OnTimer() {
  const float dt = FrameSeconds();
  UpdateRotation(dt);
  UpdateSlide(dt);
  for (int b = 0; b < 2; ++b) {
    if (!bFlash[b]) continue;
    // One clock serves both glows. A flash lasts 0.3 s while the turn it belongs to keeps bBusy
    // set for about 0.79 s, so the next press cannot overlap it.
    mFlashClock += dt;
    if (mFlashClock >= 0.3f) {
      mTurnGlow[b]->SetVisible(false);
      bFlash[b] = false;
      mFlashClock = 0;
    } else {
      mTurnGlow[b]->SetVisible(true);
    }
  }
  if (bWon) {
    mWinClock += dt;
    if (mWinClock > 3) {
      SetState("bigclock_solved", "true");
      Close();
      return false;
    }
    SpinGears(dt);
  }
  return true;
}

// Turns the marked pieces at 2 radians a second, a quarter turn in about 0.79 s. On the first tick
// both direction flags are set and no piece is turning: the two passes cancel out for gears, knob
// and free cell, and what remains is the knob's final position and a first win check.
void TBigClock::UpdateRotation(float dt) {
  if (!bTurningCw && !bTurningCcw) return;
  for (int pass = 0; pass < 2; ++pass) {
    const bool clockwise = pass == 0;
    if (clockwise ? !bTurningCw : !bTurningCcw) continue;
    for (sClockPiece& piece : mPieces) {
      if (!piece.turning) continue;
      piece.angle += clockwise ? 2 * dt : -2 * dt;
      if (clockwise ? piece.angle > piece.target : piece.angle < piece.target) {
        piece.mRotation += clockwise ? 1 : -1;
        piece.angle = piece.target;
        piece.turning = false;
        // Keeps the rotation in 0 to 3 and the angle in step with it. A clockwise turn from 3 ends
        // at about 6.283 with rotation 4, which becomes rotation 0 and angle 0, the same picture.
        if (piece.mRotation > 3) piece.mRotation = 0, piece.angle = 0;
        if (piece.mRotation < 0) piece.mRotation = 3, piece.angle = 4.712389f;
        piece.mCell = TurnCell(piece.mCell, clockwise);
      }
      PlacePiece(piece);
    }
    SpinGears(clockwise ? dt : -dt);
    mKnobAngle += clockwise ? 2 * dt : -2 * dt;
    PlaceKnob(568, 449);
  }
  // The free cell, the busy flag and the win check wait for the last piece, so CheckWin sees a
  // finished turn.
  for (const sClockPiece& piece : mPieces)
    if (piece.turning) return;
  if (bTurningCw) mFreeCell = TurnCell(mFreeCell, true);
  if (bTurningCcw) mFreeCell = TurnCell(mFreeCell, false);
  // Must come before CheckWin, which sets bBusy again on a win to keep input shut.
  bBusy = false;
  CheckWin();
  bTurningCw = bTurningCcw = false;
}

void TBigClock::UpdateSlide(float dt) {
  if (!bSliding) return;
  sClockPiece& piece = mPieces[mMovingPiece];
  // Progress runs from 0 to 1 in half a second. The piece moves by its anchor, not its position:
  // with rotation 0, going from cell 1 to cell 4 shifts the anchor from (0, 220) to (0, 440),
  // which lifts the image by 220.
  mSlideProgress += 2 * dt;
  SpinGears(dt);
  if (mSlideProgress >= 1) {
    piece.anchorFrom = piece.anchorTo;
    bSliding = bBusy = false;
    mSlideProgress = 0;
    // The piece takes the empty cell and its old cell becomes the empty one, before CheckWin reads
    // them.
    std::swap(piece.mCell, mFreeCell);
    piece.sprite->mSpec.color = LS50::TColor(1, 1, 1, 1);
    piece.sprite->mSpec.centre = piece.anchorTo;
    mMovingPiece = -1;
    CheckWin();
    return;
  }
  piece.sprite->mSpec.centre = SmoothStep(piece.anchorFrom, piece.anchorTo, 1, mSlideProgress);
}

TVec2 TBigClock::SmoothStep(const TVec2& from, const TVec2& to, float duration, float time) {
  // At a quarter of the time s is 0.0625 * 2.5, about 0.16, so the piece starts gently and slows
  // down again at the end.
  const float t = std::fmin(1.0f, std::fmax(0.0f, time / duration)), s = t * t * (3 - 2 * t);
  return TVec2(from.x * (1 - s) + to.x * s, from.y * (1 - s) + to.y * s);
}

// A click on the empty cell finds no piece and does nothing. A slide that CanSlide refuses clears
// mMovingPiece again and leaves bBusy alone.
void TBigClock::TryMovePiece(int cell) {
  mMovingPiece = -1;
  for (int k = 0; k < kPieces; ++k)
    if (mPieces[k].mCell == cell) {
      mMovingPiece = k;
      break;
    }
  if (mMovingPiece < 0) return;
  if (!CanSlide(cell, mFreeCell)) {
    mMovingPiece = -1;
    return;
  }
  sClockPiece& piece = mPieces[mMovingPiece];
  bBusy = bSliding = true;
  PlayPuzzleSound("big_clock_rotate");
  piece.sprite->mSpec.color = LS50::TColor(0.8f, 0.8f, 0.8f, 1);
  piece.anchorTo = GetPiecePosition(mFreeCell, piece.mRotation);
}

// On a win bBusy stays set, which blocks further moves while OnTimer counts the 3 s to the close.
void TBigClock::CheckWin() {
  int cells[kPieces], rotations[kPieces];
  for (int k = 0; k < kPieces; ++k) cells[k] = mPieces[k].mCell, rotations[k] = mPieces[k].mRotation;
  if (!IsSolved(cells, rotations)) return;
  bWon = bBusy = true;
  PlayPuzzleSound("big_clock_win");
}

// Returns true when the press was used up by an item in hand, even a wrong one, and false with an
// empty hand.
bool TBigClock::InsertPart() {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  const str item = cursor ? cursor->GetItemInHand() : str();
  // Without a cursor the item is empty too, so past this point cursor is not null.
  if (item.ByteLength() == 0) return false;
  const bool first = item == "item.clock_part1";
  if (!first && item != "item.clock_part2") {
    PostPuzzleMessage("universal.wrong");
    return true;
  }
  cursor->ClearHand();
  if (TGui* gui = TGameElements::Instance()->mGui) gui->RemoveObjectFromInventory(item);
  SetState(first ? "bigclock.gear1" : "bigclock.gear2", "found");
  // The first piece shows before its sound plays, the second after it.
  if (first) mPieces[1].sprite->SetVisible(true);
  PlayPuzzleSound("big_clock_insert");
  if (!first) mPieces[2].sprite->SetVisible(true);
  (first ? bPart1In : bPart2In) = true;
  if (bPart1In && bPart2In) SetPlayable();
  return true;
}

void TBigClock::PressTurn(bool clockwise) {
  if (!bPlayable || bBusy) return;
  const int b = clockwise ? 0 : 1;
  PlayPuzzleSound("big_clock_button");
  bFlash[b] = true;
  bTurningCw = clockwise;
  bTurningCcw = !clockwise;
  for (sClockPiece& piece : mPieces) {
    // A piece above the grid stays where it is while the others turn beneath it.
    if (piece.mCell == 4) continue;
    piece.turning = true;
    piece.target = piece.angle + (clockwise ? kHalfPi : -kHalfPi);
  }
  bBusy = true;
}

void TBigClock::ClickCell(int cell) {
  if (!bPlayable || bBusy || cell < 0) return;
  TryMovePiece(cell);
  if (cell == 4) PlayPuzzleSound("big_clock_rotate");
}

bool TBigClock::OnMouseDown(LS50::TPoint p) {
  // An item in hand goes first, so the press that inserts a part does not also start a move or
  // post a hint.
  if (InsertPart()) return false;
  if (!bPart1In && !bPart2In)
    PostPuzzleMessage("ch1.bg40.puzzle_text");
  else if (!bPart1In || !bPart2In)
    PostPuzzleMessage("ch1.bg40.puzzle_text2");
  if (!bPlayable || bBusy) return false;
  const LS50::TDrawSpec plain(TVec2(0, 0), 1, 1, 0);
  for (int b = 0; b < 2; ++b)
    if (mTurnButton[b]->HitTest(p, plain, 10, -1)) {
      PressTurn(b == 0);
      return true;
    }
  const int cell = CellAt(p);
  if (cell < 0) return false;
  ClickCell(cell);
  return true;
}

bool TBigClock::OnMouseMove(LS50::TPoint p) {
  // Once both parts are in, this handler leaves the cursor alone.
  if (bPart1In && bPart2In) return false;
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  const bool over = p.x > 379 && p.x <= 829 && p.y > 29 && p.y <= 709;
  if (cursor) cursor->SetCursor(over ? "cur_puzzle" : "cur_normal", true, over);
  return over;
}

/*
 * Lets the player move chips between the cells of a board, one click to lift and one to drop.
 * OnMouseDown offers the click to the cells through ClickCell, and ClickOff sends a held chip home
 * if none accepts it. Both only start a flight, which OnTimer advances and EndMove finishes by
 * showing the cells again. An exchange changes and saves the cells at the click, so the flight is
 * only for the eye. Clicks do nothing to the board while bMoving is set.
 */
#include "puzzles/dicegame_puzzle.h"

#include <algorithm>

#include "widgets/overlay_cursor.h"
#include "gui/gui.h"
#include "base/game_elements.h"
#include "media/resource_manager.h"
#include "puzzles/puzzle_kit.h"
#include "render/draw_spec.h"

namespace {

const char kFirstRunKey[] = "dicegame_puzzle.first_run.state";
const char kPlacedKey[] = "dicegame_puzzle.chip_placed.state";
const char kSolvedKey[] = "g.dicegame_puzzle.state";
const char kGemstone[] = "bg1.gemstone";

LS50::str CellKey(int i, int j) { return LS50::str::Printf("dicegame_puzzle.chip_%d_%d", i, j); }

// The kind is part of the texture name: kind 3 asks for dicegame_puzzle.pokerchip3.tex.
LS50::TTexturePtr ChipTexture(int kind) {
  return TResourceManager::Instance()->GetTexture(LS50::str::Printf("dicegame_puzzle.pokerchip%d.tex", kind));
}

void Place(const LS50::TSpritePtr& sprite, const LS50::TVec2& at) { sprite->mSpec.matrix.SetPosition(at); }

}  // namespace

TDiceGame_Puzzle::TDiceGame_Puzzle() = default;
TDiceGame_Puzzle::~TDiceGame_Puzzle() = default;

void TDiceGame_Puzzle::Init() {
  // Named here, not left to the host's frame settings: the frame passes
  // nothing to the display, which would keep the previous puzzle's skip
  // state and help page.
  bFirstRun = GetState(kFirstRunKey, "true") == "true";
  bGemstonePlaced = GetState(kPlacedKey, "not_placed") != "not_placed";
  SetFrameSettings("dicegame", true);
  bMoving = bHolding = bReturning = bExchanging = bTargetHadChip = false;
  mAnimTime = 0;
  mAnimDuration = 0.25f;
  // Filled before the cells are made, as MakeCell copies its centre from here.
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) mCellCentres[i][j] = CellCentre(i, j);
  TResourceManager* resources = TResourceManager::Instance();
  mBlank = resources->GetTexture("dicegame_puzzle.blank.tex");
  mBackground = LS50::TSprite::Create(8, resources->GetTexture("dicegame_puzzle.bg.tex"));
  mBackground->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mBoard = LS50::TSprite::Create(10, resources->GetTexture("dicegame_puzzle.board.tex"));
  Place(mBoard, LS50::TVec2(608, 379));
  mCarried = LS50::TSprite::Create(13, mBlank);
  mDropped = LS50::TSprite::Create(14, mBlank);
  for (const LS50::TSpritePtr& s : {mBackground, mBoard, mCarried, mDropped}) GetRoot()->AddChild(s, false);
  // A missing key counts as a first run. The flag is cleared once the layout is written, so later
  // openings restore the saved cells.
  if (bFirstRun) {
    NewLayout();
    SetState(kFirstRunKey, "false");
  } else {
    Restore();
  }
}

// Puts a fresh empty cell in place, first taking an old sprite off the root so that it does not
// stay behind. The cell has kind 0 but holds the picture of kind 1, which stays hidden until
// SetKind and Show are called.
void TDiceGame_Puzzle::MakeCell(int i, int j) {
  TCell& cell = mCells[i][j];
  if (cell.sprite) GetRoot()->RemoveChild(cell.sprite);
  cell = TCell();
  cell.centre = mCellCentres[i][j];
  cell.chip = ChipTexture(1);
  cell.sprite = LS50::TSprite::Create(12, cell.chip);
  Place(cell.sprite, cell.centre);
  GetRoot()->AddChild(cell.sprite, false);
  Show(i, j, false);
}

// Changes only the data; the sprite keeps its old picture until Show is called.
void TDiceGame_Puzzle::SetKind(int i, int j, int kind) {
  mCells[i][j].kind = kind;
  mCells[i][j].chip = ChipTexture(kind);
}

// Hiding swaps in the blank texture but keeps kind and chip, so a lifted chip can be shown again
// without being looked up.
void TDiceGame_Puzzle::Show(int i, int j, bool shown) {
  TCell& cell = mCells[i][j];
  cell.shown = shown;
  cell.sprite->SetTexture(shown ? cell.chip : mBlank);
}

void TDiceGame_Puzzle::WriteCell(int i, int j) { SetState(CellKey(i, j), LS50::str::Printf("%d", mCells[i][j].kind)); }

void TDiceGame_Puzzle::NewLayout() {
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) MakeCell(i, j);
  // Each entry is column, row and kind: {5, 5, 3} puts kind 3 at x 720.5, y 491.5.
  const int start[3][3] = {{0, 0, 1}, {2, 2, 2}, {5, 5, 3}};
  for (const auto& chip : start) {
    SetKind(chip[0], chip[1], chip[2]);
    Show(chip[0], chip[1], true);
  }
  // Empty cells are written too, as 0, so every cell has a state from the first opening on.
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) WriteCell(i, j);
}

void TDiceGame_Puzzle::Restore() {
  // Any saved number but 0 is a chip of that kind: a kind the board has no
  // picture for lies there unseen rather than costing the player the board.
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) {
      MakeCell(i, j);
      const int kind = GetState(CellKey(i, j), "0").ToInt();
      if (kind == 0) continue;
      SetKind(i, j, kind);
      Show(i, j, true);
    }
}

// Reads the frame clock and drops the result, so the first tick does not count the time before the
// start.
void TDiceGame_Puzzle::Start() { FrameSeconds(); }

bool TDiceGame_Puzzle::OnMouseDown(LS50::TPoint p) {
  // Every other click is the puzzle's, so the display's close, skip and help
  // buttons over it would be out of reach.
  if (PuzzleKit::LeaveToDisplay(p)) return false;
  if (bMoving) return true;
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      if (mCells[i][j].sprite->HitTest(p, mBackground->mSpec, -1, -1) && ClickCell(i, j, p)) return true;
  ClickOff(p);
  return true;
}

// Also reached by clicking the chip's own cell, which ClickCell passes over. The flight runs from
// mTargetPoint, here the click, back to mSourcePoint, the same direction the carried chip takes in
// an exchange.
void TDiceGame_Puzzle::ClickOff(LS50::TPoint p) {
  if (bMoving || !bHolding) return;
  bHolding = false;
  bMoving = bReturning = true;
  mSourcePoint = mCells[mSource[0]][mSource[1]].centre;
  mTargetPoint = LS50::TVec2(float(p.x), float(p.y));
}

bool TDiceGame_Puzzle::ClickCell(int i, int j, LS50::TPoint p) {
  if (bMoving) return true;
  const LS50::TVec2 at(float(p.x), float(p.y));
  TCell& cell = mCells[i][j];
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  // Needs an empty cell and an empty pointer. The item leaves both the hand and the inventory, and
  // the saved flag keeps this from happening twice.
  if (!bGemstonePlaced && !cell.shown && !bHolding && cursor && cursor->GetItemInHand() == kGemstone) {
    cursor->ClearHand();
    if (TGui* gui = TGameElements::Instance()->mGui) gui->RemoveObjectFromInventory(kGemstone);
    SetFrameSettings("dicegame", true);
    SetState(kPlacedKey, "placed");
    bGemstonePlaced = true;
    SetKind(i, j, 3);
    Show(i, j, true);
    WriteCell(i, j);
    return true;
  }
  // Lifting hides the chip but leaves its kind and saved state alone, so closing the puzzle with a
  // chip in hand loses nothing.
  if (!bHolding) {
    if (!cell.shown) return false;
    bHolding = true;
    Show(i, j, false);
    mSource[0] = i;
    mSource[1] = j;
    mCarried->SetTexture(cell.chip);
    Place(mCarried, cell.centre);
    return true;
  }
  if (i == mSource[0] && j == mSource[1]) return false;
  bMoving = bExchanging = true;
  bHolding = false;
  mTarget[0] = i;
  mTarget[1] = j;
  // Noted before both cells are hidden below; OnTimer and EndMove need it to know whether a chip
  // flies back to the source.
  bTargetHadChip = cell.shown;
  // From here mCarried shows the target's chip on its way to the source, or nothing, while
  // mDropped takes over the held chip from the click point.
  mCarried->SetTexture(cell.shown ? cell.chip : mBlank);
  Place(mCarried, cell.centre);
  mTargetPoint = cell.centre;
  mSourcePoint = mCells[mSource[0]][mSource[1]].centre;
  mClickPoint = at;
  TCell& source = mCells[mSource[0]][mSource[1]];
  // Must be set before the swap, which puts the other chip's picture in the source.
  mDropped->SetTexture(source.chip);
  Place(mDropped, at);
  std::swap(source.chip, cell.chip);
  std::swap(source.kind, cell.kind);
  Show(mSource[0], mSource[1], false);
  Show(i, j, false);
  // Saved before the flight ends. Moving kind 2 from (2, 2) to an empty (3, 2) writes 0 under
  // chip_2_2 and 2 under chip_3_2.
  WriteCell(mSource[0], mSource[1]);
  WriteCell(i, j);
  return true;
}

bool TDiceGame_Puzzle::OnMouseMove(LS50::TPoint p) {
  if (bHolding) Place(mCarried, LS50::TVec2(float(p.x), float(p.y)));
  // Over the display's controls the move is theirs too (the skip button's
  // glow and hover text).
  return !PuzzleKit::LeaveToDisplay(p);
}

// Blends from a to b, slow at both ends. At half the time u is 0.5 and d is 0.3125 - 0.125 =
// 0.1875, so most of the way is covered later. The clamp makes a late tick land exactly on b;
// duration must not be 0.
LS50::TVec2 TDiceGame_Puzzle::Eased(const LS50::TVec2& a, const LS50::TVec2& b, float t, float duration) {
  const float u = std::min(1.0f, std::max(0.0f, t / duration));
  const float d = 5 * u * u * u * u - 4 * u * u * u * u * u;
  return LS50::TVec2(a.x * (1 - d) + b.x * d, a.y * (1 - d) + b.y * d);
}

// Shows the cells according to the flags, so these are cleared only afterwards. After a move to an
// empty cell the source stays hidden. The two flying sprites go blank until the next move.
void TDiceGame_Puzzle::EndMove() {
  mAnimTime = 0;
  if (bReturning) Show(mSource[0], mSource[1], true);
  if (bExchanging) {
    Show(mTarget[0], mTarget[1], true);
    if (bTargetHadChip) Show(mSource[0], mSource[1], true);
  }
  bMoving = bExchanging = bReturning = false;
  for (const LS50::TSpritePtr& s : {mCarried, mDropped}) {
    s->SetTexture(mBlank);
    Place(s, LS50::TVec2(0, 0));
  }
}

bool TDiceGame_Puzzle::OnTimer() {
  const float dt = FrameSeconds();
  if (bMoving && bExchanging) {
    mAnimTime += dt;
    Place(mDropped, Eased(mClickPoint, mTargetPoint, mAnimTime, mAnimDuration));
    if (bTargetHadChip) Place(mCarried, Eased(mTargetPoint, mSourcePoint, mAnimTime, mAnimDuration));
    // The tick that reaches the duration ends the flight: with ticks of 0.1 s and a duration of
    // 0.25 s, that is the third.
    if (mAnimTime >= mAnimDuration) EndMove();
  } else if (bMoving && bReturning) {
    mAnimTime += dt;
    Place(mCarried, Eased(mTargetPoint, mSourcePoint, mAnimTime, mAnimDuration));
    if (mAnimTime >= mAnimDuration) EndMove();
  }
  return true;
}

// Leaves the chips and their saved cells as they are.
void TDiceGame_Puzzle::Skip() {
  SetState(kSolvedKey, "solved");
  Close();
}

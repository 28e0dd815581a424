/*
 * Runs a three-by-three number puzzle in which number tiles are carried from a shelf into cells
 * until every row and column adds up to its own target. Init builds the sprites and restores the
 * saved grid; clicks then move tiles through PickPiece, PutPiece and ReturnPiece, which keep
 * mPieces[].mCell and mCells[].mPiece pointing at each other. After a change UpdateLines adds the
 * lines up again and raises bSolved, and OnTimer fades the glows and closes the puzzle a second
 * after the win. Tiles 3 and 5 join once their items are used.
 */
#include "puzzles/magic_square.h"

#include <algorithm>
#include <cmath>

#include "base/script_messages.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "base/settings.h"
#include "puzzles/puzzle_kit.h"
#include "render/draw_spec.h"

namespace {

const char kPincersKey[] = "magic_square.pincers.picked";
const char kSolvedKey[] = "magic_square.solved";
const char kItem3[] = "item.pzzl_3";
const char kItem5[] = "item.pzzl_5";
// Tile indices are one less than the printed number, so 6 is tile 7. kCentre is a cell index and
// only happens to equal kTile5.
const int kFixedTile = 6, kCentre = 4, kTile3 = 2, kTile5 = 4;
const float kShelf[TMagicSquare::kTiles][2] = {{853, 196}, {853, 249}, {853, 301}, {853, 353}, {853, 406},
                                                {853, 457}, {602, 416}, {853, 508}, {853, 560}};
const float kCellPos[TMagicSquare::kTiles][2] = {{544, 340}, {625, 340}, {701, 340}, {544, 416}, {625, 416},
                                                  {701, 416}, {544, 494}, {625, 494}, {701, 494}};
struct TLine {
  int cells[3];
  int sum;
  float glow[2];
};
// The rows add up to 14 + 13 + 18 = 45, the sum of 1 to 9, so all lines can match only with all
// nine tiles placed. With 7 fixed in the centre, 1 5 8 / 2 7 4 / 6 9 3 is one solution.
const TLine kLinesTable[TMagicSquare::kLines] = {{{0, 3, 6}, 9, {531, 242}},  {{3, 4, 5}, 13, {758, 397}},
                                                 {{0, 1, 2}, 14, {758, 322}}, {{2, 5, 8}, 15, {679, 241}},
                                                 {{6, 7, 8}, 18, {758, 476}}, {{1, 4, 7}, 21, {604, 242}}};
const LS50::TVec2 kTileCentre(23, 23);

LS50::str CellKey(int cell) { return LS50::str::Printf("magic_square.cell_%d.number", cell); }

// The user number comes from the global prefs first, then that user's mode is read. Without
// settings or prefs the result is -1, which keeps the shine in Init hidden.
int CurrentGameMode() {
  TSettings* settings = TSettings::Instance();
  LS50::TPrefsDB* prefs = settings ? settings->GetPrefs() : nullptr;
  if (!prefs) return -1;
  return prefs->GetInt("gamemode", -1, prefs->GetInt("curuser", 0, LS50::TPrefsDB::kGlobal));
}

void Place(const LS50::TSpritePtr& sprite, const LS50::TVec2& at) { sprite->mSpec.matrix.SetPosition(at); }

}  // namespace

TMagicSquare::TMagicSquare() = default;
TMagicSquare::~TMagicSquare() = default;

LS50::TVec2 TMagicSquare::CellCentre(int cell) { return LS50::TVec2(kCellPos[cell][0], kCellPos[cell][1]); }

void TMagicSquare::Init() {
  mBackground = PuzzleKit::AddSprite(GetRoot(), 0, "magic_square.bg.tex", LS50::TVec2(0, 0));
  mPincers = PuzzleKit::AddSprite(mBackground, 0, "magic_square.pincers.tex", LS50::TVec2(447, 534));
  bPincersPicked = PuzzleKit::GetState(*this, kPincersKey, "") == "true";
  mPincers->SetVisible(!bPincersPicked);
  mPincersShine = TFxSprite::Create(1, "images/particles/pincers_shine.lua", nullptr);
  Place(mPincersShine, LS50::TVec2(627, 557));
  mPincersShine->SetVisible(!bPincersPicked && CurrentGameMode() == 0);
  mBackground->AddChild(mPincersShine, false);
  mShineTimer = 10;
  mCover = PuzzleKit::AddSprite(mBackground, 1, "magic_square.cover.tex", LS50::TVec2(368, 317));
  // In mPiece, mCell and mHeld alike, -1 stands for none.
  for (int j = 0; j < kTiles; ++j) mCells[j] = sMagicCell{-1, CellCentre(j)};
  for (int i = 0; i < kTiles; ++i) {
    sMagicPiece& piece = mPieces[i];
    piece.mNumber = i + 1;
    piece.mIndex = i;
    piece.mHome = LS50::TVec2(kShelf[i][0], kShelf[i][1]);
    piece.bMovable = i != kFixedTile;
    piece.mCell = -1;
    piece.mSprite = PuzzleKit::AddSprite(mBackground, 0, LS50::str::Printf("magic_square.number_%d.tex", i + 1),
                                         piece.mHome, kTileCentre);
  }
  // These flags must be read before RestoreCells, which refuses a saved tile 3 or 5 that has not
  // been found.
  bNumber3 = PuzzleKit::IsTrue(*this, "magic_square.number3.picked", false);
  bNumber5 = PuzzleKit::IsTrue(*this, "magic_square.number5.picked", false);
  SetTileShown(kTile3, bNumber3);
  SetTileShown(kTile5, bNumber5);
  PuzzleKit::SetHelpAndSkip(*this, bNumber3 && bNumber5 ? "magic_square" : "", bNumber3 && bNumber5);
  RestoreCells();
  for (int l = 0; l < kLines; ++l)
    mGlows[l] = PuzzleKit::AddSprite(mBackground, 0, LS50::str::Printf("magic_square.glow_%d.tex", l),
                                     LS50::TVec2(kLinesTable[l].glow[0], kLinesTable[l].glow[1]));
  UpdateLines();
  // The glows start at their final strength, so lines already right in a restored grid do not fade
  // in.
  for (int l = 0; l < kLines; ++l) mGlows[l]->mSpec.alpha = bLineOk[l] ? 1.0f : 0.0f;
  mHeld = -1;
  bSolved = false;
  mWinTimer = 0;
  // The clock starts at the first tick, not in Init: reading a window's clock
  // there makes its timer task, which would run the puzzle through the zoom-in.
}

// Shown and movable change together, so a hidden tile can never be picked by a click.
void TMagicSquare::SetTileShown(int tile, bool shown) {
  mPieces[tile].bMovable = shown;
  mPieces[tile].mSprite->SetVisible(shown);
}

void TMagicSquare::RestoreCells() {
  // Every saved cell holds a tile that is on the board, each at most once,
  // and tile 7 only in the centre; else the grid starts empty as at first.
  int tiles[kTiles];
  bool used[kTiles] = {};
  bool valid = true;
  for (int j = 0; j < kTiles && valid; ++j) {
    // The centre ignores the save and always gets tile 7. The other cells hold a tile index, not
    // the printed number, with -1 for an empty cell.
    tiles[j] = j == kCentre ? kFixedTile : PuzzleKit::GetInt(*this, CellKey(j), -1);
    if (tiles[j] == -1) continue;
    valid = tiles[j] >= 0 && tiles[j] < kTiles && !used[tiles[j]] && (tiles[j] != kFixedTile || j == kCentre) &&
            (tiles[j] != kTile3 || bNumber3) && (tiles[j] != kTile5 || bNumber5);
    if (valid) used[tiles[j]] = true;
  }
  if (!valid) LS50::Trace("magic_square: the saved cells are not a layout of the tiles; the grid starts empty");
  // After a failed check the rest of tiles is unset, so it is read only when valid is true.
  for (int j = 0; j < kTiles; ++j) {
    const int tile = valid ? tiles[j] : (j == kCentre ? kFixedTile : -1);
    if (tile < 0) continue;
    mCells[j].mPiece = tile;
    mPieces[tile].mCell = j;
    Place(mPieces[tile].mSprite, mCells[j].mPos);
  }
}

void TMagicSquare::UpdateLines() {
  bool all = true;
  for (int l = 0; l < kLines; ++l) {
    int sum = 0;
    // An empty cell counts as 0, so a line can glow with gaps: tile 9 alone in the left column
    // already makes its 9.
    for (int cell : kLinesTable[l].cells) sum += mCells[cell].mPiece >= 0 ? mPieces[mCells[cell].mPiece].mNumber : 0;
    bLineOk[l] = sum == kLinesTable[l].sum;
    all = all && bLineOk[l];
  }
  if (all) bSolved = true;
}

void TMagicSquare::PutPiece(int tile, int cell) {
  mCells[cell].mPiece = tile;
  mPieces[tile].mCell = cell;
  mPieces[tile].mSprite->SetLayer(0, false);
  Place(mPieces[tile].mSprite, mCells[cell].mPos);
  mHeld = -1;
  mHeldSprite.reset();
  PlayPuzzleSound("magic_square.put");
}

// The hand must be empty before this call, since mHeld is simply overwritten. A tile taken from
// the grid frees its cell here, and the caller then runs UpdateLines.
void TMagicSquare::PickPiece(int tile) {
  mHeldSprite = mPieces[tile].mSprite;
  mHeldSprite->SetLayer(2, false);
  mHeld = tile;
  if (mPieces[tile].mCell >= 0) {
    mCells[mPieces[tile].mCell].mPiece = -1;
    mPieces[tile].mCell = -1;
  }
  Place(mHeldSprite, LS50::TVec2(float(mLastPoint.x), float(mLastPoint.y)));
  PlayPuzzleSound("magic_square.pick");
}

// No cell needs clearing, because PickPiece already released it. With nothing held this does
// nothing, so callers need not check.
void TMagicSquare::ReturnPiece() {
  if (mHeld < 0) return;
  mPieces[mHeld].mSprite->SetLayer(0, false);
  Place(mPieces[mHeld].mSprite, mPieces[mHeld].mHome);
  mHeldSprite.reset();
  mHeld = -1;
  PlayPuzzleSound("magic_square.put");
}

bool TMagicSquare::UseItem() {
  const PuzzleKit::TItemUse use = PuzzleKit::UseHeldItem({kItem3, kItem5});
  // A wrong item uses up the click; an empty hand returns false, so OnMouseDown shows its hint and
  // still lets tiles be moved.
  if (use.held != PuzzleKit::EHeld::kTaken) return use.held == PuzzleKit::EHeld::kWrongItem;
  if (use.index == 0) {
    PuzzleKit::SetState(*this, "magic_square.number3.picked", "true");
    bNumber3 = true;
    SetTileShown(kTile3, true);
  } else {
    PuzzleKit::SetState(*this, "magic_square.number5.picked", "true");
    bNumber5 = true;
    SetTileShown(kTile5, true);
  }
  if (bNumber3 && bNumber5) PuzzleKit::SetHelpAndSkip(*this, "magic_square", true);
  return true;
}

bool TMagicSquare::OnMouseDown(LS50::TPoint p) {
  if (PuzzleKit::LeaveToDisplay(p)) return false;
  if (bSolved) return false;
  const int heldBefore = mHeld;
  if (!bNumber3 || !bNumber5) {
    if (UseItem()) return true;
    PostOverlayMessage(bNumber3 || bNumber5 ? "ch1.bg27.message_no_piece" : "ch1.bg27.message_no_pieces", 6.0);
  }
  for (int j = 0; j < kTiles; ++j) {
    const float dx = float(p.x) - mCells[j].mPos.x, dy = float(p.y) - mCells[j].mPos.y;
    // The click radius is 25 (625 = 25 * 25). Neighbouring cells are at least 76 apart, so at most
    // one cell matches.
    if (dx * dx + dy * dy > 625) continue;
    const int standing = mCells[j].mPiece;
    if (standing < 0) {
      if (mHeld < 0) continue;
      PutPiece(mHeld, j);
      UpdateLines();
      return true;
    }
    if (!mPieces[standing].bMovable) continue;
    // Mends a swap that emptied the cell: the tile that stood here leaves it
    // before the held one takes it, so the cell keeps the new tile.
    mCells[j].mPiece = -1;
    mPieces[standing].mCell = -1;
    // PutPiece has to run first: it clears mHeld, which PickPiece then sets to the tile that was
    // standing here.
    if (mHeld >= 0) PutPiece(mHeld, j);
    PickPiece(standing);
    UpdateLines();
    return true;
  }
  for (int i = 0; i < kTiles; ++i) {
    // The held tile follows the pointer and would otherwise catch the click itself. This loop also
    // finds grid tiles clicked outside the cell radius; there the held tile goes back to the shelf
    // instead of being swapped in.
    if (i == heldBefore || !mPieces[i].bMovable) continue;
    if (mPieces[i].mSprite->HitTest(p, GetRoot()->mSpec, 200, -1)) {
      TakeTile(i);
      return true;
    }
  }
  // A click on the free part of the shelf column puts the held tile back in its own place,
  // wherever in the strip it lands.
  if (mHeld >= 0 && p.x > 819 && p.x <= 879 && p.y > 164 && p.y < 590) {
    ReturnPiece();
    return true;
  }
  if (!bPincersPicked && mPincers->HitTest(p, GetRoot()->mSpec, 200, -1)) TakePincers();
  return false;
}

bool TMagicSquare::TakeTile(int tile) {
  if (bSolved || tile == mHeld || !mPieces[tile].bMovable) return false;
  ReturnPiece();
  PickPiece(tile);
  UpdateLines();
  return true;
}

void TMagicSquare::TakePincers() {
  if (bPincersPicked) return;
  mPincers->SetVisible(false);
  mPincersShine->SetVisible(false);
  bPincersPicked = true;
  PuzzleKit::SetState(*this, kPincersKey, "true");
}

bool TMagicSquare::OnMouseMove(LS50::TPoint p) {
  if (!bPincersPicked && mPincers->HitTest(p, GetRoot()->mSpec, 200, -1))
    return PuzzleKit::SetCursor(PuzzleKit::ECursor::kTake);
  PuzzleKit::SetCursor(PuzzleKit::ECursor::kNormal);
  if (bSolved) return false;
  if (mHeld >= 0) Place(mHeldSprite, LS50::TVec2(float(p.x), float(p.y)));
  mLastPoint = p;
  return false;
}

bool TMagicSquare::OnExtendedMouseEvent(LS50::TPoint, int code) {
  if (code == 1) ReturnPiece();
  return false;
}

bool TMagicSquare::OnTimer() {
  const double dt = FrameSeconds();
  if (bSolved) {
    // Time is summed in whole milliseconds: at 60 frames a second each tick adds 17, so the limit
    // is passed on tick 59 with 1003.
    mWinTimer += unsigned(std::lround(dt * 1000));
    if (mWinTimer > 1000) {
      PuzzleKit::SetState(*this, kSolvedKey, "true");
      if (PuzzleKit::GetState(*this, kPincersKey, "false") != "true") PuzzleKit::SetState(*this, kPincersKey, "true");
      Close();
      return false;
    }
  }
  for (int l = 0; l < kLines; ++l) {
    float& alpha = mGlows[l]->mSpec.alpha;
    // At 4 per second a full fade takes a quarter of a second; the clamps keep alpha within 0 and
    // 1.
    alpha = bLineOk[l] ? std::min(1.0f, alpha + float(4 * dt)) : std::max(0.0f, alpha - float(4 * dt));
  }
  mShineTimer -= float(dt);
  if (mShineTimer <= 0) {
    // The particle state runs no Lua text (a string run as code is unsafe input); the same global is set directly.
    mPincersShine->SetVariable("gActive", "true");
    LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
    // Without a platform the factor is 0.5, making the next wait 12.5 seconds.
    mShineTimer = 10 + 5 * (platform ? platform->RandFloat() : 0.5f);
  }
  return true;
}

void TMagicSquare::SaveState() {
  // A tile still in the hand belongs to no cell, so it is not saved and is back on the shelf after
  // reopening.
  for (int j = 0; j < kTiles; ++j) PuzzleKit::SetIntSilent(*this, CellKey(j), mCells[j].mPiece);
}

// The tiles are left as they stand; only the solved and pincers states are written, so the pincers
// count as taken here too.
void TMagicSquare::Skip() {
  if (PuzzleKit::GetState(*this, kPincersKey, "false") != "true") PuzzleKit::SetState(*this, kPincersKey, "true");
  PuzzleKit::SetState(*this, kSolvedKey, "true");
  Close();
}

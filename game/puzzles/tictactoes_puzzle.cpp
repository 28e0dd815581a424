/*
 * Runs a match of crosses against the computer: Init builds the sprites and restores the saved
 * board, a click puts down a cross, and OnTimer drives what follows. The turn passes through flags
 * rather than calls: ClickCell clears bPlayerTurn, and the timer then lets the opponent choose,
 * fades the nought in and hands the turn back. CheckLines raises bPlayerWon or bComputerWon, on
 * which the timer fades the board and counts the game. mTimer is shared by the thinking, the fade
 * and the end of a game, so it must be zero when one of them begins.
 */
#include "puzzles/tictactoes_puzzle.h"

#include <algorithm>
#include <cstdlib>

#include "core/services/platform.h"
#include "media/resource_manager.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_kit.h"
#include "puzzles/puzzle_touch.h"
#include "render/draw_spec.h"
#include "render/texture.h"
#include "widgets/overlay_cursor.h"

using namespace PuzzleKit;

namespace {

const char kFirstRun[] = "tictactoes_puzzle.first_run.state";
const char kReady[] = "tictactoes_puzzle.ready.state";
const char kSolved[] = "g.tictactoes_puzzle.state";

// Where RAND_MAX is 2^31 - 1 the result runs from base to base + span, so RandomWait(1, 4) gives 1
// to 5 seconds. A smaller RAND_MAX lowers the upper end.
float RandomWait(float base, float span) { return base + span * float(std::rand()) * (1.0f / 2147483648.0f); }

// The four numbers are edges, not a width and a height, so a growing line or tally mark moves just
// its right or bottom one. Init sets kUseSourceRect on the sprites that pass through here.
void SetSource(const LS50::TSpritePtr& sprite, const LS50::TRect& r) {
  sprite->mSpec.sourceRect[0] = r.left;
  sprite->mSpec.sourceRect[1] = r.top;
  sprite->mSpec.sourceRect[2] = r.right;
  sprite->mSpec.sourceRect[3] = r.bottom;
}

// A sprite without a texture gives an empty rectangle, so a line whose picture is absent has
// nothing to reveal and no null is dereferenced.
LS50::TRect TextureRect(const LS50::TSpritePtr& sprite) {
  const LS50::TTexturePtr& texture = sprite->GetTexture();
  return texture ? LS50::TRect(0, 0, int(texture->GetWidth()), int(texture->GetHeight())) : LS50::TRect(0, 0, 0, 0);
}

}  // namespace

TTicTacToes_Puzzle::TTicTacToes_Puzzle() {
  mHandprint1Wait = RandomWait(0, 5);
  mHandprint2Wait = RandomWait(0, 5);
}

TTicTacToes_Puzzle::~TTicTacToes_Puzzle() = default;

// A cell is taken as 56 by 62 pixels, so its centre lies 28 and 31 from its corner: column 1, row
// 2 gives (590, 421). The origin and the step of 100 must agree with mCellPos in Init, or the
// described parts drift from the drawn cells.
LS50::TPoint TTicTacToes_Puzzle::CellCentre(int column, int row) {
  return LS50::TPoint(462 + 100 * column + 28, 190 + 100 * row + 31);
}

void TTicTacToes_Puzzle::DescribeParts(std::vector<TPart>* parts) const {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      if (mCells[c][r].bFree) continue;
      const LS50::TPoint centre = CellCentre(c, r);
      parts->push_back({mCells[c][r].bOwnerX ? "tictactoe.cross" : "tictactoe.nought",
                        LS50::TRect(centre.x - 28, centre.y - 31, centre.x + 28, centre.y + 31)});
    }
  // The part covers the whole grid, from the corner of the first cell to the far corner of the
  // last: (462, 190) to (718, 452).
  if (CanPlay()) {
    const LS50::TPoint first = CellCentre(0, 0), last = CellCentre(2, 2);
    parts->push_back({"tictactoe.turn", LS50::TRect(first.x - 28, first.y - 31, last.x + 28, last.y + 31)});
  }
}

float TTicTacToes_Puzzle::GetBlindX() const { return PositionOf(mBlind).x; }

void TTicTacToes_Puzzle::Init() {
  bSkipping = false;
  // The member stays true until StepIntro has finished and holds off both the clicks and the
  // opponent, while the saved state is already cleared further down in Init.
  bFirstRun = GetState(kFirstRun, "true") == "true";
  SetFrameSettings("tictactoes", true);
  const LS50::TSpritePtr& root = GetRoot();
  mBackground = AddSprite(root, 0, "tictactoes_puzzle.bg.tex", {0, 0});
  mBlind = AddSprite(root, 10, "tictactoes_puzzle.blind.tex", {0, 0});
  mDecor1 = AddSprite(root, 5, "tictactoes_puzzle.cleire.tex", {186, 45});
  mDecor2 = AddSprite(root, 4, "tictactoes_puzzle.sam.tex", {673, 394});
  mHandprint1 = AddSprite(root, 7, "tictactoes_puzzle.handprint1.tex", {786, 253});
  mHandprint1->mSpec.alpha = mHandprint1Alpha;
  mHandprint2 = AddSprite(root, 6, "tictactoes_puzzle.handprint2.tex", {294, 395});
  mHandprint2->mSpec.alpha = mHandprint2Alpha;
  mKey = AddSprite(root, 9, "tictactoes_puzzle.key.tex", {46, 400});
  mBoardPicture = AddSprite(root, 1, "tictactoes_puzzle.main.tex", {293, 68});
  if (bFirstRun) mBoardPicture->mSpec.alpha = 0;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) mCellPos[c][r] = LS50::TVec2(462.0f + 100 * c, 190.0f + 100 * r);
  const float pointXY[6][2] = {{550, 80}, {582, 80}, {613, 80}, {674, 544}, {706, 544}, {737, 544}};
  for (int i = 0; i < 6; ++i) mPointPos[i] = LS50::TVec2(pointXY[i][0], pointXY[i][1]);
  const float lineXY[4][2] = {{439, 360}, {444, 269}, {634, 175}, {537, 178}};
  for (int i = 0; i < 4; ++i) mLinePos[i] = LS50::TVec3(lineXY[i][0], lineXY[i][1], 1);
  mPointTime = 0;
  for (int i = 0; i < 6; ++i) {
    mPoints[i] = AddSprite(root, 8, "tictactoes_puzzle.point1.tex", mPointPos[i]);
    mPoints[i]->mSpec.flags |= LS50::TDrawSpec::kUseSourceRect;
    SetSource(mPoints[i], LS50::TRect(0, 0, 14, kPointHeight));
    mPoints[i]->SetVisible(false);
    bPointGrowing[i] = false;
  }
  for (int i = 0; i < 4; ++i) {
    mLines[i] = AddSprite(root, 2, LS50::str::Printf("tictactoes_puzzle.line%d.tex", i + 1), {mLinePos[i].x, mLinePos[i].y});
    mLines[i]->mSpec.flags |= LS50::TDrawSpec::kUseSourceRect;
    mLineFull[i] = TextureRect(mLines[i]);
    mLineRect[i] = i < 2 ? LS50::TRect(0, 0, 0, mLineFull[i].bottom) : LS50::TRect(0, 0, mLineFull[i].right, 0);
    SetSource(mLines[i], bFirstRun ? mLineRect[i] : mLineFull[i]);
    mLines[i]->SetVisible(!bFirstRun);
  }
  // Has to come before RestoreBoard, because PlaceMark takes the pictures of the saved marks from
  // the members filled here.
  RefreshTextures();
  if (bFirstRun) {
    // Written as the intro starts, not as it ends: a player who leaves halfway finds the finished
    // grid at the next opening.
    SetState(kFirstRun, "false");
    PlayPuzzleSound("ticsound");
    NewBoard();
  } else {
    RestoreBoard();
  }
  // Read after the board is restored, since the won match overrides the tallies and the turn that
  // RestoreBoard has just set.
  bReady = GetState(kReady, "false") == "true";
  if (bReady) {
    // Mends a won match counting a fourth win at a later opening (and
    // writing "wins" = 4): its three tallies stand and no game end counts again.
    mWins = 3;
    ShowTally(0, 3);
    bPlayerTurn = false;
    bComputerMoved = true;
    MoveTo(mBlind, -120, 0);
    mTimer = 0;
  }
}

void TTicTacToes_Puzzle::RefreshTextures() {
  TResourceManager* resources = TResourceManager::Instance();
  mBlankTexture = resources->GetTexture("tictactoes_puzzle.blank.tex");
  mCrossTexture = resources->GetTexture("tictactoes_puzzle.x.tex");
  mNoughtTexture = resources->GetTexture("tictactoes_puzzle.null.tex");
  mCrossAnim = resources->GetAnimation("tictactoes_puzzle.dr_x.xml");
  mNoughtAnim = resources->GetAnimation("tictactoes_puzzle.dr_o.xml");
}

// The mark sprite is placed at the cell's centre, with the same 28 and 31 as CellCentre, and stays
// hidden until PlaceMark shows it. bInstant is left to the caller, which sets it before a mark is
// placed.
void TTicTacToes_Puzzle::CreateCell(TTicTacToeCell& cell, const LS50::TVec2& position) {
  cell.mSprite = AddSprite(GetRoot(), 12, "tictactoes_puzzle.blank.tex", position);
  cell.mMarkSprite = AddAnimated(GetRoot(), 13, "", position + LS50::TVec2(28, 31), false);
  cell.bOwnerX = true;
  cell.bFree = true;
}

// The saved value is "0" for a free cell, "1" for a cross and "2" for a nought. RestoreBoard reads
// the same key, so its format must stay the same in both places.
void TTicTacToes_Puzzle::SetCategory(int column, int row, const char* value) {
  SetState(LS50::str::Printf("tictactoes_puzzle.%d_%d_category", column, row), value);
}

void TTicTacToes_Puzzle::NewBoard() {
  bPlayerTurn = true;
  bComputerMoved = false;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      SetCategory(c, r, "0");
      CreateCell(mCells[c][r], mCellPos[c][r]);
      mCells[c][r].bInstant = false;
    }
  ShowTally(0, 0);
  ShowTally(3, 0);
}

void TTicTacToes_Puzzle::RestoreBoard() {
  for (const auto& line : mLines) line->SetVisible(true);
  bPlayerTurn = true;
  bComputerMoved = false;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      CreateCell(mCells[c][r], mCellPos[c][r]);
      // While this is set PlaceMark puts up the still picture, so saved marks appear at once
      // instead of being drawn again. It is cleared at the end, so that new marks are animated.
      mCells[c][r].bInstant = true;
      const int category = GetState(LS50::str::Printf("tictactoes_puzzle.%d_%d_category", c, r), "").ToInt();
      if (category == 1) PlaceCross(c, r);
      if (category == 2) PlaceNought(c, r);
    }
  // Mends damaged counts outside a match's range: the match starts again from nothing.
  mWins = GetState("tictactoes_puzzle.wins", "").ToInt();
  mLosses = GetState("tictactoes_puzzle.loses", "").ToInt();
  if (mWins < 0 || mWins > 2 || mLosses < 0 || mLosses > 2) mWins = mLosses = 0;
  // Mends a damaged turn count the opponent's tables are not made for (a game has at most five crosses).
  mTurns = std::min(std::max(GetState("tictactoes_puzzle.turns", "").ToInt(), 0), 5);
  ShowTally(0, mWins);
  ShowTally(3, mLosses);
  for (auto& column : mCells)
    for (TTicTacToeCell& cell : column) cell.bInstant = false;
}

// Marks 0 to 2 are the wins and 3 to 5 the losses, so first is 0 or 3. With a count of 2 the first
// two of the group show and the third is hidden; a count above 3 hides the whole group.
void TTicTacToes_Puzzle::ShowTally(int first, int count) {
  for (int i = 0; i < 3; ++i) mPoints[first + i]->SetVisible(count <= 3 && i < count);
}

void TTicTacToes_Puzzle::PlaceCross(int column, int row) { PlaceMark(column, row, true); }
void TTicTacToes_Puzzle::PlaceNought(int column, int row) { PlaceMark(column, row, false); }

// Runs on each tick of the won game's fade, before OnPlayerWon raises mWins, hence the + 1: with
// one win counted, two marks show and mark 1 grows. The range check keeps the index inside the
// wins' three marks once the match is won.
void TTicTacToes_Puzzle::ShowWinPoints() {
  if (mWins < 0 || mWins >= 3) return;
  ShowTally(0, mWins + 1);
  bPointGrowing[mWins] = true;
}

void TTicTacToes_Puzzle::ShowLossPoints() {
  if (mLosses < 0 || mLosses >= 3) return;
  ShowTally(3, mLosses + 1);
  bPointGrowing[3 + mLosses] = true;
}

// A taken cell keeps its owner and its picture; outside a restore its animation merely plays
// again. The still picture goes on mSprite and the animated one on mMarkSprite, so a cell's mark
// may be on either of them and ClearCell has to deal with both.
void TTicTacToes_Puzzle::PlaceMark(int column, int row, bool cross) {
  TTicTacToeCell& cell = mCells[column][row];
  if (cell.bFree) {
    if (cell.bInstant)
      cell.mSprite->SetTexture(cross ? mCrossTexture : mNoughtTexture);
    else
      cell.mMarkSprite->SetTexture(cross ? mCrossAnim : mNoughtAnim);
    cell.bFree = false;
    cell.bOwnerX = cross;
  }
  if (!cell.bInstant) {
    cell.mMarkSprite->SetVisible(true);
    cell.mMarkSprite->PlayAnimation("main");
  }
}

// bOwnerX keeps the last owner, so it means something only while bFree is false.
void TTicTacToes_Puzzle::ClearCell(TTicTacToeCell& cell) {
  cell.mSprite->SetTexture(mBlankTexture);
  cell.mMarkSprite->SetVisible(false);
  cell.bFree = true;
}

// The preview is a cross at a quarter of full alpha on the cell's own sprite. It must not be
// called for a taken cell: a mark restored from the saved state is on that same sprite and would
// be replaced.
void TTicTacToes_Puzzle::SetCellPreview(TTicTacToeCell& cell, bool on) {
  cell.mSprite->mSpec.alpha = on ? 0.25f : 1.0f;
  cell.mSprite->SetTexture(on ? mCrossTexture : mBlankTexture);
}

// Clears the game but not the match: the win flags and the tallies are left to OnPlayerWon and
// OnComputerWon, which save the counts before calling this. The cleared cells and turn count are
// saved at once, so leaving now reopens on an empty board.
void TTicTacToes_Puzzle::ResetBoard() {
  bPlayerTurn = true;
  bComputerMoved = false;
  bBoardFull = false;
  mTurns = 0;
  mTimer = 0;
  SetState("tictactoes_puzzle.turns", "0");
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      SetCategory(c, r, "0");
      ClearCell(mCells[c][r]);
    }
}

// Recomputes both win flags from the board. ClickCell calls it right after a cross, the timer only
// when a nought's fade has ended, so a computer's win shows up a second after its mark is placed.
void TTicTacToes_Puzzle::CheckLines() {
  const bool wonBefore = bPlayerWon;
  bPlayerWon = bComputerWon = false;
  static const int kLines[8][3][2] = {{{0, 0}, {0, 1}, {0, 2}}, {{1, 0}, {1, 1}, {1, 2}}, {{2, 0}, {2, 1}, {2, 2}},
                                      {{0, 0}, {1, 0}, {2, 0}}, {{0, 1}, {1, 1}, {2, 1}}, {{0, 2}, {1, 2}, {2, 2}},
                                      {{0, 0}, {1, 1}, {2, 2}}, {{2, 0}, {1, 1}, {0, 2}}};
  for (const auto& line : kLines) {
    int crosses = 0, noughts = 0;
    for (const auto& cell : line) {
      const TTicTacToeCell& c = mCells[cell[0]][cell[1]];
      // The test for a free cell is needed because a new cell has bOwnerX true: without it an
      // empty board would count as three crosses on each line.
      if (!c.bFree) ++(c.bOwnerX ? crosses : noughts);
    }
    if (crosses == 3) bPlayerWon = true;
    if (noughts == 3) bComputerWon = true;
  }
  // Mends "ticwin" repeating every half second while the key drops: the won
  // match's board is checked again, but the fanfare belongs to the win itself.
  if (bPlayerWon && !(wonBefore && mWins >= 3)) PlayPuzzleSound("ticwin");
}

bool TTicTacToes_Puzzle::CanPlay() const {
  return bPlayerTurn && !bPlayerWon && !bComputerWon && !bBoardFull && !bFirstRun && !bReady;
}

void TTicTacToes_Puzzle::ClickCell(int column, int row) {
  TTicTacToeCell& cell = mCells[column][row];
  if (!CanPlay() || !cell.bFree) return;
  PlayPuzzleSound("ticsound");
  // PlaceMark draws the new cross on mMarkSprite and does not touch mSprite, so the faint preview
  // would otherwise remain underneath.
  SetCellPreview(cell, false);
  // The fade at the end of a game leaves the cells at alpha 0 and ClearCell does not raise it; the
  // first cross of the next game brings them back here.
  for (auto& c : mCells)
    for (TTicTacToeCell& other : c) other.mSprite->mSpec.alpha = 1.0f;
  SetCategory(column, row, "1");
  PlaceCross(column, row);
  bPlayerTurn = false;
  ++mTurns;
  SetState("tictactoes_puzzle.turns", LS50::str::Printf("%d", mTurns));
  CheckLines();
  // In a game begun on an empty board the crosses go first and take the ninth cell, with five
  // crosses against four noughts. The flag keeps the opponent from being asked for a cell when
  // none is free.
  bool full = true;
  for (auto& c : mCells)
    for (TTicTacToeCell& other : c) full = full && !other.bFree;
  bBoardFull = full;
}

bool TTicTacToes_Puzzle::OnMouseDown(LS50::TPoint p) {
  if (LeaveToDisplay(p)) return false;
  if (bReady) {
    if (Hits(mKey, p, 10)) {
      Close();
      SetCursor(ECursor::kNormal);
      SetState(kSolved, "solved");
    }
    return true;
  }
  if (!CanPlay()) return true;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      if (mCells[c][r].bFree && HitsIn(mCells[c][r].mSprite, mBackground, p, 0, 0)) {
        ClickCell(c, r);
        return true;
      }
  return true;
}

bool TTicTacToes_Puzzle::OnMouseMove(LS50::TPoint p) {
  if (bReady) {
    // Beside the key the normal cursor is set at once and held as well.
    if (Hits(mKey, p, 10))
      SetCursor(ECursor::kTake);
    else if (OverlayCursor* cursor = OverlayCursor::GetExisting())
      cursor->SetCursor("cur_normal", false, true);
  }
  // Each free cell is set anew on a move, so the preview disappears from the cell the cursor has
  // left. Taken cells are passed over.
  if (CanPlay() || mWins == 3)
    for (auto& column : mCells)
      for (TTicTacToeCell& cell : column) {
        if (!cell.bFree) continue;
        const bool hit = HitsIn(cell.mSprite, mBackground, p, 0, 0);
        // Once the match is won, a hit just takes away a preview that was still showing and puts
        // up no new one.
        if (mWins == 3 || !CanPlay()) {
          if (hit) SetCellPreview(cell, false);
        } else {
          SetCellPreview(cell, hit);
        }
      }
  // Mends the display's controls losing their hover (the skip button's glow
  // and text) under a puzzle that swallowed every move.
  return !PuzzleKit::LeaveToDisplay(p);
}

void TTicTacToes_Puzzle::Skip() {
  // The intro uses the same clock, so a skip during it would otherwise start with the key part of
  // the way through its fall.
  mSequenceTime = 0;
  PlayPuzzleSound("shtor");
  bSkipping = true;
}

void TTicTacToes_Puzzle::FadeCells(float alpha) {
  alpha = std::max(0.0f, alpha);  // mends a negative alpha in the fade's second half
  for (auto& column : mCells)
    for (TTicTacToeCell& cell : column) cell.mSprite->mSpec.alpha = alpha;
}

// The wait runs down to below zero, then alpha moves by 1 per second, so a fade lasts about a
// second. On reaching 0 or 1 the direction turns and a new wait of 1 to 5 s begins, so the print
// rests both when visible and when hidden.
void TTicTacToes_Puzzle::StepHandprint(float dt, float& wait, float& alpha, bool& fadingIn) {
  wait -= dt;
  if (wait >= 0) return;
  if (fadingIn) {
    alpha += dt;
    if (alpha > 1) {
      alpha = 1;
      fadingIn = false;
      wait = RandomWait(1, 4);
    }
  } else {
    alpha -= dt;
    if (alpha < 0) {
      alpha = 0;
      fadingIn = true;
      wait = RandomWait(1, 4);
    }
  }
}

bool TTicTacToes_Puzzle::OnTimer() {
  const float dt = FrameSeconds();
  // Tested before the intro, so a skip also works while the grid is still being drawn.
  if (bSkipping) return StepSkip(dt);
  if (bFirstRun) {
    StepIntro(dt);
    return true;
  }
  StepHandprint(dt, mHandprint2Wait, mHandprint2Alpha, bHandprint2In);
  StepHandprint(dt, mHandprint1Wait, mHandprint1Alpha, bHandprint1In);
  mHandprint2->mSpec.alpha = mHandprint2Alpha;
  mHandprint1->mSpec.alpha = mHandprint1Alpha;
  // The computer thinks for 1.5 s, then its nought fades in for 1 s.
  if (!bPlayerTurn && !bPlayerWon && !bComputerWon && !bBoardFull && !bComputerMoved) {
    mTimer += dt;
    if (mTimer >= 1.5f) {
      // This only chooses the cell. The nought is saved before its fade begins, so leaving during
      // the fade does not lose it.
      ComputerMove();
      const TCellRef cell = mComputerCell;
      SetCategory(cell.column, cell.row, "2");
      PlaceNought(cell.column, cell.row);
      mCells[cell.column][cell.row].mSprite->mSpec.alpha = 0;
      PlayPuzzleSound("ticsound");
      // With the timer back at zero, the fade block below already runs in this same tick.
      bComputerMoved = true;
      mTimer = 0;
    }
  }
  if (!bPlayerTurn && bComputerMoved) {
    mTimer += dt;
    // Held at 1: on the tick the fade ends the timer is past 1, an alpha out of range.
    if (!bReady) mCells[mComputerCell.column][mComputerCell.row].mSprite->mSpec.alpha = std::min(mTimer, 1.0f);
    if (mTimer >= 1.0f) {
      // The turn is given back even when this nought wins; CheckLines then raises bComputerWon and
      // the block further down takes the turn away again in the same tick.
      bPlayerTurn = true;
      bComputerMoved = false;
      mTimer = 0;
      CheckLines();
    }
  }
  if (bPlayerWon) {
    bPlayerTurn = false;
    ShowWinPoints();
    mTimer += dt;
    // The cells are gone after the first second, and the second one passes over the faded board
    // before the game is counted.
    FadeCells(1 - mTimer);
    if (mTimer >= 2.0f) {
      OnPlayerWon();
      mTimer = 0;
    }
  }
  if (bComputerWon) {
    bPlayerTurn = false;
    ShowLossPoints();
    mTimer += dt;
    FadeCells(1 - mTimer);
    if (mTimer >= 2.0f) {
      // Cleared before the call because the third loss returns from here at once; false tells the
      // caller that the puzzle has closed.
      mTimer = 0;
      if (OnComputerWon()) return false;
    }
  }
  // A full board without a line changes neither tally; the next game simply starts after the same
  // two seconds.
  if (bBoardFull) {
    bPlayerTurn = false;
    mTimer += dt;
    FadeCells(1 - mTimer);
    if (mTimer >= 2.0f) {
      ResetBoard();
      mTimer = 0;
    }
  }
  // Begins in the very tick that counts the third win and goes on until the key has fallen. bReady
  // keeps it from running again when a won match is opened later, where Init sets mWins to 3 as
  // well.
  if (mWins == 3 && !bReady && !StepFinal(dt)) return false;
  StepTallies(dt);
  return true;
}

void TTicTacToes_Puzzle::OnPlayerWon() {
  if (mWins >= 3) return;  // mends a fourth win counted on the won match's board
  ++mWins;
  if (mWins == 3) {
    PlayPuzzleSound("shtor");
    // Saved before the key falls, so a player who leaves during the fall finds the match won.
    // "wins" is not written here, which keeps its saved value within the 0 to 2 that RestoreBoard
    // accepts.
    SetState(kReady, "true");
    return;
  }
  SetState("tictactoes_puzzle.wins", LS50::str::Printf("%d", mWins));
  ResetBoard();
  bPlayerWon = false;
}

// The third loss sets both counts to zero before they are saved, so the next opening starts a new
// match. After the other losses the match goes on with an empty board.
bool TTicTacToes_Puzzle::OnComputerWon() {
  ++mLosses;
  const bool lost = mLosses >= 3;
  if (lost) {
    mWins = mLosses = 0;
    SetState("tictactoes_puzzle.try_again", "true");
    ShowTally(0, 0);
    ShowTally(3, 0);
  }
  SetState("tictactoes_puzzle.wins", LS50::str::Printf("%d", mWins));
  SetState("tictactoes_puzzle.loses", LS50::str::Printf("%d", mLosses));
  ResetBoard();
  bComputerWon = false;
  if (lost) Close();
  return lost;
}

void TTicTacToes_Puzzle::StepIntro(float dt) {
  float& t = mSequenceTime;
  t += dt;
  auto reveal = [&](int line, float from) {
    LS50::TRect r = mLineRect[line];
    if (line < 2)
      r.right = int((t - from) * mLineFull[line].right);
    else
      r.bottom = int((t - from) * mLineFull[line].bottom);
    mLineRect[line] = r;
    SetSource(mLines[line], r);
  };
  switch (mIntroPhase) {
    case 0:
      mBoardPicture->mSpec.alpha = std::min(t, 1.0f);  // held at 1: past it is an alpha out of range
      if (t > 1.0f) {
        t = 1.0f;
        mIntroPhase = 1;
        mLines[0]->SetVisible(true);
        PlayPuzzleSound("ticdraw");
      }
      break;
    case 1:
    case 2:
    case 3:
      reveal(mIntroPhase - 1, float(mIntroPhase));
      if (t > float(mIntroPhase + 1)) {
        t = float(mIntroPhase + 1);
        // Mends the line's rectangle reaching past its picture on the tick
        // that ends its phase (texels beyond it belong to other pictures).
        reveal(mIntroPhase - 1, float(mIntroPhase));
        mLines[mIntroPhase]->SetVisible(true);
        ++mIntroPhase;
        PlayPuzzleSound("ticsound");
      }
      break;
    default:
      if (t > 5.0f) {
        mIntroPhase = 5;
        // The falling key counts on this clock starting from zero.
        t = 0;
        bFirstRun = false;
        for (int i = 0; i < 4; ++i) {
          mLineRect[i] = mLineFull[i];
          SetSource(mLines[i], mLineFull[i]);
        }
      } else {
        reveal(3, 4);
      }
      break;
  }
}

// In the first second x advances step by step at 380 pixels a second, while y is computed from the
// time as a fall: 299 at the start, about 380 at half a second and close to 624 at the end, with
// one full turn on the way. Two short rotations in opposite directions follow, as a rock on
// landing.
void TTicTacToes_Puzzle::DropKey(float dt) {
  const float t = mSequenceTime;
  LS50::TMat3& m = mKey->mSpec.matrix;
  if (t < 1.0f) {
    const LS50::TVec2 at = m.GetPosition();
    m.SetPosition(LS50::TVec2(at.x + 380 * dt, 299 + 650 * t * t / 2));
    m.Rotate(6.28f * dt);
  } else if (t < 1.1f) {
    const float s = t - 1;
    m.Rotate((5 * s * s + s) / 2);
  } else if (t < 1.2f) {
    const float s = t - 1.1f;
    m.Rotate(-(s + 5 * s * s) / 2);
  }
}

bool TTicTacToes_Puzzle::StepFinal(float dt) {
  // These two flags keep the opponent from starting to think while the key falls.
  bPlayerTurn = false;
  bComputerMoved = true;
  mSequenceTime += dt;
  MoveTo(mBlind, -60 * mSequenceTime, 0);
  return StepKeyDrop(dt);
}

bool TTicTacToes_Puzzle::StepSkip(float dt) {
  mSequenceTime += dt;
  // The blind reaches its end at -120 after 0.6 s, well ahead of the slower opening in StepFinal.
  MoveTo(mBlind, std::max(-200 * mSequenceTime, -120.0f), 0);
  return StepKeyDrop(dt);
}

bool TTicTacToes_Puzzle::StepKeyDrop(float dt) {
  DropKey(dt);
  // Comes after the caller's own MoveTo and overrides it: StepFinal has brought the blind only to
  // about -96 by now. The end place is the one Init uses for a won match.
  if (mSequenceTime >= 1.6f) MoveTo(mBlind, -120, 0);
  if (mSequenceTime < 2.0f) return true;
  mSequenceTime = 0;
  bReady = true;
  bSkipping = false;
  SetState(kSolved, "solved");
  Close();
  return false;
}

// The six marks share one clock, which suits one mark growing at a time; two at once would advance
// it twice in a tick. A mark is 36 rows high at half a second and full at one, and the clock runs
// on to two seconds before it is reset for the next mark.
void TTicTacToes_Puzzle::StepTallies(float dt) {
  for (int i = 0; i < 6; ++i) {
    if (!bPointGrowing[i]) continue;
    mPointTime += dt;
    if (mPointTime > 2.0f) {
      mPointTime = 0;
      bPointGrowing[i] = false;
      return;
    }
    // Mends drawing below the picture's own rows (the texels past its edge
    // belong to other pictures of its page): it grows to the texture's height.
    const LS50::TTexturePtr& texture = mPoints[i]->GetTexture();
    const int limit = texture ? int(texture->GetHeight()) : kPointHeight;
    SetSource(mPoints[i], LS50::TRect(0, 0, 14, std::min(int(mPointTime * kPointHeight), limit)));
  }
}

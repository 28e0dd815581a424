// The clock pieces: turns carry pieces from cell to cell, slides into the
// empty cell, a solution found by search over the rules and played, the
// parts from the bag, the arrangement kept between openings and refused
// when broken, the skip.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <queue>

#include <tinyxml.h>

#include "named_puzzle_bed.h"
#include "puzzles/big_clock.h"

namespace {

using TBed = TNamedPuzzleBed<TBigClock>;

// Cells 0 top left, 1 top right, 2 bottom left, 3 bottom right, 4 above 1.
const int kClockwise[5] = {1, 3, 0, 2, 4};

// Clockwise the grid cells go 0, 1, 3, 2 and back to 0, while cell 4 maps to itself; the second
// check proves the backward turn is the exact inverse.
TEST(BigClockRules, TurnsCarryGridPiecesAroundAndLeaveTheTopCell) {
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(TBigClock::TurnCell(c, true), kClockwise[c]);
    EXPECT_EQ(TBigClock::TurnCell(kClockwise[c], false), c);
  }
  // A piece's anchor stays at the grid's centre while it turns into the next cell.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) {
      // r stops at 2 so that r + 1 stays a valid rotation, 0 to 3.
      const LS50::TVec2 a = TBigClock::GetPiecePosition(c, r), b = TBigClock::GetPiecePosition(kClockwise[c], r + 1);
      EXPECT_EQ(a.x, b.x) << c << "," << r;
      EXPECT_EQ(a.y, b.y) << c << "," << r;
    }
  // Cell 5 and rotation 4 are one past their ranges and must give a zero coordinate.
  EXPECT_EQ(TBigClock::GetPiecePosition(5, 0).x, 0);
  EXPECT_EQ(TBigClock::GetPiecePosition(0, 4).y, 0);
}

// Sides touch for 0-1, 0-2 and 1-3, so the diagonals 0-3 and 1-2 are refused, and cell 4 connects
// with cell 1 alone.
TEST(BigClockRules, SlidesGoToANeighbourAndTheTopCellOnlyFromTopRight) {
  struct {
    int from, free;
    bool can;
  } cases[] = {{1, 4, true},  {0, 4, false}, {3, 4, false}, {4, 1, true},  {4, 0, false}, {0, 1, true},
               {0, 2, true},  {0, 3, false}, {1, 2, false}, {2, 1, false}, {3, 0, false}, {3, 1, true}};
  for (const auto& c : cases) EXPECT_EQ(TBigClock::CanSlide(c.from, c.free), c.can) << c.from << "->" << c.free;
}

// The arrangement: cell and rotation of each piece and the free cell.
using TState = std::array<int, 9>;

// Breadth-first search from the opening arrangement to the goal, using the puzzle's own TurnCell
// and CanSlide, so the result is a shortest move list. seen keeps for a state its predecessor and
// the move that led there. An unreachable goal gives an empty list.
std::vector<int> Solve() {
  TState start = {0, 0, 1, 0, 2, 0, 3, 0, 4};
  TState goal = {2, 3, 1, 2, 3, 3, 0, 1, 4};
  std::map<TState, std::pair<TState, int>> seen;  // move: -1 clockwise, -2 back, cell for a slide
  std::queue<TState> open;
  open.push(start);
  seen[start] = {start, 0};
  while (!open.empty()) {
    const TState s = open.front();
    open.pop();
    if (s == goal) break;
    std::vector<std::pair<TState, int>> next;
    for (bool cw : {true, false}) {
      TState t = s;
      // A piece in cell 4 keeps both cell and rotation during a turn. Adding 3 modulo 4 is a
      // quarter turn back without going negative: 0 becomes 3.
      for (int k = 0; k < 4; ++k)
        if (t[2 * k] != 4) {
          t[2 * k] = TBigClock::TurnCell(t[2 * k], cw);
          t[2 * k + 1] = (t[2 * k + 1] + (cw ? 1 : 3)) % 4;
        }
      // The hole travels with the turn like a piece, unless it is the top cell.
      t[8] = TBigClock::TurnCell(t[8], cw);
      next.push_back({t, cw ? -1 : -2});
    }
    for (int k = 0; k < 4; ++k)
      if (TBigClock::CanSlide(s[2 * k], s[8])) {
        TState t = s;
        // A slide trades the piece's cell with the hole and leaves its rotation alone; the
        // recorded move is the cell before the slide, which is what ClickCell expects.
        std::swap(t[2 * k], t[8]);
        next.push_back({t, s[2 * k]});
      }
    for (const auto& n : next)
      if (!seen.count(n.first)) {
        seen[n.first] = {s, n.second};
        open.push(n.first);
      }
  }
  std::vector<int> moves;
  if (!seen.count(goal)) return moves;
  // Walks back from the goal, putting moves in front to restore playing order. It stops at start,
  // whose own entry is a placeholder.
  for (TState s = goal; s != start; s = seen[s].first) moves.insert(moves.begin(), seen[s].second);
  return moves;
}

TState Arrangement(const TBigClock* puzzle) {
  TState s;
  for (int k = 0; k < 4; ++k) s[2 * k] = puzzle->GetCell(k), s[2 * k + 1] = puzzle->GetRotation(k);
  s[8] = puzzle->GetFreeCell();
  return s;
}

// Call before Open, so that the puzzle finds both parts in place and is playable at once.
void BothParts(TBed& bed) {
  bed.SetState("bigclock.gear1", "found");
  bed.SetState("bigclock.gear2", "found");
}

// Run steps in 13 ms frames: 754 ms is 58 frames with the turn still going, and 4 more reach 806
// ms with it done. Piece 0 is then in cell 1, piece 1 in 3, piece 2 in 0 and piece 3 in 2, all at
// rotation 1.
TEST(BigClockPuzzle, AQuarterTurnTakesAboutPointEightSecondsAndFourComeBack) {
  TBed bed("bigclock_puzzle");
  BothParts(bed);
  TBigClock* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  ASSERT_TRUE(puzzle->IsPlayable());
  puzzle->PressTurn(true);
  EXPECT_TRUE(puzzle->IsBusy());
  bed.Run(754);
  EXPECT_TRUE(puzzle->IsBusy());
  bed.Run(52);
  EXPECT_FALSE(puzzle->IsBusy());
  const TState once = {1, 1, 3, 1, 0, 1, 2, 1, 4};
  EXPECT_EQ(Arrangement(puzzle), once);
  for (int i = 0; i < 3; ++i) {
    puzzle->PressTurn(true);
    bed.Run(850);
  }
  const TState first = {0, 0, 1, 0, 2, 0, 3, 0, 4};
  EXPECT_EQ(Arrangement(puzzle), first);
  puzzle->PressTurn(false);
  bed.Run(850);
  EXPECT_EQ(puzzle->GetRotation(0), 3);
  EXPECT_EQ(puzzle->GetCell(0), 2);
}

TEST(BigClockPuzzle, TheTopRightPieceSlidesUpAndBackInHalfASecond) {
  TBed bed("bigclock_puzzle");
  BothParts(bed);
  TBigClock* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->ClickCell(0);  // not next to the empty top cell
  EXPECT_FALSE(puzzle->IsBusy());
  puzzle->ClickCell(1);
  bed.Run(455);
  // The piece's cell changes when the slide ends, not when it starts: still 1 after 455 ms, 4
  // after 533 ms.
  EXPECT_EQ(puzzle->GetCell(1), 1);
  bed.Run(78);
  EXPECT_EQ(puzzle->GetCell(1), 4);
  EXPECT_EQ(puzzle->GetFreeCell(), 1);
  puzzle->PressTurn(true);  // the top cell stays out of turns
  bed.Run(850);
  EXPECT_EQ(puzzle->GetCell(1), 4);
  // The hole left in cell 1 went clockwise to cell 3.
  EXPECT_EQ(puzzle->GetFreeCell(), 3);
}

TEST(BigClockPuzzle, TheSearchedSolutionWinsAndTheGearsSpinThreeSecondsBeforeItCloses) {
  const std::vector<int> moves = Solve();
  ASSERT_FALSE(moves.empty());
  TBed bed("bigclock_puzzle");
  BothParts(bed);
  TBigClock* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  for (int move : moves) {
    // The move list is a shortest one, so a win before its last move would mean the puzzle's rules
    // differ from the search's.
    ASSERT_FALSE(puzzle->IsWon());
    if (move < 0)
      puzzle->PressTurn(move == -1);
    else
      puzzle->ClickCell(move);
    bed.Run(850);
  }
  EXPECT_TRUE(puzzle->IsWon());
  // IsWon turns true with the last move, but the solved state waits for the gears to finish
  // spinning, and the window closes after that.
  EXPECT_EQ(bed.State("bigclock_solved"), "-");
  bed.Run(2000);
  EXPECT_TRUE(bed.IsOpen());
  bed.Run(1500);
  EXPECT_EQ(bed.State("bigclock_solved"), "true");
  bed.Run(1000);
  EXPECT_FALSE(bed.IsOpen());
}

// Parts are accepted in either order at the same spot, and a placed one is recorded at once. A
// foreign item stays in the hand.
TEST(BigClockPuzzle, PartsComeFromTheHandAndOnlyBothMakeItPlayable) {
  TBed bed("bigclock_puzzle");
  TBigClock* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_FALSE(puzzle->IsPlayable());
  EXPECT_FALSE(puzzle->IsPieceShown(1) || puzzle->IsPieceShown(2));
  bed.Hold("item.coin");
  puzzle->OnMouseDown(LS50::TPoint(300, 330));  // an item is never a move
  EXPECT_EQ(OverlayCursor::Instance()->GetItemInHand(), "item.coin");
  bed.Hold("item.clock_part2");
  puzzle->OnMouseDown(LS50::TPoint(500, 400));
  EXPECT_TRUE(puzzle->IsPieceShown(2));
  EXPECT_EQ(bed.State("bigclock.gear2"), "found");
  EXPECT_FALSE(puzzle->IsPlayable());
  bed.Hold("item.clock_part1");
  puzzle->OnMouseDown(LS50::TPoint(500, 400));
  EXPECT_TRUE(puzzle->IsPlayable());
  EXPECT_TRUE(puzzle->IsPieceShown(1));
}

TEST(BigClockPuzzle, ReopeningKeepsTheArrangementAndABrokenOneStartsAfresh) {
  TBed bed("bigclock_puzzle");
  BothParts(bed);
  TBigClock* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->ClickCell(1);
  bed.Run(600);
  puzzle->PressTurn(false);
  bed.Run(850);
  // Piece 1 went up to cell 4 and the hole to cell 1; the backward turn then took the hole to cell
  // 0, leaving piece 1 unturned.
  const TState kept = Arrangement(puzzle);
  bed.CloseIt();
  EXPECT_EQ(bed.State("bigclock.freepos_state"), LS50::str::Printf("%d", kept[8]));
  puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(Arrangement(puzzle), kept);
  bed.CloseIt();
  // A whole arrangement (pieces 0 and 1 swapped) with one broken value each.
  struct {
    // In order: a cell already held by piece 0, a rotation beyond 3, a hole on an occupied cell,
    // and text that is no number.
    const char* key;
    const char* value;
  } broken[] = {{"bigclock.piece3_state", "1"}, {"bigclock.piece1_rot", "7"}, {"bigclock.freepos_state", "2"},
                {"bigclock.piece4_state", "x"}};
  for (const auto& b : broken) {
    // Closing writes the arrangement back to these states, so the whole set is seeded again for
    // each case. The swapped pieces make it differ from the opening arrangement, which shows that
    // one bad value discards everything. Keys count pieces from 1, GetCell from 0.
    bed.SetState("bigclock.piece1_state", "1");
    bed.SetState("bigclock.piece2_state", "0");
    bed.SetState("bigclock.piece3_state", "2");
    bed.SetState("bigclock.piece4_state", "3");
    for (int k = 1; k <= 4; ++k) bed.SetState(LS50::str::Printf("bigclock.piece%d_rot", k), "0");
    bed.SetState("bigclock.freepos_state", "4");
    bed.SetState(b.key, b.value);
    puzzle = bed.Open();
    ASSERT_TRUE(puzzle);
    EXPECT_EQ(Arrangement(puzzle), (TState{0, 0, 1, 0, 2, 0, 3, 0, 4})) << b.key << "=" << b.value;
    bed.CloseIt();
  }
}

TEST(BigClockPuzzle, AGameSavedWhileItIsOpenKeepsTheArrangement) {
  TBed bed("bigclock_puzzle");
  BothParts(bed);
  TBigClock* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->PressTurn(true);
  bed.Run(850);
  EXPECT_EQ(bed.State("bigclock.piece1_state"), "-");  // written when the puzzle closes
  // Building the save document makes the open puzzle write its states, without closing it; the
  // returned element is the caller's to delete.
  std::unique_ptr<TiXmlElement> saved(bed.window->CreateSaveDocument(nullptr));
  EXPECT_EQ(bed.State("bigclock.piece1_state"), "1");
  EXPECT_EQ(bed.State("bigclock.piece1_rot"), "1");
  EXPECT_TRUE(bed.IsOpen());
}

TEST(BigClockPuzzle, SkipRecordsTheWinAndClosesWithoutMovingPieces) {
  TBed bed("bigclock_puzzle");
  BothParts(bed);
  TBigClock* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  bed.Launcher()->GetOpenHost()->Skip();
  EXPECT_EQ(bed.State("bigclock_solved"), "true");
  bed.Run(1000);
  EXPECT_FALSE(bed.IsOpen());
  // Cell 0 is where piece 0 starts, so closing saved the untouched arrangement, not the solved
  // one.
  EXPECT_EQ(bed.State("bigclock.piece1_state"), "0");
}

}  // namespace

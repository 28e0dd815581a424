// The butcher lock: the shifting rule with wrap-around, the first shuffle,
// gemstones from the hand, a move's arrows and saved board, held presses,
// a solution found by search over the rule and played, a held press
// through the solving move, reopening and broken saves, handle and skip.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <queue>

#include "gui/gui.h"
#include "named_puzzle_bed.h"
#include "platform/event.h"
#include "puzzles/butcher_lock.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_host.h"
#include "gui/puzzle_buttons.h"
#include "gui/puzzle_mode_panel.h"

namespace {

using TBed = TNamedPuzzleBed<TButcherLock_Puzzle>;
// ids[3 * column + row], then the stone's column and row.
using TBoard = std::array<int, 11>;

// The rule: the stone's column (up, down) or row (left, right) moves one
// cell; the piece pushed over the edge comes back at the other end, and
// the stone travels with its piece.
TBoard Move(TBoard b, int direction) {
  const int c = b[9], r = b[10];
  auto at = [&b](int i, int j) -> int& { return b[size_t(3 * i + j)]; };
  if (direction < 2) {
    const int col[3] = {at(c, 0), at(c, 1), at(c, 2)};
    // Up (0) fills cell j from j + 1; down (1) fills it from j + 2, which modulo 3 is j - 1
    // without ever going negative. A column 2, 5, 8 becomes 5, 8, 2 going up and 8, 2, 5 going
    // down. The old ids are copied to col first because at() writes straight into b.
    for (int j = 0; j < 3; ++j) at(c, j) = col[(j + (direction == 0 ? 1 : 2)) % 3];
    // The stone's index shifts opposite to the source index above: up adds 2, so row 0 wraps to
    // row 2 and the stone stays on its piece.
    b[10] = (r + (direction == 0 ? 2 : 1)) % 3;
  } else {
    const int row[3] = {at(0, r), at(1, r), at(2, r)};
    for (int i = 0; i < 3; ++i) at(i, r) = row[(i + (direction == 2 ? 1 : 2)) % 3];
    b[9] = (c + (direction == 2 ? 2 : 1)) % 3;
  }
  return b;
}

// Column i, row j must hold i + 3 * j + 1, so the ids read 1 to 9 row by row; column 2, row 0
// holds 3. The stone's place is not compared.
bool Solved(const TBoard& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (b[size_t(3 * i + j)] != i + 3 * j + 1) return false;
  return true;
}

// Breadth-first search over Move, so the directions returned are a shortest solution. An empty
// result means either that start is already solved or that no solved board can be reached. A move
// cycles three pieces, which is an even permutation, and the stone rides on one piece, so at most
// 9! / 2 = 181440 boards are visited.
std::vector<int> Solve(const TBoard& start) {
  // Maps a board to the one it was first reached from and the direction taken. The -1 of start is
  // never read, since the walk back stops there.
  std::map<TBoard, std::pair<TBoard, int>> seen{{start, {start, -1}}};
  std::queue<TBoard> open;
  open.push(start);
  TBoard goal{};
  bool found = false;
  while (!open.empty() && !found) {
    const TBoard b = open.front();
    open.pop();
    if (Solved(b)) goal = b, found = true;
    for (int d = 0; d < 4 && !found; ++d) {
      const TBoard n = Move(b, d);
      // Boards are marked when queued, not when taken out, so none is queued twice and the first,
      // shortest way to a board is never overwritten.
      if (!seen.count(n)) seen[n] = {b, d}, open.push(n);
    }
  }
  std::vector<int> moves;
  // Walks back from goal to start, inserting at the front to get playing order. When nothing was
  // found goal is still all zeros, so found has to be tested first.
  for (TBoard b = goal; found && b != start; b = seen[b].first) moves.insert(moves.begin(), seen[b].second);
  return moves;
}

// Reads the live board into the form Move and Solved take. The loops fill cells 0 to 8 and
// GetStone the last two, so b needs no initial value.
TBoard Board(const TButcherLock_Puzzle* puzzle) {
  TBoard b;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) b[size_t(3 * i + j)] = puzzle->GetId(i, j);
  puzzle->GetStone(&b[9], &b[10]);
  return b;
}

// Writes a whole saved board; it has to run before Open, which restores it. Setting first_run to
// "false" keeps the opening from shuffling. Ids and the stone's place are indexed from 0, but the
// x and y stored for each cell count from 1.
void WriteBoard(TBed& bed, const TBoard& b, int piece2Column = 2, int piece2Row = 2) {
  bed.SetState("butcherlock_puzzle.first_run.state", "false");
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      bed.SetState(LS50::str::Printf("butcherlock_puzzle.current.position.id.%d_%d", i, j),
                   LS50::str::Printf("%d", b[size_t(3 * i + j)]));
      bed.SetState(LS50::str::Printf("butcherlock_puzzle.current.position.x.%d_%d", i, j), LS50::str::Printf("%d", i + 1));
      bed.SetState(LS50::str::Printf("butcherlock_puzzle.current.position.y.%d_%d", i, j), LS50::str::Printf("%d", j + 1));
    }
  bed.SetState("butcher_lock.stone.position.x", LS50::str::Printf("%d", b[9]));
  bed.SetState("butcher_lock.stone.position.y", LS50::str::Printf("%d", b[10]));
  bed.SetState("butcher_lock.piece2.position.x", LS50::str::Printf("%d", piece2Column));
  bed.SetState("butcher_lock.piece2.position.y", LS50::str::Printf("%d", piece2Row));
}

// Both gemstones must be placed before the arrows respond, so tests that play a board set this
// before opening.
void BothGems(TBed& bed) {
  bed.SetState("butcherlock_puzzle.gemstone_placed.state", "placed");
  bed.SetState("butcherlock_puzzle.gemstone2_placed.state", "placed");
}

// Listed column by column: 1, 4, 7 is the left column. The stone at 1, 1 sits on piece 5, index 3
// * 1 + 1 = 4.
TBoard SolvedBoard() { return {1, 4, 7, 2, 5, 8, 3, 6, 9, 1, 1}; }

// Move and the puzzle's own Shift are held to the same written-out boards, because later tests use
// Move to predict what the puzzle does.
TEST(ButcherLockRules, TheShiftWrapsAndTheStoneTravelsWithItsPiece) {
  struct {
    int direction;
    TBoard after;
  } cases[] = {{0, {1, 4, 7, 5, 8, 2, 3, 6, 9, 1, 0}},
               {1, {1, 4, 7, 8, 2, 5, 3, 6, 9, 1, 2}},
               {2, {1, 5, 7, 2, 6, 8, 3, 4, 9, 0, 1}},
               {3, {1, 6, 7, 2, 4, 8, 3, 5, 9, 2, 1}}};
  for (const auto& c : cases) {
    EXPECT_EQ(Move(SolvedBoard(), c.direction), c.after) << "direction " << c.direction;
    int ids[3][3], column = 1, row = 1;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) ids[i][j] = SolvedBoard()[size_t(3 * i + j)];
    TButcherLock_Puzzle::Shift(ids, &column, &row, c.direction);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_EQ(ids[i][j], c.after[size_t(3 * i + j)]) << "direction " << c.direction;
    EXPECT_EQ(column, c.after[9]);
    EXPECT_EQ(row, c.after[10]);
  }
  // Every shuffle holds the nine pieces with the stone's piece 5 in the middle and can be solved.
  for (const auto& shuffle : TButcherLock_Puzzle::kShuffles) {
    // kShuffles is laid out row by row and TBoard column by column, hence the swapped index:
    // shuffle[2], the top right piece, goes to b[6].
    TBoard b{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) b[size_t(3 * i + j)] = shuffle[3 * j + i];
    b[9] = b[10] = 1;
    EXPECT_EQ(b[4], 5);
    // An empty list would mean a shuffle that is already solved or one that cannot be, such as the
    // solved board with two pieces swapped.
    EXPECT_FALSE(Solve(b).empty());
  }
}

TEST(ButcherLockPuzzle, TheFirstOpeningShufflesAndHidesTheMissingGemstones) {
  TBed bed("butcherlock_puzzle");
  TButcherLock_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(puzzle->GetId(1, 1), 5);
  EXPECT_FALSE(puzzle->IsPlayable());
  EXPECT_EQ(bed.State("butcherlock_puzzle.first_run.state"), "false");
  EXPECT_EQ(bed.State("butcher_lock.stone.position.x"), "1");
  EXPECT_EQ(bed.State("butcher_lock.piece2.position.y"), "2");
  EXPECT_EQ(bed.State("butcherlock_puzzle.current.position.id.1_1"), "5");
  puzzle->PressArrow(0);  // the arrows are hidden
  EXPECT_FALSE(puzzle->IsMoving());
  TPuzzle_Frame* frame = bed.Launcher()->GetOpenHost()->GetFrame();
  EXPECT_EQ(frame->GetHelpName(), "");  // no help while a gemstone is missing
  bed.Hold("item.piece2");
  puzzle->TryInsertGemstone();
  EXPECT_EQ(bed.State("butcherlock_puzzle.gemstone_placed.state"), "placed");
  EXPECT_FALSE(puzzle->IsPlayable());
  bed.Hold("item.piece");
  puzzle->TryInsertGemstone();
  EXPECT_TRUE(puzzle->IsPlayable());
  EXPECT_EQ(frame->GetHelpName(), "freeze");
  bed.Run(650);
  puzzle->PressArrow(0);
  EXPECT_TRUE(puzzle->IsMoving());
}

TEST(ButcherLockPuzzle, AMoveSlidesTheArrowsAlongAndTheWrapBringsThemRoundThenItIsSaved) {
  TBed bed("butcherlock_puzzle");
  BothGems(bed);
  WriteBoard(bed, SolvedBoard());
  // One swap is an odd permutation and moves are even, so no move in this test can solve the board
  // and end play early.
  bed.SetState("butcherlock_puzzle.current.position.id.0_0", "2");  // not solved: pieces 1 and 2 swapped
  bed.SetState("butcherlock_puzzle.current.position.id.1_0", "1");
  TButcherLock_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  // Arrows 2 and 3 follow the stone's row: y is 240, 360 and 470 for rows 0, 1 and 2. Arrows 0 and
  // 1 follow its column, and a track number is that index plus 1.
  EXPECT_EQ(puzzle->GetArrowPosition(2).y, 360);
  puzzle->PressArrow(0);
  puzzle->Release();
  bed.Run(130);
  EXPECT_GT(puzzle->GetArrowPosition(2).y, 240);
  EXPECT_LT(puzzle->GetArrowPosition(2).y, 360);
  bed.Run(150);
  EXPECT_FALSE(puzzle->IsMoving());
  EXPECT_EQ(puzzle->GetArrowPosition(2).y, 240);
  EXPECT_EQ(puzzle->GetArrowPosition(3).y, 240);
  EXPECT_EQ(puzzle->GetArrowTrack(0), 2);
  EXPECT_EQ(bed.State("butcher_lock.stone.position.y"), "0");
  // With the swap the middle column was 1, 5, 8; moved up it is 5, 8, 1, so piece 1 has wrapped to
  // row 2.
  EXPECT_EQ(bed.State("butcherlock_puzzle.current.position.id.1_2"), "1");
  puzzle->PressArrow(0);  // the stone in the top row wraps to the bottom
  puzzle->Release();
  bed.Run(300);
  EXPECT_EQ(puzzle->GetArrowTrack(2), 3);
  EXPECT_EQ(puzzle->GetArrowPosition(2).y, 470);
  EXPECT_EQ(bed.State("butcher_lock.stone.position.y"), "2");
}

TEST(ButcherLockPuzzle, AHeldPressRepeatsAndSavesOnlyAfterTheRelease) {
  TBed bed("butcherlock_puzzle");
  BothGems(bed);
  // Two moves left take the stone from column 1 to 0 and round to 2, and the middle row becomes 6,
  // 4, 5. Turning column 2 cannot mend that row, so no solved board cuts the held press short.
  TBoard start = Move(Move(SolvedBoard(), 2), 2);
  WriteBoard(bed, start);
  TButcherLock_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->PressArrow(1);
  bed.Run(780);  // three moves down, the press still held
  EXPECT_TRUE(puzzle->IsMoving());
  EXPECT_EQ(bed.State("butcher_lock.stone.position.x"), LS50::str::Printf("%d", start[9]));
  puzzle->Release();
  bed.Run(300);
  EXPECT_FALSE(puzzle->IsMoving());
  const TBoard now = Board(puzzle);
  // The fourth move, under way at the release, still finishes. The stone's row goes 1, 2, 0, 1, 2.
  EXPECT_EQ(now, Move(Move(Move(Move(start, 1), 1), 1), 1));
  EXPECT_EQ(bed.State("butcher_lock.stone.position.y"), LS50::str::Printf("%d", now[10]));
}

TEST(ButcherLockPuzzle, TheSearchedSolutionOpensTheLockOneAndAHalfSecondsLater) {
  TBed bed("butcherlock_puzzle");
  BothGems(bed);
  TBoard start{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) start[size_t(3 * i + j)] = TButcherLock_Puzzle::kShuffles[0][3 * j + i];
  start[9] = start[10] = 1;
  WriteBoard(bed, start);
  TButcherLock_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  const std::vector<int> moves = Solve(start);
  ASSERT_FALSE(moves.empty());
  for (int d : moves) {
    // Holds before every press because the search stops at the first solved board, so no board
    // along the way is solved.
    ASSERT_FALSE(puzzle->IsSolved());
    puzzle->PressArrow(d);
    puzzle->Release();
    bed.Run(300);
  }
  EXPECT_TRUE(puzzle->IsSolved());
  EXPECT_EQ(bed.State("g.butcherlock_puzzle.state"), "-");
  // Counted from the last press, this makes 1400 ms, too early for the record; the next 500 ms
  // make 1900, past the end of the slide plus 1.5 s.
  bed.Run(1100);
  EXPECT_EQ(bed.State("g.butcherlock_puzzle.state"), "-");  // 1.5 s after the last move ended
  bed.Run(500);
  EXPECT_EQ(bed.State("g.butcherlock_puzzle.state"), "solved");
  bed.Run(1000);
  EXPECT_FALSE(bed.IsOpen());
}

TEST(ButcherLockPuzzle, APressHeldThroughTheSolvingMoveStopsThereAndStaysSolved) {
  TBed bed("butcherlock_puzzle");
  BothGems(bed);
  WriteBoard(bed, Move(SolvedBoard(), 0));  // one move down solves it
  TButcherLock_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->PressArrow(1);
  bed.Run(1000);  // held well past the move
  EXPECT_FALSE(puzzle->IsMoving());
  EXPECT_TRUE(Solved(Board(puzzle)));
  // Solving stops the repeat and saves the board even though the button has not been released yet.
  EXPECT_EQ(bed.State("butcherlock_puzzle.current.position.id.1_0"), "2");
  puzzle->Release();
  bed.Run(800);
  EXPECT_EQ(bed.State("g.butcherlock_puzzle.state"), "solved");
}

TEST(ButcherLockPuzzle, ReopeningRestoresTheBoardAndABrokenSaveIsShuffledAfresh) {
  TBed bed("butcherlock_puzzle");
  BothGems(bed);
  // The stone ends at column 2, row 0 with piece 4 in the middle, so a restored board differs from
  // a fresh shuffle, which has 5 there.
  const TBoard start = Move(Move(SolvedBoard(), 3), 0);
  WriteBoard(bed, start);
  TButcherLock_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->PressArrow(2);
  puzzle->Release();
  bed.Run(300);
  const TBoard kept = Board(puzzle);
  bed.CloseIt();
  puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(Board(puzzle), kept);
  EXPECT_EQ(puzzle->GetArrowTrack(0), kept[9] + 1);
  EXPECT_EQ(puzzle->GetArrowTrack(3), kept[10] + 1);
  // The stone may come to rest on the second gemstone's place, which
  // never moves: that board is as good as any other.
  for (int direction : {3, 1, 1}) {
    // From column 1, row 0 the stone goes right to column 2, then down twice to row 2, the place
    // WriteBoard gives the second gemstone by default.
    puzzle->PressArrow(direction);
    puzzle->Release();
    bed.Run(300);
  }
  const TBoard onPlace = Board(puzzle);
  ASSERT_EQ(onPlace[9], 2);
  ASSERT_EQ(onPlace[10], 2);
  bed.CloseIt();
  puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(Board(puzzle), onPlace);
  bed.CloseIt();
  // Each entry spoils one key of a good save: a second piece 4 with piece 1 missing, a column
  // above 2, a row below 0, and an empty id.
  struct {
    const char* key;
    const char* value;
  } broken[] = {{"butcherlock_puzzle.current.position.id.0_0", "4"},
                {"butcher_lock.stone.position.x", "5"},
                {"butcher_lock.piece2.position.y", "-1"},
                {"butcherlock_puzzle.current.position.id.2_2", ""}};
  for (const auto& b : broken) {
    // Rewrites every key, since the previous round left its own shuffled board behind.
    WriteBoard(bed, start);
    bed.SetState(b.key, b.value);
    puzzle = bed.Open();
    ASSERT_TRUE(puzzle);
    EXPECT_EQ(puzzle->GetId(1, 1), 5) << b.key;
    int column = -1, row = -1;
    puzzle->GetStone(&column, &row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(bed.State("butcher_lock.stone.position.x"), "1");
    bed.CloseIt();
  }
}

TEST(ButcherLockPuzzle, TheHandleIsTakenOnceAndSkipOnlyRecordsTheSolve) {
  TBed bed("butcherlock_puzzle");
  BothGems(bed);
  WriteBoard(bed, Move(SolvedBoard(), 2));
  TButcherLock_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_TRUE(puzzle->PickHandle(LS50::TPoint(300, 300)));
  EXPECT_EQ(bed.State("item.clown_handle.grobj"), "found");
  EXPECT_FALSE(puzzle->PickHandle(LS50::TPoint(300, 300)));
  bed.Launcher()->GetOpenHost()->Skip();
  EXPECT_EQ(bed.State("g.butcherlock_puzzle.state"), "solved");
  bed.Run(1000);
  EXPECT_FALSE(bed.IsOpen());
  // Piece 5 is still where the move left put it: the skip records the solve at once but does not
  // rearrange the saved board.
  EXPECT_EQ(bed.State("butcherlock_puzzle.current.position.id.0_1"), "5");
}

// The lock takes every press; the display's controls lie over it, so its
// charged skip button still skips through the window tree.
TEST(ButcherLockPuzzle, TheDisplaysSkipButtonIsReachedOverTheLock) {
  TBed bed("butcherlock_puzzle");
  BothGems(bed);
  WriteBoard(bed, Move(SolvedBoard(), 2));
  ASSERT_TRUE(bed.Open());
  EXPECT_TRUE(bed.SkipThroughTheWindows());
  EXPECT_EQ(bed.State("g.butcherlock_puzzle.state"), "solved");
}

}  // namespace

// The computer's move choice: the first reply off the cross's row and
// column, the centre against a corner at two wins, blocking and completing
// lines, and the same draws from the same seed.
#include <gtest/gtest.h>

#include <string>

#include "puzzles/tictactoe_opponent.h"

namespace {

// A board from three rows of text: 'x' cross, 'o' nought, '.' free.
TTicTacToeBoard Board(const char* row0, const char* row1, const char* row2, int wins, int turns) {
  TTicTacToeBoard board;
  const char* rows[3] = {row0, row1, row2};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      TTicTacToeCell& cell = board.mCells[c][r];
      cell.bFree = rows[r][c] == '.';
      cell.bOwnerX = rows[r][c] != 'o';
    }
  board.mWins = wins;
  board.mTurns = turns;
  return board;
}

TEST(TicTacToeOpponent, FindLineCellTable) {
  struct {
    const char *r0, *r1, *r2;
    bool found;
    int column, row;
  } cases[] = {
      {"xx.", "...", "...", true, 2, 0},  // from (0, 0), direction 1
      {".xx", "...", "...", true, 0, 0},  // from (1, 0): (3, 0) is off the board
      {"x..", "...", "x..", true, 0, 1},  // only the gap pass finds it
      {"..x", "...", "x..", true, 1, 1},  // the anti-diagonal's centre
      {"x..", ".x.", "...", true, 2, 2},
      {".x.", ".x.", "...", true, 1, 2},
      {"xxo", "...", "...", false, 0, 0},  // the line is taken
      {"x..", "..x", "...", false, 0, 0},  // no two in a line
      {"oo.", "...", "...", false, 0, 0},  // noughts are not the side
  };
  for (const auto& c : cases) {
    TTicTacToeBoard board = Board(c.r0, c.r1, c.r2, 1, 2);
    SCOPED_TRACE(std::string(c.r0) + "/" + c.r1 + "/" + c.r2);
    ASSERT_EQ(board.FindLineCell(), c.found);
    if (c.found) {
      EXPECT_EQ(board.mLineCell, (TCellRef{c.column, c.row}));
    }
  }
}

TEST(TicTacToeOpponent, FirstReplyAtNoWinsNeverSharesTheCrossRowOrColumn) {
  for (unsigned seed = 1; seed < 200; ++seed) {
    TTicTacToeBoard board = Board("x..", "...", "...", 0, 1);
    board.ComputerMove(seed);
    EXPECT_NE(board.mComputerCell.column, 0);
    EXPECT_NE(board.mComputerCell.row, 0);
    EXPECT_EQ(board.mFirstMark, (TCellRef{0, 0}));
  }
}

TEST(TicTacToeOpponent, ChoiceTableByWinsAndTurns) {
  struct {
    const char *r0, *r1, *r2;
    int wins, turns;
    int column, row;  // -1: any free cell
  } cases[] = {
      {"x..", "...", "...", 2, 1, 1, 1},    // corner opening: the centre
      {"..x", "...", "...", 2, 1, 1, 1},
      {"...", "...", "..x", 2, 1, 1, 1},
      {"xx.", ".o.", "...", 1, 2, 2, 0},    // one win: blocks
      {"xx.", ".o.", "...", 2, 2, 2, 0},
      {"xx.", "oo.", "x..", 2, 3, 2, 1},    // two wins: its own line first
      {"x.x", "oo.", "x..", 2, 3, 2, 1},
      {"xx.", "...", "...", 0, 2, -1, -1},  // no wins: no blocking rule
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.r0) + "/" + c.r1 + "/" + c.r2 + " wins " + std::to_string(c.wins));
    for (unsigned seed : {7u, 1234u, 99991u}) {
      TTicTacToeBoard board = Board(c.r0, c.r1, c.r2, c.wins, c.turns);
      board.ComputerMove(seed);
      const TCellRef chosen = board.mComputerCell;
      EXPECT_TRUE(board.mCells[chosen.column][chosen.row].bFree);
      if (c.column >= 0) {
        EXPECT_EQ(chosen, (TCellRef{c.column, c.row}));
      }
      // The owners are flipped back after the search for its own line.
      EXPECT_TRUE(board.mCells[0][0].bOwnerX);
    }
  }
}

TEST(TicTacToeOpponent, CentreOpeningAtTwoWinsIsAnsweredInACorner) {
  for (unsigned seed = 1; seed < 100; ++seed) {
    TTicTacToeBoard board = Board("...", ".x.", "...", 2, 1);
    board.ComputerMove(seed);
    EXPECT_NE(board.mComputerCell.column, 1);
    EXPECT_NE(board.mComputerCell.row, 1);
  }
}

TEST(TicTacToeOpponent, TheSameSeedDrawsTheSameCellsAndOtherTurnsChooseNothing) {
  TTicTacToeBoard a = Board("x.o", ".x.", "...", 0, 2), b = a;
  a.ComputerMove(4242);
  b.ComputerMove(4242);
  EXPECT_EQ(a.mComputerCell, b.mComputerCell);
  TTicTacToeBoard c = Board("x..", "...", "...", 0, 5);
  c.mComputerCell = {2, 2};
  c.ComputerMove(1);
  EXPECT_EQ(c.mComputerCell, (TCellRef{2, 2}));
}

}  // namespace

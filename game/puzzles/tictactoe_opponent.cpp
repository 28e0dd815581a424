#include "puzzles/tictactoe_opponent.h"

#include "core/base/random.h"
#include "core/services/platform.h"

namespace {

struct TDirection {
  int neighbour[2], first[2], second[2];
};
// Neighbour of a marked cell and the two cells that would complete the line.
const TDirection kDirections[8] = {
    {{-1, 0}, {1, 0}, {-2, 0}},  {{1, 0}, {2, 0}, {-1, 0}},  {{0, -1}, {0, 1}, {0, -2}},   {{0, 1}, {0, 2}, {0, -1}},
    {{-1, -1}, {-2, -2}, {1, 1}}, {{-1, 1}, {-2, 2}, {1, -1}}, {{1, -1}, {-1, 1}, {2, -2}}, {{1, 1}, {-1, -1}, {2, 2}},
};

bool OnBoard(int column, int row) { return column >= 0 && column < 3 && row >= 0 && row < 3; }

// Mends a run of draws spinning for ever on a board restored from damaged
// states (no cell fits); every cell is reached long before this.
const int kMaxDraws = 1000;

class TCellDraw {
 public:
  explicit TCellDraw(unsigned seed) { mRandom.Seed(seed); }
  TCellRef Next() {
    TCellRef cell;
    cell.column = int(3 * mRandom.RandomDouble());
    cell.row = int(3 * mRandom.RandomDouble());
    return cell;
  }

 private:
  LS50::TRandom mRandom;
};

}  // namespace

bool TTicTacToeBoard::IsMarked(int column, int row) const {
  return OnBoard(column, row) && !mCells[column][row].bFree && mCells[column][row].bOwnerX;
}

bool TTicTacToeBoard::IsFreeCell(int column, int row) const { return OnBoard(column, row) && mCells[column][row].bFree; }

bool TTicTacToeBoard::HasMarkNeighbour(int column, int row, int direction) const {
  const TDirection& d = kDirections[direction];
  return IsMarked(column + d.neighbour[0], row + d.neighbour[1]);
}

void TTicTacToeBoard::FlipOwners() {
  for (auto& column : mCells)
    for (TTicTacToeCell& cell : column) cell.bOwnerX = !cell.bOwnerX;
}

bool TTicTacToeBoard::FindLineCell() {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      if (!IsMarked(c, r)) continue;
      for (int direction = 0; direction < 8; ++direction) {
        if (!HasMarkNeighbour(c, r, direction)) continue;
        for (const int* candidate : {kDirections[direction].first, kDirections[direction].second})
          if (IsFreeCell(c + candidate[0], r + candidate[1])) {
            mLineCell = {c + candidate[0], r + candidate[1]};
            return true;
          }
      }
    }
  for (int k = 0; k < 3; ++k) {
    if (IsFreeCell(k, 1) && IsMarked(k, 0) && IsMarked(k, 2)) {
      mLineCell = {k, 1};
      return true;
    }
    if (IsFreeCell(1, k) && IsMarked(0, k) && IsMarked(2, k)) {
      mLineCell = {1, k};
      return true;
    }
  }
  if (IsFreeCell(1, 1) && ((IsMarked(0, 0) && IsMarked(2, 2)) || (IsMarked(2, 0) && IsMarked(0, 2)))) {
    mLineCell = {1, 1};
    return true;
  }
  return false;
}

void TTicTacToeBoard::ComputerMove() { ComputerMove(LS50::TPlatform::GetTimer()); }

void TTicTacToeBoard::ComputerMove(unsigned seed) {
  TCellDraw draw(seed);
  auto randomFree = [&]() {
    for (int n = 0; n < kMaxDraws; ++n) {
      const TCellRef cell = draw.Next();
      if (IsFreeCell(cell.column, cell.row)) {
        mComputerCell = cell;
        return;
      }
    }
  };
  auto findFirstMark = [&]() {
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r)
        if (!mCells[c][r].bFree) mFirstMark = {c, r};
  };
  // A cell off the cross's row and column; free as long as the cross is the
  // only mark. Mends a nought drawn onto a marked cell of a board restored
  // from damaged states: the cell's freedom is checked too.
  auto firstReplyDraw = [&]() {
    for (int n = 0; n < kMaxDraws; ++n) {
      const TCellRef cell = draw.Next();
      if (cell.column != mFirstMark.column && cell.row != mFirstMark.row && IsFreeCell(cell.column, cell.row)) {
        mComputerCell = cell;
        return;
      }
    }
    randomFree();
  };
  auto blockOrRandom = [&]() {
    if (FindLineCell())
      mComputerCell = mLineCell;
    else
      randomFree();
  };
  if (mTurns < 1 || mTurns > 4) return;
  if (mWins < 2 && mTurns == 1) {
    findFirstMark();
    firstReplyDraw();
  } else if (mWins <= 0) {
    randomFree();
  } else if (mWins == 1) {
    blockOrRandom();
  } else if (mTurns == 1) {
    findFirstMark();
    const bool corner = (mFirstMark.column == 0 || mFirstMark.column == 2) && (mFirstMark.row == 0 || mFirstMark.row == 2);
    if (corner && IsFreeCell(1, 1))  // mends a nought onto a marked centre (damaged board)
      mComputerCell = {1, 1};
    else
      firstReplyDraw();
  } else {
    blockOrRandom();
    if (mTurns >= 3) {
      FlipOwners();
      if (FindLineCell()) mComputerCell = mLineCell;
      FlipOwners();
    }
  }
}

#pragma once
// The computer's side of the tic-tac-toe puzzle: the board of nine cells and
// the choice of the cell for the computer's nought. It plays harder the more
// games the player has won in the match: at random with no win, blocking the
// player's lines after one, and after two also taking the centre against a
// corner opening and completing its own lines.

#include "render/animated_sprite.h"
#include "render/sprite.h"

struct TTicTacToeCell {
  LS50::TSpritePtr mSprite;
  LS50::TAnimatedSpritePtr mMarkSprite;
  bool bOwnerX = true;
  bool bFree = true;
  bool bInstant = false;
};

struct TCellRef {
  int column = 0, row = 0;
  bool operator==(const TCellRef& o) const { return column == o.column && row == o.row; }
};

class TTicTacToeBoard {
 public:
  // Chooses mComputerCell from a fresh generator seeded with the platform's
  // millisecond timer; keeps it when nothing fits.
  void ComputerMove();
  // The same with a given seed: the same seed draws the same cells.
  void ComputerMove(unsigned seed);
  // A free cell that completes a line of three of the cells whose owner
  // flag is set; true and mLineCell set when there is one.
  bool FindLineCell();
  bool HasMarkNeighbour(int column, int row, int direction) const;
  void FlipOwners();

  TTicTacToeCell mCells[3][3];
  int mWins = 0;
  int mTurns = 0;
  TCellRef mComputerCell, mFirstMark, mLineCell;

 protected:
  bool IsMarked(int column, int row) const;
  bool IsFreeCell(int column, int row) const;
};

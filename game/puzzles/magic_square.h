#pragma once
// "magic_square": a three by three grid and nine number tiles. Tile 7 is
// fixed in the centre; tiles 3 and 5 come from the items "item.pzzl_3" and
// "item.pzzl_5"; the others wait on the shelf. Each row and column has its
// own sum, lit by a glow while it adds up; all six lines win
// ("magic_square.solved" one second later). A pair of pincers on the board
// can be taken ("magic_square.pincers.picked"). The cells are kept in
// "magic_square.cell_%d.number".

#include "scene/fx_sprite.h"
#include "puzzles/puzzle.h"

class TMagicSquare : public TPuzzle {
 public:
  static constexpr int kTiles = 9;
  static constexpr int kLines = 6;

  TMagicSquare();
  ~TMagicSquare() override;

  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;
  bool OnExtendedMouseEvent(LS50::TPoint p, int code) override;
  void Init() override;
  void Start() override {}
  void SaveState() override;
  void Skip() override;
  void RefreshTextures() override {}

  static LS50::TVec2 CellCentre(int cell);
  // What a hit on a tile's sprite does (the hit test is the caller's):
  // false when the tile cannot be taken (fixed, hidden or already held).
  bool TakeTile(int tile);
  // What a hit on the pincers does.
  void TakePincers();
  // The tile in the cell, -1 none; the tile in the hand, -1 none.
  int GetCellTile(int cell) const { return mCells[cell].mPiece; }
  int GetHeld() const { return mHeld; }
  bool IsLineOk(int line) const { return bLineOk[line]; }
  bool IsSolved() const { return bSolved; }
  bool IsTileShown(int tile) const { return mPieces[tile].mSprite->IsVisible(); }
  float GetGlowAlpha(int line) const { return mGlows[line]->mSpec.alpha; }

 private:
  struct sMagicPiece {
    LS50::TSpritePtr mSprite;
    int mNumber = 0;
    LS50::TVec2 mHome;
    bool bMovable = true;
    int mCell = -1;
    int mIndex = 0;
  };
  struct sMagicCell {
    int mPiece = -1;
    LS50::TVec2 mPos;
  };

  void UpdateLines();
  void PutPiece(int tile, int cell);
  void PickPiece(int tile);
  void ReturnPiece();
  bool UseItem();
  void RestoreCells();
  void SetTileShown(int tile, bool shown);

  LS50::TSpritePtr mBackground, mPincers;
  TFxSpritePtr mPincersShine;
  float mShineTimer = 10;
  LS50::TSpritePtr mCover;
  sMagicPiece mPieces[kTiles];
  sMagicCell mCells[kTiles];
  int mHeld = -1;
  LS50::TSpritePtr mHeldSprite;
  LS50::TSpritePtr mGlows[kLines];
  bool bLineOk[kLines] = {};
  bool bNumber3 = false, bNumber5 = false, bPincersPicked = false;
  LS50::TPoint mLastPoint{0, 0};
  bool bSolved = false;
  unsigned mWinTimer = 0;  // ms
};

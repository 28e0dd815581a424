#pragma once
// "mosaic_puzzle": twelve face-down tiles hiding six figures in pairs, and
// seven mosaic pieces that light when clicked. A click opens a tile; two
// open tiles are a pair: unequal ones turn face down after half a second,
// equal ones complete their figure after a second and leave the board.
// All six figures complete wins ("g.mosaic_puzzle.state" = "solved", two
// seconds later). The deal is kept in "mosaic_puzzle.%d_%d_category", each
// figure's completion in "mosaic_puzzle.<figure>.category".

#include "puzzles/puzzle.h"

class TMosaic_Puzzle : public TPuzzle {
 public:
  static constexpr int kCols = 4, kRows = 3, kFigures = 6, kPieces = 7;

  TMosaic_Puzzle();
  ~TMosaic_Puzzle() override;

  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  void Init() override;
  void Start() override { StartFrameClock(); }
  void SaveState() override {}
  void Skip() override;
  void RefreshTextures() override;

  static LS50::TVec2 TileCentre(int c, int r) { return LS50::TVec2(300.0f + 160 * c, 300.0f + 160 * r); }
  // What a click on a tile does: opens it when it is in play, face down
  // and no pair waits; false otherwise.
  bool OpenTile(int c, int r);
  // What a click on a piece does.
  void LightPiece(int piece);
  int GetFigure(int c, int r) const { return mTiles[c][r].mFigure; }
  bool IsOpen(int c, int r) const { return mTiles[c][r].bOpen; }
  bool IsActive(int c, int r) const { return mTiles[c][r].bActive; }
  bool IsComplete(int figure) const { return bFigureComplete[figure]; }
  bool IsPieceLit(int piece) const { return bPieceLit[piece]; }
  bool IsPairPending() const { return bFirstSelected && bSecondSelected; }

 private:
  struct TMosaicTile {
    LS50::TTexturePtr mFace;
    LS50::TSpritePtr mSprite;
    bool bOpen = false;
    bool bActive = true;
    int mFigure = 0;
  };
  void BuildTile(int c, int r, int figure);
  void Deal();
  bool Restore();
  void PairStep(float dt);

  LS50::TSpritePtr mBackground;
  LS50::TSpritePtr mPieces[kPieces];
  LS50::TTexturePtr mBlankTexture;
  LS50::TTexturePtr mFigureTextures[kFigures];
  bool bFirstSelected = false, bSecondSelected = false;
  bool bFigureComplete[kFigures] = {};
  bool bAllComplete = false, bFirstRun = false;
  int mFigureCount[kFigures] = {};
  int mFirstCol = 0, mFirstRow = 0, mSecondCol = 0, mSecondRow = 0;
  float mPairTimer = 0, mWinTimer = 0;
  LS50::TVec2 mPiecePos[kPieces];
  TMosaicTile mTiles[kCols][kRows];
  bool bPieceLit[kPieces] = {};
};

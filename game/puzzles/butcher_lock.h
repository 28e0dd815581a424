#pragma once
// "butcherlock_puzzle": a 3 x 3 board of picture pieces behind a frame
// with four arrows. Two pieces are gemstones the player brings; once both
// are in, each arrow shifts the column or row holding the stone gemstone
// by one cell with wrap-around, and the arrows follow the stone. The lock
// opens 1.5 s after the nine pieces stand in order. A handle item lies on
// the picture and can be taken. The board is saved after every move.

#include "puzzles/puzzle.h"

class TButcherLock_Puzzle : public TPuzzle {
 public:
  static constexpr int kSize = 3;
  static const int kShuffles[3][kSize * kSize];
  // ids[column][row]; solved when cell (i, j) holds i + 3 j + 1.
  static bool IsSolvedOrder(const int ids[kSize][kSize]);
  // One move of direction 0 up, 1 down, 2 left, 3 right on the stone's
  // column or row: the ids and the stone's cell after it.
  static void Shift(int ids[kSize][kSize], int* stoneColumn, int* stoneRow, int direction);

  TButcherLock_Puzzle();
  ~TButcherLock_Puzzle() override;

  void Init() override;
  void Start() override;
  void SaveState() override {}
  void Skip() override;
  void RefreshTextures() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseUp(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;

  // What a press on an arrow and its release do; the gemstone and the
  // handle as a press there does them.
  void PressArrow(int a);
  void Release();
  void TryInsertGemstone();
  bool PickHandle(LS50::TPoint p);

  int GetId(int column, int row) const { return mCells[column][row].mId; }
  void GetStone(int* column, int* row) const;
  int GetArrowTrack(int a) const { return mArrowTrack[a]; }
  LS50::TVec2 GetArrowPosition(int a) const { return mArrows[a]->mSpec.matrix.GetPosition(); }
  bool IsPlayable() const { return bPlayable; }
  bool IsMoving() const { return bMoving; }
  bool IsSolved() const { return bSolved; }

 private:
  struct sLockCell {
    LS50::TTexturePtr mTexture;
    int mX = 0, mY = 0, mHomeColumn = 0, mHomeRow = 0, mId = 0;
    bool bStone = false, bPiece2 = false;
    LS50::TSpritePtr mSprite;
  };

  LS50::TSpritePtr Add(int layer, const LS50::str& key, LS50::TVec2 at, bool topLeft);
  void InitCell(sLockCell& cell, int column, int row);
  void SetCellTexture(sLockCell& cell, const LS50::TTexturePtr& texture);
  bool LoadBoard();
  void ShuffleBoard();
  void MarkFirstRun();
  void SaveBoard(bool silent);
  void AnimateMove(float t);
  void CompleteMove();
  bool Hits(const LS50::TSpritePtr& sprite, LS50::TPoint p) const;
  void SetArrowTexture(int a, bool on);
  void Place(const LS50::TSpritePtr& sprite, LS50::TVec2 at) const;

  bool bSolved = false, bMoving = false, bFirstRun = false, bPlayable = false, bPressHeld = false;
  bool bStoneFading = false;
  LS50::TSpritePtr mArrows[4];
  LS50::TSpritePtr mFrameBorders, mFrame, mBackground, mBg;
  LS50::TSpritePtr mGhostPiece, mGhostArrowA, mGhostArrowB, mHandle;
  float mLastTime = 0;
  float mMoveClock = 0, mMoveDuration = 0.25f, mStoneFadeClock = 0;
  LS50::TVec2 mGrid[5][5];
  LS50::TVec2 mArrowPos[4][5];
  LS50::TVec2 mFrameBordersPos{629, 354.5f};
  int mStoneColumn = 1, mStoneRow = 1;
  int mArrowTrack[4] = {2, 2, 2, 2};
  int mDirection = 0;
  bool bGemstonePlaced = false, bGemstone2Placed = false;
  bool bArrowsFading = false, bGem2Fading = false;
  float mArrowFadeClock = 0, mGem2FadeClock = 0;
  sLockCell mCells[kSize][kSize];
};

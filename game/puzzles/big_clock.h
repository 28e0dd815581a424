#pragma once
// "bigclock_puzzle": a clock face cut into four square pieces in a 2 x 2
// grid with a fifth cell above the top right one; one cell is empty. Two
// of the pieces come from the bag. Two buttons turn the whole grid a
// quarter turn (each piece travels one cell and turns with it), a click
// slides a piece next to the empty cell into it. Solved when every piece
// stands in its cell with its rotation; the gears spin on for 3 s.

#include "core/base/rect.h"
#include "puzzles/puzzle.h"

class TBigClock : public TPuzzle {
 public:
  static constexpr int kPieces = 4, kCells = 5;
  // The cells' rectangles: 0 top left, 1 top right, 2 bottom left, 3 bottom
  // right, 4 above the top right one.
  static const LS50::TRect mCellRects[kCells];
  // The texture point that stays at the grid's centre for a piece in
  // that cell with that rotation ((0, 0) for anything else).
  static LS50::TVec2 GetPiecePosition(int cell, int rotation);
  static int TurnCell(int cell, bool clockwise);
  // Whether a piece in cell from may slide into the empty cell.
  static bool CanSlide(int from, int freeCell);
  static bool IsSolved(const int cells[kPieces], const int rotations[kPieces]);
  static const int kSolvedCell[kPieces], kSolvedRotation[kPieces];

  TBigClock();
  ~TBigClock() override;

  void Init() override;
  void Start() override {}
  void SaveState() override;
  void Skip() override;
  void RefreshTextures() override {}
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseUp(LS50::TPoint) override { return false; }
  bool OnMouseMove(LS50::TPoint p) override;

  // What a press of a turn button and a click on a cell do.
  void PressTurn(bool clockwise);
  void ClickCell(int cell);
  static int CellAt(LS50::TPoint p);

  int GetCell(int piece) const { return mPieces[piece].mCell; }
  int GetRotation(int piece) const { return mPieces[piece].mRotation; }
  int GetFreeCell() const { return mFreeCell; }
  bool IsBusy() const { return bBusy; }
  bool IsWon() const { return bWon; }
  bool IsPlayable() const { return bPlayable; }
  bool IsPieceShown(int piece) const { return mPieces[piece].sprite->IsVisible(); }

 private:
  struct sClockPiece {
    LS50::TSpritePtr sprite;
    float angle = 0, target = 0;
    LS50::TVec3 base{607, 486, 1};
    LS50::TVec2 anchorFrom, anchorTo;
    int mCell = 0, mRotation = 0;
    bool turning = false;
  };

  bool InsertPart();
  void TryMovePiece(int cell);
  void CheckWin();
  void UpdateRotation(float dt);
  void UpdateSlide(float dt);
  // from eased to to over duration with time (smoothstep, clamped).
  static LS50::TVec2 SmoothStep(const LS50::TVec2& from, const LS50::TVec2& to, float duration, float time);
  void SpinGears(float a);
  void PlacePiece(sClockPiece& piece);
  void PlaceKnob(float x, float y);
  void SetPlayable();
  bool RestoreArrangement();

  LS50::TSpritePtr mBackground, mGears[8], mCover, mTurnButton[2], mTurnGlow[2];
  bool bFlash[2] = {false, false};
  float mFlashClock = 0;
  LS50::TSpritePtr mFixedPiece, mKnob;
  sClockPiece mPieces[kPieces];
  bool bBusy = false;
  bool bTurningCw = true, bTurningCcw = true;  // the first frame settles the knob
  bool bSliding = false;
  int mMovingPiece = -1;
  float mSlideProgress = 0;
  int mFreeCell = 4;
  bool bPart1In = false, bPart2In = false;
  bool bWon = false;
  float mWinClock = 0;
  bool bPlayable = false;
  float mKnobAngle = 0;
};

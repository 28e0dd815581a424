#pragma once
// "statue_puzzle": a statue cut into four horizontal bands that slide
// sideways, endlessly repeating, while one of their buttons is held. It can
// be played once the ornament "item.uzor" is in its slot, and is solved when
// the three lower bands line up with the top one within 5 pixels.

#include "core/base/vec.h"
#include "puzzles/puzzle.h"

class TStatuePuzzle : public TPuzzle {
 public:
  struct TStatueRow {
    LS50::TSpritePtr mStripA, mStripB;
    int mStartStep = 0;
    float mOffsetA = 0, mOffsetB = 0;
    LS50::TVec3 mBase;
    int mWidth = 0;
  };
  // Lined up: at least three of the lower bands' six offsets lie strictly
  // within 5 pixels of the top band's first offset.
  static bool IsLinedUp(const float offsetsA[4], const float offsetsB[4]);
  // Moves both copies of a band by the step, each kept within -width..width
  // by a jump of two widths.
  static void SlideBand(float& offsetA, float& offsetB, float step, float width);

  TStatuePuzzle();
  ~TStatuePuzzle() override;

  void Init() override;
  void Start() override {}
  void SaveState() override;
  void Skip() override;
  void RefreshTextures() override {}
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseUp(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint) override { return false; }

  // Presses button i (0..3 left, 4..7 right) as a click on it does.
  void Press(int button);
  static LS50::TPoint ButtonCentre(int button);
  bool IsActive() const { return bActive; }
  float GetOffsetA(int row) const { return mRows[row].mOffsetA; }
  float GetOffsetB(int row) const { return mRows[row].mOffsetB; }
  int GetWidth(int row) const { return mRows[row].mWidth; }
  bool IsSolved() const { return bSolved; }

 private:
  bool UseItem();
  void CheckSolved();
  void PlaceRow(TStatueRow& row);

  LS50::TSpritePtr mBackground, mCover;
  LS50::TSpritePtr mButtons[8];
  int mPressedButton = -1;
  bool bReady = false;
  int mMovingRow = 0;
  bool bMoveRight = false;
  TStatueRow mRows[4];
  bool bActive = false;
  bool bSolved = false;
  LS50::TSpritePtr mSlot;
  bool bMoveSoundPlayed = false;
  float mMoveSoundTimer = 0;
};

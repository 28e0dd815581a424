#pragma once
// "case_puzzle": a suitcase lock of three letters, each of a left and a
// right half that roll through eight pictures on a click. Only once the
// code's hint is found ("case_puzzle.hint_found" = "found") does entering
// it (C, A, T: left and right values 1, 0, 6) open the lock; the slider
// moves, the lock opens, and after 2 s "case_puzzle.state" = "win" closes
// the puzzle. Each opening starts from new random letters.

#include "puzzles/puzzle.h"

class TCasePuzzle : public TPuzzle {
 public:
  static constexpr int kPlaces = 3, kCells = 6, kPictures = 8;
  static const int kCode[kPlaces];
  static LS50::TPoint CellPosition(int cell);
  static bool IsCode(const int left[kPlaces], const int right[kPlaces]);

  TCasePuzzle();
  ~TCasePuzzle() override;

  void Init() override;
  void Start() override {}
  void SaveState() override;
  void Skip() override;
  void RefreshTextures() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;

  // What a click on a cell does (cell 2k the left half of place k).
  void ClickCell(int cell);
  int GetValue(int cell) const { return cell % 2 ? mRight[cell / 2] : mLeft[cell / 2]; }
  bool IsRolling(int cell) const { return bRolling[cell]; }
  bool IsSolved() const { return bSolved; }
  bool IsLockOpen() const { return mLockOpen && mLockOpen->IsVisible(); }

 private:
  void SetHalfPicture(int cell);
  void CheckCode();
  LS50::TSpritePtr& Half(int cell) { return cell % 2 ? mRightHalves[cell / 2] : mLeftHalves[cell / 2]; }

  LS50::TSpritePtr mBackground, mCover, mLockOpen, mLockSlider, mLockClosed, mLettersBlur;
  LS50::TSpritePtr mLeftHalves[kPlaces];
  LS50::TSpritePtr mRightHalves[kPlaces];
  LS50::TSpritePtr mBlurs[kCells];
  LS50::TTexturePtr mSet2[kPictures], mSet1[kPictures];
  int mLeft[kPlaces] = {}, mRight[kPlaces] = {};
  float mOpenTime = 0;
  bool bSolved = false;
  bool bHintFound = false;
  bool bRecorded = false;
  bool bRolling[kCells] = {};
  float mRollTime[kCells] = {};
  bool bSwitched[kCells] = {};
};

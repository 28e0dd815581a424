#pragma once
// "safelock_puzzle": a safe door with three numbered dials; the middle one is
// missing until "item.safe_handle" is used on the puzzle. A click turns a
// dial on by one digit (the picture turns during 0.63 s); when a turn ends
// with 8, 5, 3 and the code's hint has been found, the safe opens: the
// handle shows after 1 s and after 3 s "g.safelock_puzzle.state" = "solved".

#include "core/base/vec.h"
#include "puzzles/puzzle.h"

class TSafeLock_Puzzle : public TPuzzle {
 public:
  static constexpr float kDigitAngle = 0.62831855f;
  static const int kCode[3];

  struct TSafeDial {
    LS50::TSpritePtr mTuner, mNumbers;
    int mDigit = 0;
    bool bTurning = false;
    bool bVisible = true;
    bool TurnDial(LS50::TPoint p);
    void Advance();
    void SetVisible(bool visible);
    void Turn(float angle);
  };

  TSafeLock_Puzzle();
  ~TSafeLock_Puzzle() override;

  void Init() override;
  void Start() override;
  void SaveState() override;
  void Skip() override;
  void RefreshTextures() override {}
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;

  static LS50::TPoint DialCentre(int dial);
  // A click on the dial (what OnMouseDown does on a hit).
  void ClickDial(int dial);
  int GetDigit(int dial) const { return mDials[dial].mDigit; }
  bool IsTurning() const { return bTurning; }
  bool IsOpened() const { return bOpened; }
  bool IsTunerPlaced() const { return bTunerPlaced; }
  bool IsHandleShown() const { return mHandle && mHandle->IsVisible(); }
  bool IsHintShown() const { return mHint && mHint->IsVisible(); }

 private:
  bool UseItem();

  bool bOpened = false;
  bool bTurning = false;
  bool bFirstRun = false;
  bool bHintFound = false;
  bool bSkipped = false;
  LS50::TSpritePtr mBackground, mHint, mShine;
  LS50::TSpritePtr mToggles[3];
  LS50::TSpritePtr mHandle, mCover, mEmptyDial;
  float mTimer = 0;
  LS50::TVec2 mDialPos[3];
  bool bHandleSoundPlayed = false;
  bool bTunerPlaced = false;
  TSafeDial mDials[3];
};

#pragma once
// "hospital_lock": six stacked rings, each showing one of fifteen
// positions (0 home; a click turns a ring by five, one third of a turn).
// Ring 3 is missing until "item.hospital_pzzl_piece" is used on the lock;
// it fades in, then the rings turn. All six home wins
// ("hospital_lock.solved"). A chip on the picture can be picked up. Every
// ring's position is kept in "hospital_lock.frame_%i" as it changes.

#include "puzzles/puzzle.h"
#include "render/animated_sprite.h"

class THospital_Lock : public TPuzzle {
 public:
  static constexpr int kRings = 6;
  static constexpr int kPositions = 15;

  THospital_Lock();
  ~THospital_Lock() override;

  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;
  void Init() override;
  void Start() override {}
  void SaveState() override {}
  void Skip() override;
  void RefreshTextures() override {}

  // The ring whose click rectangle holds the point, -1 none.
  int RingAt(LS50::TPoint p) const;
  // What a click on the chip does (the hit test is the caller's).
  void TakeChip();
  int GetRingPos(int ring) const { return mRingPos[ring]; }
  int GetRingFrame(int ring) const { return mRings[ring]->GetFrame(); }
  float GetRingAlpha(int ring) const { return mRings[ring]->mSpec.alpha; }
  bool IsTurning() const { return bTurning; }
  bool IsPieceFound() const { return bPieceFound; }
  bool IsInserting() const { return bInserting; }
  bool IsSolved() const { return bSolved; }
  bool IsChipShown() const { return mChip->IsVisible(); }

 private:
  bool UseItem();

  int mRingRects[kRings][4] = {};  // click rectangle of each ring (left, top, right, bottom)
  float mTimer = 0;
  LS50::TVec2 mRingOffsets[kRings];
  int mRingPos[kRings] = {};
  int mTurningRing = 0, mTurnSteps = 0;
  bool bFirstRun = false, bPieceFound = false, bInserting = false;
  LS50::TSpritePtr mBackground, mChip;
  LS50::TAnimatedSpritePtr mRings[kRings];
  bool bSolved = false, bTurning = false, bChipTaken = false, bMessageToggle = false;
};

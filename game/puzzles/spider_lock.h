#pragma once
// "spider_lock": a lock with seven chip slots joined by twelve grooves. Three
// numbered chips come from the inventory one at a time; after each, the
// chips are slid (a chip moves into the empty slot when a groove joins them)
// until the numbered chips sit in their target slots. Then a cover swells
// and falls and uncovers an arrow, a key and at last the clock detail, whose
// taking opens the lock ("spider_lock.state" = "win"). Falling pieces and
// inserted chips are mirrored on the scene's pictures.

#include "core/base/vec.h"
#include "puzzles/puzzle.h"

class TSpiderLock : public TPuzzle {
 public:
  static constexpr int kSlots = 7, kChips = 6, kPaths = 12;
  static const LS50::TVec2 kSlotPoints[kSlots];
  static const char* const kChipItems[3];
  // The groove joining two slots, -1 when none does.
  static int PathBetween(int a, int b);

  TSpiderLock();
  ~TSpiderLock() override;

  void Init() override;
  void Start() override;
  void SaveState() override;
  void Skip() override;
  void RefreshTextures() override {}
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;

  // What a click on chip i does on the board (the hit test needs a renderer).
  bool ClickChip(int chip);
  // What a click does while a chip is awaited: the chip from the hand, a
  // wrong item, or a hint with an empty hand.
  void UseItem();
  // Takes the uncovered object of stages 3, 6 and 9.
  void TakeObject();
  int GetStage() const { return mStage; }
  int GetChipSlot(int chip) const { return mChipSlot[chip]; }
  int GetSlotChip(int slot) const { return mSlotChip[slot]; }
  int GetAnim() const { return mAnim; }
  bool IsWon() const { return bWon; }
  bool IsChipShown(int chip) const { return mChips[chip]->IsVisible(); }
  LS50::TVec2 GetChipPosition(int chip) const;

 private:
  void ShowHint();
  void InsertChip(int k);
  void MoveChip(int from, int to);
  void CheckStage();
  void StartAnim(int type);
  bool SlideStep(float dt);
  bool FallStep(const LS50::TSpritePtr& sprite, float rate, float dt);
  bool SwellStep(const LS50::TSpritePtr& sprite, float dt);
  void ScenePic(const char* name, bool show);
  void PlaceChips(const int slots[kChips]);

  LS50::TSpritePtr mBackground;
  LS50::TSpritePtr mPanels[3], mCovers[3], mChips[kChips];
  LS50::TSpritePtr mArrow, mClockDetail, mKey;
  int mStage = 0;
  int mSlotChip[kSlots] = {};
  int mChipSlot[kChips] = {};
  LS50::TVec2 mPaths[kPaths][4];
  LS50::TVec2 mPath[4];
  LS50::TSpritePtr mMovingChip;
  float mMoveDuration = 0;
  int mAnim = 0;
  float mAnimTimer = 0;
  int mMessageIndex = 0;
  bool mTicking = true;
  bool bWon = false;  // "win" is written; the stage number no longer is
};

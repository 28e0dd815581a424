#pragma once
// "automat_puzzle": a slot machine of three drums (18 frames each) behind a
// case that a large button opens. Three seven stickers lie around it; the
// player picks them up, turns the drums with the buttons behind the case,
// sticks sevens onto the drums through their windows, pays with the coin
// and pulls the handle. The drums always stop at frames 0, 6 and 0; when
// the sticker offsets match, the cheese drops out and taking it solves the
// puzzle. Stickers, coin and win are saved when they change, the drum
// frames by SaveState.

#include "core/base/rect.h"
#include "puzzles/puzzle.h"
#include "render/animated_sprite.h"

class TAvtomat : public TPuzzle {
 public:
  static constexpr int kDrums = 3, kFrames = 18;
  // Whether a spin ends in a win with these sticker offsets (-1: none).
  static bool IsWinningOffsets(const int offsets[kDrums]);
  // The frame a seven stuck at offset shows while its drum is at frame.
  static int SevenFrame(int drumFrame, int offset) { return (drumFrame - offset + kFrames) % kFrames; }

  TAvtomat();
  ~TAvtomat() override;

  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseUp(LS50::TPoint) override { return false; }
  bool OnMouseMove(LS50::TPoint p) override;
  void Init() override;
  void Start() override {}
  void SaveState() override;
  void Skip() override;
  void RefreshTextures() override {}

  // What clicks do once the sprite under the pointer is known.
  void ClickCaseButton();
  void PickSticker(int s);
  void PullHandle();
  void StepDrum(int d, bool up);
  // A click in drum window i with the cursor's hand as it is.
  void ClickDrumWindow(int i);
  // A click in the coin slot; true when the item in hand is refused.
  bool ClickCoinSlot();
  void TakePrize();

  int GetDrumFrame(int d) const { return mDrumFrame[d]; }
  int GetOffset(int s) const { return mStickers[s].mOffset; }
  bool IsStuck(int s) const { return mStickers[s].bStuck; }
  int GetStuckDrum(int s) const { return mStickers[s].mDrum; }
  int GetSevenFrame(int s, int d) const { return mStickers[s].mSevens[d]->GetFrame(); }
  bool IsSevenShown(int s, int d) const { return mStickers[s].mSevens[d]->IsVisible(); }
  bool IsStickerTaken(int s) const { return bStickerTaken[s]; }
  bool IsCaseOpen() const { return bCaseOpen; }
  bool IsCoinPaid() const { return bCoinPaid; }
  bool IsAnimating() const { return bAnimating; }
  bool IsWon() const { return bWon; }

 private:
  struct sAvtomatSticker {
    LS50::TAnimatedSpritePtr mSevens[kDrums];
    bool bStuck = false;
    int mDrum = 0;
    // Frame of the drum when it was last stuck in this opening or the
    // saved one; -1 when it has none (never read uninitialised).
    int mOffset = -1;
    LS50::str mItem;
  };

  // The drums' windows, where stickers are stuck and taken off.
  static const LS50::TRect mDrumWindows[kDrums];

  void UpdateDrums();
  void CheckWin();
  void ShowCase(bool open);
  void PutInHand(const LS50::str& item, const LS50::TSpritePtr& fallback);
  bool Hits(const LS50::TSpritePtr& sprite, LS50::TPoint p) const;
  bool ReadDrumFrames();
  void SetSkipFor(bool available);

  LS50::TSpritePtr mOpenBg, mClosedBg, mOpenCover, mClosedCover;
  LS50::TSpritePtr mUp[kDrums], mUpGlow[kDrums], mDown[kDrums], mDownGlow[kDrums];
  LS50::TSpritePtr mCaseButton, mCaseGlow, mCheese, mCheeseCover, mCoin, mCoinCover;
  LS50::TAnimatedSpritePtr mHandle;
  LS50::TAnimatedSpritePtr mDrums[kDrums];
  sAvtomatSticker mStickers[kDrums];
  LS50::TSpritePtr mLoose[kDrums];
  bool bStickerTaken[kDrums] = {};
  int mDrumFrame[kDrums] = {9, 15, 3};
  bool bCaseOpen = false, bCoinPaid = false, bAnimating = false;
  int mAnimKind = 0;
  float mAnimTime = 0;
  float mDrumClock[kDrums] = {};
  int mStepDrum = 0, mStep = 1;
  bool bStepPending = false;
  bool bWon = false, bPrizeTaken = false;
};

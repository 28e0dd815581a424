#pragma once
// "photo_puzzle": six photographs on a chest of drawers, each with its own
// place in the picture. A click picks one up, a click on its place puts it
// there, anywhere else drops it back. All six in place open the drawer,
// which shows a butterfly. The button lying there from the start and the
// butterfly are handed out ("GreenObjectClicked1"); the second one taken
// solves the puzzle ("photo_puzzle.state" = "solved"). Every step is kept
// in global states as it happens.

#include "puzzles/puzzle.h"

class TPhoto_Puzzle : public TPuzzle {
 public:
  static constexpr int kPhotos = 6;

  TPhoto_Puzzle();
  ~TPhoto_Puzzle() override;

  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;
  bool OnExtendedMouseEvent(LS50::TPoint, int code) override { return code == 1; }
  void Init() override;
  void Start() override;
  void SaveState() override {}
  void Skip() override;
  void RefreshTextures() override {}

  // What a click does, given what it hit (the hit tests are the caller's):
  // photo, the first photograph hit other than the one in the hand (-1
  // none); onPlace, the point lies on the held photograph's place.
  enum class EItem { kNone, kButterfly, kButton };
  void Click(int photo, bool onPlace, EItem item);
  bool IsHolding() const { return bHolding; }
  int GetHeld() const { return mHeld; }
  bool IsPlaced(int photo) const { return mParts[photo].bPlaced; }
  bool IsOpening() const { return bOpening; }
  bool IsFirstRun() const { return bFirstRun; }
  bool IsItemShown(EItem item) const { return (item == EItem::kButton ? mButton : mButterfly)->IsVisible(); }
  float GetDrawerAlpha() const { return mDrawerOpen->mSpec.alpha; }

 private:
  struct sPhotoPart {
    LS50::TSpritePtr mSprite, mDragSprite;
    bool bPlaced = false;
    bool HitTest(LS50::TPoint p, const LS50::TDrawSpec& root) const { return mSprite->HitTest(p, root, 200, -1); }
    void SetDragPos(int x, int y) { mDragSprite->mSpec.matrix.SetPosition(LS50::TVec2(float(x), float(y))); }
    void SetDragging(bool dragging);
    void SetPlaced(bool placed);
  };
  void CheckAllPlaced();
  void Reveal(EItem item, float y);
  bool RevealAndMaybeSolve(EItem item);

  // The window clock, as the window's tasks read it (ms).
  float ClockMs();

  float mTimeLast = 0;
  LS50::TVec2 mPartHome[kPhotos], mPartTarget[kPhotos];
  LS50::TSpritePtr mBackground, mButterfly, mButton, mDrawerOpen, mCover;
  LS50::TSpritePtr mTargets[kPhotos];
  bool bFirstRun = false, bHolding = false, bOpening = false, bItemTaken = false;
  int mHeld = 0;
  sPhotoPart mParts[kPhotos];
};

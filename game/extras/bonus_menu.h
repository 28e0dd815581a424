#pragma once
// The bonus menu ("BonusMenu"): the bonus chapter, the strategy guide and
// the extras hub, with five pictures crossfading in turn. The bonus chapter
// opens once the current player finished the main game, the extras once
// the player finished the bonus chapter (read once, when the menu opens);
// a padlock lies over a locked pair.

#include "extras/extras_screen.h"

class TBonusMenu : public TExtrasScreen {
 public:
  TBonusMenu();
  ~TBonusMenu() override;

  EXTRAS_WINDOW_IDENTITY(TBonusMenu)

  void Draw() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint point) override;

  bool IsBonusOpen() const;
  bool AreExtrasOpen() const;
  float GetPictureAlpha(int i) const { return mCaseSprites[i]->mSpec.alpha; }

 protected:
  void Update(float dt) override;
  bool UpdatesAfterFade() const override { return true; }

 private:
  void ReadUnlocks();
  // The buttons in the order they are drawn and released.
  std::vector<TMyButton*> DrawOrder() const;

  LS50::TSpritePtr mRoot, mPanel;
  LS50::TSpritePtr mCaseSprites[7];
  TMyButton* mCloseButton;
  TMyButton* mBonusButton;
  TMyButton* mBonusLockedButton;
  TMyButton* mGuideButton;
  TMyButton* mExtrasLockedButton;
  TMyButton* mExtrasButton;
  float mCrossfadeLeft = 1.0f;
  int mCurrentPicture = 0;
  float mCrossfadeTime = 0;
  bool bCrossfading = false;
};

#pragma once
// The help pages ("Help"): two pages of pictures and texts with next, back
// and close. The page shown and the two paging buttons follow the page
// number on the next tick.

#include "extras/extras_screen.h"

class THelp : public TExtrasScreen {
 public:
  THelp();
  ~THelp() override;

  EXTRAS_WINDOW_IDENTITY(THelp)

  void Draw() override;
  bool OnMouseDown(LS50::TPoint point) override;
  // Release and hover tests in the order next, back, close.
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;

  int GetPage() const { return mPage; }

 protected:
  void Update(float dt) override;

 private:
  LS50::TSpritePtr mRoot;
  LS50::TSpritePtr mPages[3];  // 1 and 2
  int mPage = 1;
  TMyButton* mCloseButton;
  TMyButton* mNextButton;
  TMyButton* mBackButton;
};

#pragma once
// The page of the studio's other games ("More"): eight game pictures on a
// panel that fades in over a screen darkened to half; a picture lights up
// under the pointer and a click opens its web page (http and https only).
// Drawn in screen coordinates; the pointer is turned into them before the
// hit tests, so the page answers wherever its window lies.

#include "extras/extras_screen.h"
#include "ui/text_sprite.h"

struct sMoreEntry {
  LS50::TSpritePtr mPicture, mHighlight;
  LS50::TVec2 mPos;
  void Init(const LS50::str& key, const LS50::TVec2& pos, const LS50::TSpritePtr& parent);
  // Shows the highlight exactly when the picture's opaque pixels are hit.
  bool HitTest(LS50::TPoint point);
};

class TMore : public TExtrasScreen {
 public:
  TMore();
  ~TMore() override;

  EXTRAS_WINDOW_IDENTITY(TMore)

  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  void PostDraw() override {}
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;

  bool IsAppearing() const { return bAppearing; }
  bool IsClosing() const { return bClosing; }
  float GetPanelAlpha() const { return mPanel ? mPanel->mSpec.alpha : 0; }
  // The last address handed to the system (tests).
  const LS50::str& GetLastOpened() const { return mLastOpened; }

 protected:
  void Update(float dt) override;

 private:
  sMoreEntry mEntries[8];
  LS50::TSpritePtr mPanel;
  TMyButton* mCloseButton = nullptr;
  bool bAppearing = false;
  bool bClosing = false;
  boost::shared_ptr<LS50::TTextSprite> mTitle;
  LS50::str mLastOpened;
};

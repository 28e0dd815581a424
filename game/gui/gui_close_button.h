#pragma once
// The display's close button of card scenes: a labelled button on a backing
// plate at the bottom edge that slides up into view when a hidden-object
// scene comes and down out of it when it goes (100 px/s). Owned, updated and
// drawn by the heads-up display, which decides what a click does. Main
// thread only.

#include <memory>

#include "core/base/rect.h"
#include "core/base/vec.h"
#include "render/sprite.h"

class TPuzzle_Button;

class TGuiCloseButton {
 public:
  TGuiCloseButton();
  ~TGuiCloseButton();

  // Starts the slide up (true) or down (false).
  void SetVisible(bool visible);
  bool IsVisible() const { return bCloseVisible; }
  bool IsAppearing() const { return bCloseAppear; }
  bool IsDisappearing() const { return bCloseDisappear; }
  // The saved state: positions as they were, the slide from the flag.
  void Restore(const LS50::TVec3& backing, const LS50::TVec3& button, bool visible);
  const LS50::TVec3& GetBackingPos() const { return mCloseSpritePos; }
  const LS50::TVec3& GetButtonPos() const { return mCloseButtonPos; }

  void Update(float dt);
  void Draw();
  // True when the press lands on the button (it shows its pressed look).
  bool OnMouseDown(const LS50::TPoint& p);
  bool OnMouseUp(const LS50::TPoint& p);
  bool OnMouseMove(const LS50::TPoint& p);
  TPuzzle_Button* GetButton() const { return mButton.get(); }

 private:
  void Place();

  LS50::TSpritePtr mBacking;
  std::unique_ptr<TPuzzle_Button> mButton;
  bool bCloseVisible = false, bCloseAppear = false, bCloseDisappear = true;
  LS50::TVec3 mCloseSpritePos{382, 775, 1}, mCloseButtonPos{481, 782, 1};
};

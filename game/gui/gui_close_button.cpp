// The display's close button of card scenes: a labelled button on a backing
// plate at the bottom edge that slides up into view when a hidden-object
// scene comes and down out of it when it goes (100 px/s).
#include "gui/gui.h"
#include "gui/puzzle_buttons.h"
#include "media/resource_manager.h"
#include "render/draw_spec.h"

namespace {

const float kSlideSpeed = 100;  // px/s
const float kBackingShown = 725, kBackingHidden = 775;
const float kButtonShown = 732, kButtonHidden = 782;

}  // namespace

void TGui::BuildCloseButton() {
  mCloseButton.reset(new TPuzzle_Button(481, 782, "pickupwindow.ok_down", "pickupwindow.ok_over", "puzzle_close",
                                        "white", LS50::TVec2(25, 3)));
  mCloseSprite = LS50::TSprite::Create(0, TResourceManager::Instance()->GetTexture("puzzle_close_bttm"));
  mCloseSprite->mSpec.centre = LS50::TVec2(0, 0);
  mCloseSprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mCloseButton->SetAlpha(1, true, true, true);
  PlaceCloseButton();
}

void TGui::SetCloseButtonVisible(bool visible) {
  bCloseVisible = visible;
  bCloseAppear = visible;
  bCloseDisappear = !visible;
}

void TGui::UpdateCloseButton(float dt) {
  const float step = kSlideSpeed * dt;
  if (bCloseAppear) {
    mCloseSpritePos.y -= step, mCloseButtonPos.y -= step;
    if (mCloseSpritePos.y < kBackingShown || mCloseButtonPos.y < kButtonShown) {
      mCloseSpritePos.y = kBackingShown, mCloseButtonPos.y = kButtonShown;
      bCloseAppear = false;
    }
  } else if (bCloseDisappear) {
    mCloseSpritePos.y += step, mCloseButtonPos.y += step;
    if (mCloseSpritePos.y > kBackingHidden || mCloseButtonPos.y > kButtonHidden) {
      mCloseSpritePos.y = kBackingHidden, mCloseButtonPos.y = kButtonHidden;
      bCloseDisappear = false;
    }
  } else {
    return;
  }
  PlaceCloseButton();
}

void TGui::PlaceCloseButton() {
  mCloseSprite->mSpec.matrix.SetPosition(LS50::TVec2(mCloseSpritePos.x, mCloseSpritePos.y));
  mCloseButton->SetPosition(int(mCloseButtonPos.x), int(mCloseButtonPos.y));
}

void TGui::DrawCloseButton() {
  // Fully down it lies below the screen's edge.
  if (!bCloseVisible && !bCloseDisappear) return;
  mCloseSprite->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), 0);
  mCloseButton->Draw();
}

bool TGui::CloseButtonMouseDown(const LS50::TPoint& p) { return bCloseVisible && mCloseButton->OnMouseDown(p); }
bool TGui::CloseButtonMouseUp(const LS50::TPoint& p) { return bCloseVisible && mCloseButton->OnMouseUp(p); }
bool TGui::CloseButtonMouseMove(const LS50::TPoint& p) { return bCloseVisible && mCloseButton->OnMouseMove(p); }

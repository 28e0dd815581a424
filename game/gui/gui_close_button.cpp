#include "gui/gui_close_button.h"

#include "media/resource_manager.h"
#include "gui/puzzle_buttons.h"
#include "render/draw_spec.h"

namespace {

const float kSlideSpeed = 100;  // px/s
const float kBackingShown = 725, kBackingHidden = 775;
const float kButtonShown = 732, kButtonHidden = 782;

}  // namespace

TGuiCloseButton::TGuiCloseButton()
    : mButton(new TPuzzle_Button(481, 782, "pickupwindow.ok_down", "pickupwindow.ok_over", "puzzle_close", "white",
                                 LS50::TVec2(25, 3))) {
  mBacking = LS50::TSprite::Create(0, TResourceManager::Instance()->GetTexture("puzzle_close_bttm"));
  mBacking->mSpec.centre = LS50::TVec2(0, 0);
  mBacking->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mButton->SetAlpha(1, true, true, true);
  Place();
}

TGuiCloseButton::~TGuiCloseButton() = default;

void TGuiCloseButton::SetVisible(bool visible) {
  bCloseVisible = visible;
  bCloseAppear = visible;
  bCloseDisappear = !visible;
}

void TGuiCloseButton::Restore(const LS50::TVec3& backing, const LS50::TVec3& button, bool visible) {
  mCloseSpritePos = backing;
  mCloseButtonPos = button;
  SetVisible(visible);
  Place();
}

void TGuiCloseButton::Update(float dt) {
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
  Place();
}

void TGuiCloseButton::Place() {
  mBacking->mSpec.matrix.SetPosition(LS50::TVec2(mCloseSpritePos.x, mCloseSpritePos.y));
  mButton->SetPosition(int(mCloseButtonPos.x), int(mCloseButtonPos.y));
}

void TGuiCloseButton::Draw() {
  // Fully down it lies below the screen's edge.
  if (!bCloseVisible && !bCloseDisappear) return;
  mBacking->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), 0);
  mButton->Draw();
}

bool TGuiCloseButton::OnMouseDown(const LS50::TPoint& p) { return bCloseVisible && mButton->OnMouseDown(p); }
bool TGuiCloseButton::OnMouseUp(const LS50::TPoint& p) { return bCloseVisible && mButton->OnMouseUp(p); }
bool TGuiCloseButton::OnMouseMove(const LS50::TPoint& p) { return bCloseVisible && mButton->OnMouseMove(p); }

// The display's flashlight: once picked up, a switch at the lower left;
// switched on, a soft light spot follows the pointer and a ray is drawn from
// the switch towards it, flickering for a second when switched on and every
// eight seconds.
#include <algorithm>
#include <cmath>

#include "widgets/overlay_cursor.h"
#include "gui/gui.h"
#include "gui/gui_text.h"
#include "media/sound_system.h"
#include "media/resource_manager.h"

namespace {

const float kFlickerCycle = 8;  // s
const int kAdditive = 2;
const float kTorchHighest = 0;  // rad: level
const LS50::TVec2 kPivot(103, 536);

LS50::TSpritePtr Make(const char* key, int layer, const LS50::TVec2& at, const LS50::TVec2& centre) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, TResourceManager::Instance()->GetTexture(key));
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.centre = centre;
  sprite->mSpec.matrix.SetPosition(at);
  return sprite;
}

LS50::TDrawSpec Plain() { return LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0); }

// Position row kept; the linear part becomes rotate(angle) * scale(sx, sy).
void Orient(LS50::TSprite& sprite, float sx, float sy, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  sprite.mSpec.matrix(0, 0) = sx * c, sprite.mSpec.matrix(0, 1) = sx * s;
  sprite.mSpec.matrix(1, 0) = -sy * s, sprite.mSpec.matrix(1, 1) = sy * c;
}

}  // namespace

void TGui::BuildFlashlight() {
  mLightSpot = Make("gui.flash_light_spot", 0, LS50::TVec2(0, 0), LS50::TVec2(0, 0));
  if (const LS50::TTexturePtr& t = mLightSpot->GetTexture())
    mLightSpot->mSpec.centre = LS50::TVec2(t->GetWidth() / 2.0f, t->GetHeight() / 2.0f);
  mLightSpot->mSpec.blendMode = kAdditive;
  mLightSpot->SetVisible(false);
  mLightRay = Make("gui.flashlight_ray", 0, kPivot, LS50::TVec2(-70, 100));
  mLightRay->mSpec.blendMode = kAdditive;
  mSwitchOn = Make("gui.switch_on", 10, kPivot, LS50::TVec2(105, 39));
  mSwitchOff = Make("gui.switch_off", 10, kPivot, LS50::TVec2(105, 39));
  mSwitchOn->SetVisible(false);
  mSwitchOff->SetVisible(false);
}

void TGui::PickFonarik(bool on) {
  bFonarikPicked = on;
  SetFonarikEnabled(on);
}

void TGui::SetFonarikEnabled(bool enabled) {
  if (!bFonarikPicked) return;
  bFonarikEnabled = enabled;
  bFonarikOn = false;
  mSwitchOff->SetVisible(enabled);
  mSwitchOn->SetVisible(false);
  mLightSpot->SetVisible(false);
}

void TGui::FonarikOn() {
  if (bFonarikOn || !bFonarikPicked) return;
  bFonarikOn = true;
  mLightSpot->SetVisible(true);
  mSwitchOn->SetVisible(true);
  mSwitchOff->SetVisible(false);
  mFlickerTime = 0;
  TSoundSystem::Instance()->PlaySound("fonarik", false);
}

void TGui::FonarikOff() {
  if (!bFonarikOn || !bFonarikPicked) return;
  bFonarikOn = false;
  mLightSpot->SetVisible(false);
  mSwitchOn->SetVisible(false);
  mSwitchOff->SetVisible(true);
}

void TGui::UpdateFlashlight(float dt) {
  if (bFonarikOn) {
    mFlickerTime += dt;
    if (mFlickerTime > kFlickerCycle) mFlickerTime = 0;
    const double t = mFlickerTime;
    mFlickerAlpha = t < 1 ? float(t * std::sin(32 * t) * 0.25 + t / 1.25) : 1.0f;
    mLightSpot->mSpec.alpha = mLightRay->mSpec.alpha = mFlickerAlpha;
  }
  if (bSwitchGrow) mSwitchScale = std::min(1.1f, mSwitchScale + 0.5f * dt);
  else if (bSwitchShrink) mSwitchScale = std::max(1.0f, mSwitchScale - 0.5f * dt);
  if (bSwitchGrow || bSwitchShrink) Orient(*mSwitchOff, mSwitchScale, mSwitchScale, 0);
}

// Never ends the display's handling of the press.
void TGui::FlashlightMouseDown(const LS50::TPoint& p) {
  if (mSwitchOff->HitTest(p, Plain(), -1, 0))
    FonarikOn();
  else if (mSwitchOn->HitTest(p, Plain(), -1, 0))
    FonarikOff();
}

void TGui::FlashlightMouseMove(const LS50::TPoint& p) {
  mLightSpot->mSpec.matrix.SetPosition(LS50::TVec2(float(p.x), float(p.y)));
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  const LS50::str tip = GuiText("gui_flashlight_text");
  if (mSwitchOff->HitTest(p, Plain(), -1, 0)) {
    bSwitchGrow = true, bSwitchShrink = false;
    if (cursor) cursor->ShowCursorText(tip, false);
  } else {
    if (cursor) cursor->HideCursorText(tip);
    bSwitchShrink = true, bSwitchGrow = false;
  }
  if (!bFonarikOn) return;
  const float dx = std::max(float(p.x) - kPivot.x, 90.0f), dy = float(p.y) - kPivot.y;
  mRayAngle = std::atan(dy / dx);
  const float d = std::max(std::sqrt(dx * dx + dy * dy) / 1066.0f, 220.0f / 1066.0f);
  Orient(*mLightRay, 2.5f * d, 1.6f - 0.8f * d, mRayAngle);
  // Mends the lit torch drawn over the location's plaque just above it when
  // aimed high: it tips up no further than level; the ray still follows.
  Orient(*mSwitchOn, 1, 1, std::max(mRayAngle + 0.12f, kTorchHighest));
}

// The display's slide moves the switches only.
void TGui::PlaceFlashlight(const LS50::TVec2& offset) {
  mSwitchOn->mSpec.matrix.SetPosition(kPivot + offset);
  mSwitchOff->mSpec.matrix.SetPosition(kPivot + offset);
}

bool TGui::GetShownTorch(LS50::TRect* box) const {
  const LS50::TSpritePtr& shown = mSwitchOn->IsVisible() ? mSwitchOn : mSwitchOff;
  if (!shown->IsVisible()) return false;
  // The torch lies along the bottom of the switch pictures, below the
  // location's plaque (images/hud/switch_*.png).
  const LS50::TRect kTorch(84, 50, 206, 78);
  const LS50::TVec3& at = shown->mSpec.matrix.row[2];
  const int left = int(at.x - shown->mSpec.centre.x), top = int(at.y - shown->mSpec.centre.y);
  *box = LS50::TRect(left + kTorch.left, top + kTorch.top, left + kTorch.right, top + kTorch.bottom);
  return true;
}

/*
 * Builds a picture button whose caption is a separate text sprite, and draws the two as one. The
 * constructor loads the pictures, looks the caption up in the string table and places the text;
 * Draw paints the base button first and the text after it, so the caption lands on top.
 */
#include "puzzles/puzzle_button.h"

#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "play/resource_manager.h"
#include "render/draw_spec.h"

namespace {

LS50::TColor CaptionColour(const LS50::str& name) {
  if (name == "black") return LS50::TColor(0, 0, 0, 1);
  if (name == "gold") return LS50::TColor(1.0f, 0.85f, 0.4f, 1);
  return LS50::TColor(1, 1, 1, 1);
}

LS50::str StringText(const LS50::str& label) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  // Without a platform or a string table the label itself becomes the caption.
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(label) : label;
}

}  // namespace

TPuzzle_Button::TPuzzle_Button(int x, int y, const LS50::str& normalKey, const LS50::str& downKey,
                               const LS50::str& captionLabel, const LS50::str& colour, LS50::TVec2 captionOffset) {
  TResourceManager* resources = TResourceManager::Instance();
  const LS50::TTexturePtr down = resources->GetTexture(downKey);
  SetStateTexture(down, kOn);
  SetStateTexture(down, kPressed);
  SetStateTexture(resources->GetTexture(normalKey), kNormal);
  SetPosition(x, y);
  const int width = GetHitRect().width, height = GetHitRect().height;
  // A width or height of zero falls back to 120 or 40, so the text sprite still gets an area.
  mCaption = LS50::TTextSprite::Create(width > 0 ? width : 120, height > 0 ? height : 40, 0, "fonts/trajanpro.mvec", 22,
                                       CaptionColour(colour), 1);
  mCaption->SetText(StringText(captionLabel));
  mCaption->mSpec = LS50::TDrawSpec(LS50::TVec2(x + captionOffset.x, y + captionOffset.y), 1.0f, 1.0f,
                                    LS50::TDrawSpec::kUseCentre);
  mCaption->mSpec.centre = LS50::TVec2(0, 0);
}

TPuzzle_Button::~TPuzzle_Button() { mCaption.reset(); }

void TPuzzle_Button::Draw() {
  TMyButton::Draw();
  if (mSpriteTreeMode) return;
  // The alpha is copied at each draw, so the caption fades together with the button.
  mCaption->mSpec.alpha = GetAlpha();
  mCaption->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

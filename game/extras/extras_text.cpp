/*
 * Looks up label texts and builds the positioned sprites of a text record, with an optional shadow
 * hung under the text sprite.
 */
#include "extras/extras_text.h"

#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "render/draw_spec.h"

namespace {
void PlaceText(const LS50::TSpritePtr& sprite, const LS50::TVec2& pos) {
  sprite->mSpec.matrix.SetPosition(pos);
  sprite->mSpec.centre = LS50::TVec2(0, 0);
  sprite->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
}
}  // namespace

LS50::str ExtrasString(const LS50::str& label) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(label) : label;
}

// Only the size of the rectangle reaches the sprites: width right - left, height bottom - top. A
// pos of (192, 168) gives mPos (100, 100). The blend flag changes the background sprite alone.
extras::sHelpText::sHelpText(const LS50::str& text, const LS50::TVec2& pos, int left, int top, int right, int bottom, int size,
                     float r, float g, float b, float a, int align, bool blend, const LS50::str& font, bool shadow)
    : mText(text), mLeft(left), mTop(top), mRight(right), mBottom(bottom), mSize(size), mColor{r, g, b, a},
      mAlign(align), mPos(pos.x - 92, pos.y - 68) {
  mBackground = LS50::TSprite::Create(0, LS50::TTexturePtr());
  PlaceText(mBackground, mPos);
  if (blend) mBackground->mSpec.blendMode = 1;
  mTextSprite = LS50::TTextSprite::Create(right - left, bottom - top, 0, font, size, LS50::TColor(r, g, b, a), 0);
  mTextSprite->SetText(text);
  mTextSprite->SetAlignment(align);
  PlaceText(mTextSprite, mPos);
  if (!shadow) return;
  boost::shared_ptr<LS50::TTextSprite> black =
      LS50::TTextSprite::Create(right - left, bottom - top, 0, font, size, LS50::TColor(0, 0, 0, 1), -1);
  black->SetText(text);
  black->SetAlignment(align);
  // As a child, the shadow is placed relative to the text: with the text at (100, 100) it lands at
  // (102, 102).
  PlaceText(black, LS50::TVec2(2, 2));
  mTextSprite->AddChild(black, false);
}

/*
 * Sets up a 1024 by 768 window that draws one fader sprite, and nothing at all until CreateFader
 * has run and the sprite's alpha has been raised above its starting 0.
 */
#include "cutscenes/fx_screen.h"

#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/draw_scope.h"
#include "render/texture.h"

TFX_Screen::TFX_Screen(const LS50::str& name) {
  SetName(name);
  SetPosition(0, 0);
  SetSize(1024, 768);
}

void TFX_Screen::CreateFader() {
  mFader = LS50::TSprite::Create(0, LS50::TTexture::Get("images/bgs/blackbg.png"));
  mFader->mSpec.alpha = 0.0f;
  mFader->mSpec.flags = LS50::TDrawSpec::kUseCentre;
}

void TFX_Screen::Draw() {
  if (!mFader || mFader->mSpec.alpha <= 0.0f) return;
  LS50::T2dScopeIfNeeded scope;
  mFader->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

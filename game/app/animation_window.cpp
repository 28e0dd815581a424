/*
 * Splits the work between set-up and drawing: Init reads the style and asks for the texture, and
 * Draw makes the sprite once the texture has loaded. Until then, or with no texture, the window
 * draws nothing.
 */
#include "app/animation_window.h"

#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/window_style.h"

void TAnimationWindow::Init(LS50::TWindowStyle& style) {
  LS50::TWindow::Init(style);
  const LS50::str name = style.GetString("anim", LS50::str());
  mTimeline = style.GetString("timeline", "main");
  if (name.ByteLength() == 0) return;
  mTexture = LS50::TAnimatedTexture::Get(name, false);
  if (!mTexture) LS50::Trace(LS50::str::Printf("AnimationWindow: no animation %s", name.c_str()));
}

void TAnimationWindow::Draw() {
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  if (!mTexture || !renderer || !renderer->Is2d() || mTexture->GetLoadState() != LS50::TAsset::kLoaded) return;
  // Runs once: making the sprite again on a later frame would restart the timeline.
  if (!mSprite) {
    mSprite = LS50::TAnimatedSprite::Create(0);
    mSprite->SetTexture(mTexture);
    mSprite->PlayAnimation(mTimeline);
  }
  mSprite->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

/*
 * Shows textures stretched to the size of their window. Init turns style keys into textures, and
 * Draw passes the fitting one to DrawStretched, which skips the frame while the texture is not
 * ready.
 */
#include "app/image_window.h"

#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/window_style.h"

namespace {

// A missing or empty style key gives a null texture, which the drawing code accepts.
LS50::TTexturePtr TextureOf(LS50::TWindowStyle& style, const char* key) {
  LS50::str name = style.GetString(key, LS50::str());
  return name.ByteLength() ? LS50::TTexture::Get(name) : LS50::TTexturePtr();
}

}  // namespace

void DrawStretched(const LS50::TTexturePtr& texture, int width, int height) {
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  // Not yet loaded: drawn from the frame after its load.
  if (!texture || !renderer || !renderer->Is2d() || texture->GetLoadState() != LS50::TAsset::kLoaded) return;
  const float w = float(texture->GetWidth()), h = float(texture->GetHeight());
  // Guards the divisions below.
  if (w <= 0 || h <= 0) return;
  LS50::TDrawSpec spec(LS50::TVec2(0, 0), 1.0f, 1.0f, LS50::TDrawSpec::kUseCentre);
  // A 400 by 300 texture in an 800 by 150 window is scaled by 2 and 0.5; proportions are not kept.
  spec.matrix.Scale(float(width) / w, float(height) / h);
  texture->Draw(spec);
}

void TImageWindow::Init(LS50::TWindowStyle& style) {
  LS50::TWindow::Init(style);
  mTexture = TextureOf(style, "image");
}

void TImageWindow::Draw() { DrawStretched(mTexture, GetWidth(), GetHeight()); }

void TImageButton::Init(LS50::TWindowStyle& style) {
  LS50::TButton::Init(style);
  mStates[kNormal] = TextureOf(style, "image");
  mStates[kPressed] = TextureOf(style, "pressed");
  mStates[kHover] = TextureOf(style, "hover");
}

const LS50::TTexturePtr& TImageButton::GetStateTexture(int state) const {
  // A state outside 0 to 2, or one without a picture, falls back to the normal picture, which may
  // itself be null.
  return state >= 0 && state < 3 && mStates[state] ? mStates[state] : mStates[kNormal];
}

void TImageButton::Draw() { DrawStretched(GetStateTexture(GetVisualState()), GetWidth(), GetHeight()); }

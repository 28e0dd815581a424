#include "ui/image.h"

#include <cmath>

#include "core/services/platform.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace LS50 {

namespace {

void RequestRedraw() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
}

int Rounded(float value) { return static_cast<int>(value + 0.5f); }

}  // namespace

TImage::TImage(bool small) {
  if (small) SetFlagsAtConstruction(kWindowOwnDraw);
  // An image starts opaque; SetAlpha and Init take it back when it is not.
  AddFlags(kWindowOpaque);
}

TImage::~TImage() {}

void TImage::SizeToTexture() {
  if (!mTexture) return;
  const int w = Rounded(static_cast<float>(mTexture->GetWidth()) * mScale);
  const int h = Rounded(static_cast<float>(mTexture->GetHeight()) * mScale);
  if (mRotated) SetSize(h, w);
  else SetSize(w, h);
}

void TImage::SetTexture(const boost::shared_ptr<TTexture>& texture, float scale) {
  mTexture = texture;
  mScale = scale;
  SizeToTexture();
  RequestRedraw();
}

void TImage::SetAlpha(float alpha) {
  mAlpha = alpha;
  if (alpha == 1.0f && mTexture && !mTexture->HasAlpha()) AddFlags(kWindowOpaque);
  else ClearFlags(kWindowOpaque);
  RequestRedraw();
}

void TImage::SetDrawFlags(int flags) {
  mDrawFlags = flags;
  RequestRedraw();
}

void TImage::SetRotated(bool on) {
  if (on != mRotated) {
    mRotated = on;
    SizeToTexture();
  }
  RequestRedraw();
}

void TImage::Init(TWindowStyle& style) {
  str name = style.GetString("image", "");
  const str mask = style.GetString("mask", "");
  float scale = static_cast<float>(style.GetNumber("scale", 1.0));
  const bool alpha = style.GetBool("alpha", false);
  const bool mipmap = style.GetBool("mipmap", false);
  if (style.GetBool("hflip", false)) mDrawFlags |= 0x11;
  if (style.GetBool("vflip", false)) mDrawFlags |= 0x12;
  mRotated = style.GetBool("rotate", false);
  const bool autoscale = style.GetBool("autoscale", false);

  if (alpha) {
    name += str("?alpha,");
    ClearFlags(kWindowOpaque);
  }
  if (mipmap) name += str(alpha ? "mipmap," : "?mipmap,");

  boost::shared_ptr<TTexture> texture;
  if (style.GetString("image", "").ByteLength() > 0) {
    if (mask.ByteLength() > 0) {
      texture = TTexture::Get(name, mask);
    } else {
      texture = TTexture::Get(name);
      if (texture && texture->HasAlpha()) ClearFlags(kWindowOpaque);
    }
    // A damaged picture loads as a texture without pixels.
    mPictureMissing = !texture || texture->GetWidth() == 0 || texture->GetHeight() == 0;
    // The style's name: the window takes it only in TWindow::Init below (the line named no window).
    if (!texture)
      Trace(str::Printf("Bitmap \"%s\": no texture %s", style.GetString("name", "").c_str(), name.c_str()));
  }
  if (texture && scale == 1.0f && autoscale) {
    int width = 0, height = 0;
    bool fullScreen = false;
    if (TPlatform* platform = TPlatform::GetInstance()) platform->GetDisplayMode(&width, &height, &fullScreen);
    // Without a display mode (no platform yet) the picture keeps its size.
    if (width > 0 && height > 0) {
      scale = AutoScale(width, height, static_cast<float>(texture->GetWidth()),
                        static_cast<float>(texture->GetHeight()));
    }
  }
  SetTexture(texture, scale);
  TWindow::Init(style);
}

void TImage::PostChildrenInit(TWindowStyle& style) {
  if (mPictureMissing && GetWidth() == 0 && GetHeight() == 0 && style.GetInt("w", 0) == 0 &&
      style.GetInt("h", 0) == 0)
    FitToChildren();
  TWindow::PostChildrenInit(style);
}

float TImage::AutoScale(int displayWidth, int displayHeight, float textureWidth, float textureHeight) {
  const float sx = textureWidth == 0 ? 1.0f : displayWidth / textureWidth;
  if (textureHeight == 0) return sx;
  const float sy = displayHeight / textureHeight;
  return sy > 1.0f ? sy : sx;
}

TDrawSpec TImage::MakeDrawSpec() const {
  TDrawSpec spec(TVec2(0, 0), mAlpha, mScale, TDrawSpec::kUseCentre | mDrawFlags);
  if (mRotated && mTexture) {
    // A quarter turn sends the picture's x axis down and its y axis left;
    // anchored at the top-right corner it covers the window's rectangle
    // (anchored at the bottom-left it would fall outside the window, unseen).
    spec.matrix.Rotate(static_cast<float>(M_PI / 2));
    spec.matrix.SetPosition(TVec2(static_cast<float>(mTexture->GetHeight()) * mScale, 0));
  }
  return spec;
}

void TImage::Draw() {
  if (!mTexture) return;
  TRenderer* renderer = TRenderer::GetExisting();
  // Drawn from the frame after its load when the loader thread has it.
  if (!renderer || !renderer->Is2d() || mTexture->GetLoadState() != TAsset::kLoaded) return;
  mTexture->Draw(MakeDrawSpec());
}

}  // namespace LS50

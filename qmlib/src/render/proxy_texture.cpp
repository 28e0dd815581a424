/*
 * Lets one rectangle of a page be measured and drawn as a texture of its own. Creation stores that
 * rectangle twice: in page pixels, which drawing and the size methods use, and as fractions of the
 * page's storage, which sub-rectangle queries hand out. For a turned picture the axes are swapped
 * in sizes and source rectangles, and the turn travels on as a draw flag.
 */
#include "render/proxy_texture.h"

#include <cstring>

#include "core/assets/asset_manager.h"
#include "render/draw_spec.h"
#include "render/surface_texture.h"

namespace LS50 {

TProxyTexturePtr TProxyTexture::Create(str name, const TRect& pixelRect, const TTexturePtr& page, bool rotated) {
  TSurfaceTexturePtr surface = TSurfaceTexture::FromTexture(page);
  // Mends a null dereference: a page with no surface behind it has no storage size to map into.
  if (!page || !surface) return TProxyTexturePtr();
  // Mends wrong pixels: proxies map into their page's own storage, so a small
  // frame sheet leaves a shared page for one of its own.
  surface->LeavePage();
  TProxyTexturePtr proxy(new TProxyTexture());
  // Only text after the first question mark counts, so norotate in the plain part of a name has no
  // effect.
  const char* mark = std::strchr(name.c_str(), '?');
  proxy->mNoRotate = mark && std::strstr(mark, "norotate");
  const std::pair<int, int> size = surface->GetTextureSize();
  const float w = float(size.first), h = float(size.second);
  proxy->mPage = page;
  proxy->mPixelRect = pixelRect;
  // Holds left, top, width and height, not right and bottom: in storage 256 wide, left 64 and
  // right 96 give 0.25 and 0.125.
  proxy->mTexRect[0] = float(pixelRect.left) / w;
  proxy->mTexRect[1] = float(pixelRect.top) / h;
  proxy->mTexRect[2] = float(pixelRect.right - pixelRect.left) / w;
  proxy->mTexRect[3] = float(pixelRect.bottom - pixelRect.top) / h;
  proxy->mRotated = rotated;
  if (TAssetManager* manager = TAssetManager::GetInstance()) manager->AddAsset(name, proxy, true);
  proxy->mName = name;
  proxy->SetLoadState(kLoaded);
  return proxy;
}

TTexturePtr TProxyTexture::FindTexture(str name) {
  TAssetManager* manager = TAssetManager::GetInstance();
  return manager ? AssetCast<TTexture>(manager->FindAsset(name)) : TTexturePtr();
}

TProxyTexture::~TProxyTexture() = default;

uint32_t TProxyTexture::GetWidth() {
  // A turned page rectangle 20 wide and 50 high reports 50 by 20.
  return uint32_t(mRotated ? mPixelRect.bottom - mPixelRect.top : mPixelRect.right - mPixelRect.left);
}

uint32_t TProxyTexture::GetHeight() {
  return uint32_t(mRotated ? mPixelRect.right - mPixelRect.left : mPixelRect.bottom - mPixelRect.top);
}

bool TProxyTexture::GetSubRect(float rect[4], bool* rotated) {
  for (int i = 0; i < 4; ++i) rect[i] = mTexRect[i];
  if (rotated) *rotated = mRotated;
  return true;
}

void TProxyTexture::GetVertices(const TDrawSpec& spec, TVec2 corners[4], TVec2* texCorners) {
  if (!mRotated) {
    TTexture::GetVertices(spec, corners, texCorners);
    return;
  }
  TDrawSpec turned(spec);
  turned.flags |= TDrawSpec::kSourceRotated;
  TTexture::GetVertices(turned, corners, texCorners);
}

void TProxyTexture::Draw(const TDrawSpec& spec) {
  TDrawSpec s(spec);
  int* r = s.sourceRect;
  if (s.flags & TDrawSpec::kUseSourceRect) {
    // The swap must precede the offsets, which are in page axes. With the page rectangle at
    // 100,200, a turned request for 10,0,30,5 becomes 0,10,5,30, then 100,210,105,230.
    if (mRotated) {
      std::swap(r[0], r[1]);
      std::swap(r[2], r[3]);
    }
    r[0] += mPixelRect.left;
    r[2] += mPixelRect.left;
    r[1] += mPixelRect.top;
    r[3] += mPixelRect.top;
  } else {
    r[0] = mPixelRect.left;
    r[1] = mPixelRect.top;
    r[2] = mPixelRect.right;
    r[3] = mPixelRect.bottom;
  }
  if (mRotated) s.flags |= TDrawSpec::kSourceRotated;
  // Set after the branch above, which still has to read the caller's own flag.
  s.flags |= TDrawSpec::kUseSourceRect;
  mPage->Draw(s);
}

}  // namespace LS50

/*
 * Finds textures by name in the asset manager's cache, hands creation of the rest to
 * TSurfaceTexture, and turns a draw request into a quad. Registering MakeTextureAsset for the
 * image extensions at static initialisation routes the manager's own loads through the same Get.
 * Lookups pass loadNow as false, so pixels may arrive later, and EnsureLoaded forces them in when
 * needed. The simple Draw packs its arguments into a TDrawSpec for the virtual Draw, while
 * GetVertices supplies corners and texture coordinates.
 */
#include "render/texture.h"

#include <atomic>

#include "core/assets/asset_manager.h"
#include "core/services/settings_access.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/surface_texture.h"

namespace LS50 {

namespace {

std::atomic<bool> gNoFlipCenter{false};

TAssetPtr MakeTextureAsset(str name) { return TTexture::Get(name); }

// Image files load through the asset manager by extension.
struct TTextureFactories {
  TTextureFactories() {
    for (const char* extension : {"png", "jpg", "jp2", "pvr"})
      TAssetManager::RegisterFactory(str(extension), MakeTextureAsset);
  }
} gTextureFactories;

}  // namespace

const TTexturePtr& NoTexture() {
  // One static empty pointer, so functions that return a reference can answer "none" without
  // referring to a dead temporary.
  static const TTexturePtr kNone;
  return kNone;
}

// The result refers to the argument itself or to the pointer GetSharedPage hands out, so it must
// not outlive the texture passed in.
const TTexturePtr& BoundStorage(const TTexturePtr& texture) {
  if (!texture) return texture;
  const TTexturePtr& page = texture->GetSharedPage();
  return page ? page : texture;
}

TTexturePtr TTexture::GetSelf() { return boost::static_pointer_cast<TTexture>(shared_from_this()); }

// A failed load is not tried again here: kFailed skips the block and gives false on every later
// call.
bool TTexture::EnsureLoaded() {
  if (GetLoadState() == kNotLoaded) {
    if (TAssetManager::GetInstance()) ForceLoad();
    // Without a manager (tools, tests) or when no loader could take it.
    if (GetLoadState() == kNotLoaded) SetLoadState(Load() ? kLoaded : kFailed);
  }
  return GetLoadState() == kLoaded;
}

TTexturePtr TTexture::Find(str name) {
  TAssetManager* manager = TAssetManager::GetInstance();
  // Checked: an asset of another kind cached under the name would be misused as a texture.
  return manager ? AssetCast<TTexture>(manager->FindAsset(name)) : TTexturePtr();
}

TTexturePtr TTexture::Get(str name) {
  if (TTexturePtr cached = Find(name)) return cached;
  return TSurfaceTexture::Get(name, false);
}

TTexturePtr TTexture::Get(str name, str maskName) {
  if (TTexturePtr cached = Find(name + "." + maskName)) return cached;
  return TSurfaceTexture::GetMasked(name, maskName, false);
}

TTexturePtr TTexture::Create(int width, int height, bool alpha, int kind) {
  return TSurfaceTexture::Create(width, height, alpha, kind, false, true);
}

int TTexture::GetMaxTextureSize() { return 2048; }

void TTexture::SetNoFlipCenter() { gNoFlipCenter.store(true); }
bool TTexture::IsNoFlipCenter() { return gNoFlipCenter.load(); }

void TTexture::Draw(float x, float y, float alpha, float scale, float angle, int flags) {
  // Tools and tests without a renderer draw nothing (no state to be in).
  TRenderer* renderer = TRenderer::GetExisting();
  if (!renderer || !renderer->Is2d()) return;
  TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
  if (GetBoolSetting("fixdrawsprite")) spec.blendMode = 0;
  spec.matrix.Rotate(angle);
  Draw(spec);
}

void TTexture::GetVertices(const TDrawSpec& spec, TVec2 corners[4], TVec2* texCorners) {
  float left = 0, top = 0, right, bottom, w, h;
  const bool rotated = (spec.flags & TDrawSpec::kSourceRotated) != 0;
  if (spec.flags & TDrawSpec::kUseSourceRect) {
    left = float(spec.sourceRect[0]);
    top = float(spec.sourceRect[1]);
    right = float(spec.sourceRect[2]);
    bottom = float(spec.sourceRect[3]);
    // A rotated source lies on its side in storage, so its extents swap: a rect from (0, 0) to
    // (30, 10) draws 10 wide and 30 high.
    w = rotated ? bottom - top : right - left;
    h = rotated ? right - left : bottom - top;
  } else {
    right = w = float(GetWidth());
    bottom = h = float(GetHeight());
  }
  const TVec2 o = (spec.flags & TDrawSpec::kUseCentre) ? -spec.centre : TVec2(-0.5f * w, -0.5f * h);
  if (!rotated) {
    corners[0] = o;
    corners[1] = o + TVec2(w, 0);
    corners[2] = o + TVec2(w, h);
    corners[3] = o + TVec2(0, h);
  } else {
    corners[0] = o + TVec2(w, 0);
    corners[1] = o + TVec2(w, h);
    corners[2] = o + TVec2(0, h);
    corners[3] = o;
  }
  const bool mirrorX = (spec.flags & TDrawSpec::kMirrorX) != 0, mirrorY = (spec.flags & TDrawSpec::kMirrorY) != 0;
  if (!mirrorX && !mirrorY) {
    // Nothing to mirror: the common draw.
  } else if ((spec.flags & TDrawSpec::kMirrorInPlace) || IsNoFlipCenter()) {
    // Corners 0 and 2, like 1 and 3, are diagonal opposites, so swapping one coordinate mirrors
    // the quad within the area it already covers.
    if (mirrorY) {
      std::swap(corners[0].y, corners[2].y);
      std::swap(corners[1].y, corners[3].y);
    }
    if (mirrorX) {
      std::swap(corners[0].x, corners[2].x);
      std::swap(corners[1].x, corners[3].x);
    }
  } else {
    // Mirrors about the origin, which moves an off-centre quad: x from 0 to 10 becomes -10 to 0. A
    // quad centred by default stays where it was.
    for (int i = 0; i < 4; ++i) {
      if (mirrorY) corners[i].y = -corners[i].y;
      if (mirrorX) corners[i].x = -corners[i].x;
    }
  }
  // Applied after mirroring, so a flip follows the picture's own axes, not the turned ones.
  for (int i = 0; i < 4; ++i) corners[i] = corners[i] * spec.matrix;
  if (texCorners) {
    const float width = float(GetWidth()), height = float(GetHeight());
    texCorners[0] = TVec2(left / width, top / height);
    texCorners[1] = TVec2(right / width, bottom / height);
  }
}

}  // namespace LS50

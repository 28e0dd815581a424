#include "render/surface_texture.h"

#include "render/renderer.h"

namespace LS50 {


TSurfaceTexture::TSurfaceTexture() : mData(NewTextureData()) {}

TSurfaceTexture::~TSurfaceTexture() = default;

boost::shared_ptr<TSurfaceTexture> TSurfaceTexture::Create(int width, int height, bool alpha, int kind,
                                                           bool /*unregistered*/, bool clear) {
  boost::shared_ptr<TSurfaceTexture> texture(new TSurfaceTexture());
  texture->mName = str::Printf("%lx:tex:r", reinterpret_cast<unsigned long>(texture.get()));
  if (alpha) texture->mFlags |= kAlpha;
  if (kind == 1) texture->mFlags |= kRenderTarget;
  if (kind == 3) texture->mFlags |= kSlow;
  if (kind == 4 || kind == 5) texture->mFlags |= kNotRestored;
  TTextureData& data = *texture->mData;
  data.SetFlag(TTextureData::kHasAlpha, alpha);
  data.SetFlag(TTextureData::kSlow, kind == 3);
  if (!data.Create(width, height, clear)) return boost::shared_ptr<TSurfaceTexture>();
  texture->mWidth = static_cast<uint32_t>(width);
  texture->mHeight = static_cast<uint32_t>(height);
  texture->UpdateSubRect();
  return texture;
}

boost::shared_ptr<TSurfaceTexture> TSurfaceTexture::FromTexture(const boost::shared_ptr<TTexture>& texture) {
  if (texture && texture->IsKindOf(&ClassId)) return boost::static_pointer_cast<TSurfaceTexture>(texture);
  return boost::shared_ptr<TSurfaceTexture>();
}

void TSurfaceTexture::UpdateSubRect() {
  const TTextureData& data = *mData;
  const bool smaller = data.mImageWidth != data.mTextureWidth || data.mImageHeight != data.mTextureHeight;
  if (smaller && data.mTextureWidth > 0 && data.mTextureHeight > 0) {
    mFlags |= kSubImage;
    mSubRect[0] = 0;
    mSubRect[1] = 0;
    mSubRect[2] = static_cast<float>(data.mImageWidth) / data.mTextureWidth;
    mSubRect[3] = static_cast<float>(data.mImageHeight) / data.mTextureHeight;
  } else {
    mFlags &= ~kSubImage;
  }
}

bool TSurfaceTexture::GetSubRect(float rect[4], bool* rotated) {
  if (!(mFlags & kSubImage)) return false;
  for (int i = 0; i < 4; ++i) rect[i] = mSubRect[i];
  if (rotated) *rotated = false;
  return true;
}

bool TSurfaceTexture::Upload(int width, int height, const uint32_t* pixels) {
  return mData->LoadPixels(width, height, pixels);
}

// Pixel access holds the render mutex until Unlock, so that no frame or
// render target draws while the pixels change.
bool TSurfaceTexture::Lock(uint32_t** pixels, int* pitch, int mode) {
  if (IsLocked()) return false;
  if (IsRenderTarget() && mode != TTextureData::kLockRead) return false;
  TMutex* mutex = TRenderer::GetRenderMutex();
  if (mutex) mutex->Lock(-1);
  const bool ok = mData->Lock(pixels, pitch, mode);
  if (ok)
    mFlags |= kLocked;
  else if (mutex)
    mutex->Unlock();
  return ok;
}

void TSurfaceTexture::Unlock() {
  if (!IsLocked()) return;
  mData->Unlock();
  mFlags &= ~kLocked;
  if (TMutex* mutex = TRenderer::GetRenderMutex()) mutex->Unlock();
}

void TSurfaceTexture::Clear() { mData->Clear(); }

}  // namespace LS50

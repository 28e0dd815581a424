#pragma once

#include "core/class_id.h"

#include <memory>

#include "render/texture.h"
#include "render/texture_data.h"

namespace LS50 {

// A texture with its own storage (texture data). This is the blank-texture
// part: textures decoded from image files build on it.
class TSurfaceTexture : public TTexture {
 public:
  enum EFlags : uint32_t {
    kSubImage = 0x1,
    kRenderTarget = 0x2,
    kAlpha = 0x4,
    kSlow = 0x20,
    kNotRestored = 0x80,
    kLocked = 0x200,
  };

  QM_SELF_CLASS_ID
  // A blank texture; kind 1 render target, 3 slow; empty when the platform
  // cannot make the storage.
  static boost::shared_ptr<TSurfaceTexture> Create(int width, int height, bool alpha, int kind,
                                                   bool unregistered, bool clear);
  // The surface texture behind any texture, or empty.
  static boost::shared_ptr<TSurfaceTexture> FromTexture(const boost::shared_ptr<TTexture>& texture);

  ~TSurfaceTexture() override;

  const char* GetClassName() const override { return "TSurfaceTexture"; }
  bool IsKindOf(TClassId classId) const override {
    return classId == &ClassId || TTexture::IsKindOf(classId);
  }

  bool Lock(uint32_t** pixels, int* pitch, int mode) override;
  void Unlock() override;
  bool IsLocked() const override { return (mFlags & kLocked) != 0; }
  uint32_t GetWidth() override { return mWidth; }
  uint32_t GetHeight() override { return mHeight; }
  str GetName() const override { return mName; }
  bool IsSlow() override { return (mFlags & kSlow) != 0; }
  bool IsRenderTarget() const override { return (mFlags & kRenderTarget) != 0; }
  bool HasAlpha() override { return (mFlags & kAlpha) != 0; }
  void Clear() override;
  bool GetSubRect(float rect[4], bool* rotated) override;

  // Fills the storage from a 32-bit image (rows from the top).
  bool Upload(int width, int height, const uint32_t* pixels);
  TTextureData* GetTextureData() const { return mData.get(); }
  void SetName(const str& name) { mName = name; }

 protected:
  TSurfaceTexture();
  void UpdateSubRect();

  std::unique_ptr<TTextureData> mData;
  str mName;
  uint32_t mWidth = 0;
  uint32_t mHeight = 0;
  uint32_t mFlags = 0;
  float mSubRect[4] = {0, 0, 1, 1};
};

}  // namespace LS50

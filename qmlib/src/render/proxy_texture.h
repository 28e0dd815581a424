#pragma once

#include <utility>

#include "render/texture.h"

namespace LS50 {

class TProxyTexture;
typedef boost::shared_ptr<TProxyTexture> TProxyTexturePtr;

// A texture that stands for one rectangle of a page texture (an atlas page or
// a frame sheet), possibly stored turned by 90 degrees. Draws forward to the
// page with the matching source rectangle; width and height are those of the
// image as shown. Created loaded; keeps its page alive. Main thread only.
class TProxyTexture : public TTexture {
 public:
  QM_SELF_CLASS_ID

  // Registers the proxy under name (with the short aliases); empty when the
  // page is empty or not a surface texture.
  static TProxyTexturePtr Create(str name, const TRect& pixelRect, const TTexturePtr& page, bool rotated);
  // The cached asset of that name when it is a texture, else empty.
  static TTexturePtr FindTexture(str name);

  ~TProxyTexture() override;

  const char* GetClassName() const override { return "TProxyTexture"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TTexture::IsKindOf(id); }
  using TTexture::Draw;
  void Draw(const TDrawSpec& spec) override;
  void CopyTo(int, int, const TRect*, const TTexturePtr&) override {}
  bool Lock(uint32_t**, int*, int) override { return false; }
  void Unlock() override {}
  uint32_t GetWidth() override;
  uint32_t GetHeight() override;
  str GetName() const override { return mName; }
  bool IsSlow() override { return mPage->IsSlow(); }
  bool IsRenderTarget() const override { return mPage->IsRenderTarget(); }
  bool HasAlpha() override { return mPage->HasAlpha(); }
  void Clear() override {}
  bool Save(const char*, float) override { return false; }
  void GetVertices(const TDrawSpec& spec, TVec2 corners[4], TVec2* texCorners) override;
  bool IsRotated() const override { return mRotated; }
  bool IsNoRotate() const override { return mNoRotate; }
  bool GetSubRect(float rect[4], bool* rotated) override;
  // No storage of its own (the page holds the pixels) and nothing to load.
  virtual std::pair<int, int> GetTextureSize() { return std::make_pair(0, 0); }
  virtual void OnLoaded() {}

  const TTexturePtr& GetPage() const { return mPage; }
  const TTexturePtr& GetSharedPage() const override { return mPage; }
  const TRect& GetPixelRect() const { return mPixelRect; }

 private:
  TProxyTexture() = default;

  TTexturePtr mPage;
  float mTexRect[4] = {0, 0, 0, 0};
  TRect mPixelRect{0, 0, 0, 0};
  bool mRotated = false;
  bool mNoRotate = false;
  str mName;
};

}  // namespace LS50

#pragma once

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "render/picture_pages.h"
#include "render/render_types.h"
#include "render/texture.h"
#include "render/texture_data.h"
#include "render/visible_outline.h"

namespace LS50 {

class TSurfaceTexture;
typedef boost::shared_ptr<TSurfaceTexture> TSurfaceTexturePtr;

// The texture that holds pixels: decoded from an image file (".png", ".jpg"
// with an optional ".mask.png" alpha image, ".jp2"/JPC; ".pvr" is refused) or
// made blank (drawing surface, render target, memory-only surface). Proxies
// and animated-texture frames resolve to one of these. The pixels live in
// the platform's texture data, which this texture owns.
// A small picture loaded from a file, or made blank and then uploaded whole,
// lives on a shared page (see picture_pages.h) until something writes it,
// reads it as a texture of its own or draws it wrapped; it then moves to
// storage of its own for good.
// Names carry options after "?": "slow", "simple", "norotate", "noalpha",
// "alpha", "mipmap", "mask=<image>", "noqueue".
// Threads: Load runs on the loader thread (or a thread forcing the load);
// everything else on the main thread. Lock..Unlock, CopyTo and Save hold the
// renderer's render mutex.
class TSurfaceTexture : public TTexture {
 public:
  enum EFlags : uint32_t {
    kSubImage = 0x1,
    kRenderTarget = 0x2,
    kAlpha = 0x4,
    kAlphaFromFile = 0x8,
    kMipmap = 0x10,
    kSlow = 0x20,
    kNotRestored = 0x80,
    kLocked = 0x200,
    kNoRotate = 0x400,
  };

  QM_SELF_CLASS_ID

  // The texture of an image file by asset name; empty when no file is found.
  static TSurfaceTexturePtr Get(str name, bool loadNow);
  // The texture whose alpha is the red channel of a second image; cached as
  // name "?mask=" mask; loads at first use unless loadNow.
  static TSurfaceTexturePtr GetMasked(str name, str maskName, bool loadNow);
  // A blank texture; kind 1 render target, 3 memory only, 4 and 5 not
  // reloaded on restore. Empty when the platform cannot make the storage.
  static TSurfaceTexturePtr Create(int width, int height, bool alpha, int kind, bool unregistered,
                                   bool clear);
  // An empty texture; registered under name (or a made-up name, written
  // back) unless unregistered.
  static TSurfaceTexturePtr Make(str& name, bool unregistered);
  // The surface texture behind any texture (proxies resolved), or empty.
  static TSurfaceTexturePtr FromTexture(const TTexturePtr& texture);
  // The virtual file an asset name loads from (options kept), or "".
  static str FindTextureFile(str name);
  // Decodes the image (and its mask) into the texture data; with place, a
  // small picture goes onto a shared page instead (the data then keeps its
  // size and flags, no storage).
  // With outline, what of a picture with alpha shows (Draw draws only that).
  static bool LoadTextureData(TTextureData* data, str name, str maskName, TPicturePlacePtr* place = nullptr,
                              TVisibleOutline* outline = nullptr);
  // Frees a decoder's pixel buffer by the decoder the file name implies.
  static void FreePixels(void* pixels, const char* fileName);

  ~TSurfaceTexture() override;

  const char* GetClassName() const override { return "TSurfaceTexture"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TTexture::IsKindOf(id); }
  void ReleaseResources() override;
  void RestoreResources() override;
  bool Load() override;

  using TTexture::Draw;
  void Draw(const TDrawSpec& spec) override;
  void CopyTo(int x, int y, const TRect* source, const TTexturePtr& destination) override;
  bool Lock(uint32_t** pixels, int* pitch, int mode) override;
  void Unlock() override;
  bool IsLocked() const override { return HasFlag(kLocked); }
  uint32_t GetWidth() override;
  uint32_t GetHeight() override;
  str GetName() const override { return mData->mName; }
  bool IsSlow() override;
  bool IsRenderTarget() const override { return HasFlag(kRenderTarget); }
  bool HasAlpha() override;
  void Clear() override;
  bool Save(const char* fileName, float quality) override;
  bool IsNoRotate() const override { return HasFlag(kNoRotate); }
  bool GetSubRect(float rect[4], bool* rotated) override;
  const TTexturePtr& GetSharedPage() const override { return mPlace ? mPlace->page : NoTexture(); }
  bool GetPageRect(float rect[4], bool* rotated) override;
  bool LeavePage() override;
  bool IsOnPage() const { return mPlace != nullptr; }
  // Storage width and height (0, 0 without texture data).
  virtual std::pair<int, int> GetTextureSize();
  // Called after every successful load and blank creation.
  virtual void OnLoaded() {}

  // Fills the storage from a 32-bit image (rows from the top).
  bool Upload(int width, int height, const uint32_t* pixels);
  str MakeDefaultName() const;
  void UpdateTextureCoords();
  TTextureData* GetTextureData() const { return mData.get(); }
  // The flags above live in the texture data, where the platform reads
  // alpha, mipmap and slow.
  bool HasFlag(uint32_t flag) const { return mData->HasFlag(flag); }

 protected:
  TSurfaceTexture();

 private:
  // Width (high half) and height once loaded or created; loads first when
  // neither happened yet.
  uint64_t LoadedSize();
  bool LockOnPage(uint32_t** pixels, int* pitch);
  bool JoinPage(int width, int height, const uint32_t* pixels);
  // Fills the quad of the visible outline where the draw allows it.
  bool DrawsOutline(const TDrawSpec& spec, int blendMode, TLitVert vertices[4], float alpha, const TVec3& color);

  std::unique_ptr<TTextureData> mData;
  std::atomic<uint64_t> mPublishedSize{0};
  TPicturePlacePtr mPlace;
  // Made blank and not written yet: its first whole upload may go onto a page.
  bool mBlank = false;
  // The pixels a read lock of a picture on a page hands out.
  std::vector<uint32_t> mPageLockPixels;
  // Of the pixels loaded from the file; forgotten once others are written.
  TVisibleOutline mOutline;
};

}  // namespace LS50

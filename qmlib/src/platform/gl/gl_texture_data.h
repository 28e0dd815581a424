#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "render/texture_data.h"

namespace LS50 {

// Texture data over OpenGL: a hardware texture (an OpenGL texture object,
// with a CPU shadow copy once locked) or a slow texture whose pixels live in
// memory only and which never touches OpenGL. One thread at a time.
class TGLTextureData : public TTextureData {
 public:
  TGLTextureData() = default;
  ~TGLTextureData() override;

  bool LoadPixels(int width, int height, const uint32_t* pixels) override;
  bool Create(int width, int height, bool clear) override;
  void DrawTo(int x, int y, const TRect* source, const boost::shared_ptr<TTexture>& destination) override;
  void Clear() override;
  bool Lock(uint32_t** pixels, int* pitch, int mode) override;
  void Unlock() override;
  bool LoadRect(const TRect& rect, const uint32_t* pixels) override;
  bool ReadRect(const TRect& rect, uint32_t* pixels) override;
  void ReleaseStorage() override;
  // Fills the half-open rectangle (right and bottom excluded); the renderer's
  // fill calls it for texture targets.
  void FillRect(int left, int top, int right, int bottom, const TColor& color);

  // The texture data behind a texture (its surface texture's), or null. A
  // picture that lives on a shared page first moves to storage of its own:
  // whoever asks for its data means to write or read it as its own texture.
  static TGLTextureData* FromTexture(const boost::shared_ptr<TTexture>& texture);

  unsigned int GetGLName() const { return mGLName; }
  // Moves on at every write of the pixels (on any thread), to a value no
  // texture had before: a draw of the same stamp shows the same texels.
  uint64_t GetContentStamp() const { return mStamp.load(std::memory_order_acquire); }
  // Every texel of the storage is opaque: its pixels were last loaded whole
  // with no alpha below one, and nothing wrote them since.
  bool IsOpaque() const {
    const uint64_t stamp = mOpaqueStamp.load(std::memory_order_acquire);
    return stamp != 0 && stamp == GetContentStamp();
  }
  void MarkWritten();

  // Counts the 2D texture bindings and deletions made outside the renderer's
  // draw path (uploads, locks, copies, on any thread): while it stands still,
  // the renderer's record of what is bound, and with which filter and wrap,
  // holds.
  static uint32_t GetBindingEpoch();
  static void BindTexture2D(unsigned int name);
  // Memory pixels of a slow texture (image size), null otherwise.
  uint32_t* GetMemoryPixels() { return mMemoryPixels.empty() ? nullptr : mMemoryPixels.data(); }

  // Copies the rectangle src of a w x h source into a dw x dh destination at
  // (dx, dy), clipped to the destination. Destination pixels whose source lies
  // outside the source image become transparent black. mask selects the
  // channels written (0xFFFFFFFF: all).
  static void SoftwareCopy(const uint32_t* source, int sw, int sh, const TRect& src, uint32_t* dest, int dw,
                           int dh, int dx, int dy, uint32_t mask);

 private:
  // A non-empty rectangle inside the storage of a hardware texture.
  bool HoldsRect(const TRect& rect) const;
  void BindAsTarget();
  void UnbindAsTarget();
  void DrawQuad(int x, int y, const TRect& src, int targetWidth, int targetHeight);
  void DrawPixelsAt(int x, int y, const TRect& src, int targetHeight);
  static uint32_t CurrentWriteMask();

  unsigned int mGLName = 0;
  uint32_t* mLockBuffer = nullptr;
  int mLockMode = 0;
  std::vector<uint32_t> mShadow;
  std::vector<uint32_t> mMemoryPixels;
  std::atomic<uint64_t> mStamp{0};
  std::atomic<uint64_t> mOpaqueStamp{0};
};

}  // namespace LS50

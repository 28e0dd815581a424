#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "core/base/colour.h"
#include "core/base/matrix.h"
#include "core/base/rect.h"
#include "core/base/vec.h"
#include "core/base/str.h"

namespace LS50 {

class TTexture;

// Size, flags and pixels of one texture, behind which the platform keeps its
// storage: a GPU texture, or 32-bit pixels in memory only ("slow" textures,
// usable without a graphics context). Pixels are TColor32 words, rows from
// the top. Used by one thread at a time (the loader while loading, then the
// main thread).
class TTextureData {
 public:
  enum EFlags : uint32_t {
    kHasAlpha = 0x04,
    kMipmapped = 0x10,
    kSlow = 0x20,
    kDefaultFlags = 0x800,
  };
  enum ELockMode { kLockReadWrite = 0, kLockRead = 1, kLockWrite = 2 };

  TTextureData() = default;
  virtual ~TTextureData() = default;
  TTextureData(const TTextureData&) = delete;
  TTextureData& operator=(const TTextureData&) = delete;

  // The release and restore hooks of the surface texture's ReleaseResources
  // and RestoreResources: nothing to do on this platform.
  virtual void Hook2() {}
  virtual void Hook3() {}
  virtual bool LoadPixels(int width, int height, const uint32_t* pixels) = 0;
  virtual bool Create(int width, int height, bool clear) = 0;
  // Copies a rectangle of this texture to (x, y) of the destination, or of
  // the current frame buffer when the destination is empty.
  virtual void DrawTo(int x, int y, const TRect* source, const boost::shared_ptr<TTexture>& destination) = 0;
  virtual void Clear() = 0;
  virtual bool Lock(uint32_t** pixels, int* pitch, int mode) = 0;
  virtual void Unlock() = 0;
  virtual void Hook10() {}
  virtual bool LoadPVR(const str& colorFile, const str& alphaFile);
  // Writes or reads the pixels of a rectangle of the storage (rows from the
  // top), as a page of pictures needs; false where the storage cannot.
  virtual bool LoadRect(const TRect& /*rect*/, const uint32_t* /*pixels*/) { return false; }
  virtual bool ReadRect(const TRect& /*rect*/, uint32_t* /*pixels*/) { return false; }
  // Gives the storage back (size and flags stay): the pixels moved to a
  // shared page. Create makes storage again.
  virtual void ReleaseStorage() {}

  bool HasFlag(uint32_t flag) const { return (mFlags & flag) != 0; }
  void SetFlag(uint32_t flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }
  uint32_t GetFlags() const { return mFlags; }
  bool IsSlow() const { return HasFlag(kSlow); }
  bool HasAlpha() const { return HasFlag(kHasAlpha); }

  str mName;
  str mSecondName;
  int mImageWidth = 0;
  int mImageHeight = 0;
  int mTextureWidth = 0;
  int mTextureHeight = 0;
  int mSurfaceInts[3] = {0, 0, 0};  // owned by the surface texture
  float mScaleU = 1.0f;             // owned by the surface texture
  float mScaleV = 1.0f;

 protected:
  uint32_t mFlags = kDefaultFlags;
};

// Makes the platform's texture data (the one place that knows its class).
TTextureData* NewTextureData();

}  // namespace LS50

#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "core/assets/asset.h"
#include "core/base/class_id.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"

namespace LS50 {

class TDrawSpec;
class TTexture;
typedef boost::shared_ptr<TTexture> TTexturePtr;

// An empty pointer that lives for the whole run: for functions that hand
// textures out by reference and have none to give.
const TTexturePtr& NoTexture();

// The abstract texture: what every kind of texture answers (surface textures
// decoded from files or made blank, proxies for a rectangle of a page
// texture, animated frame sheets, the null texture). An asset, always held by
// shared pointers and cached by name in the asset manager.
// Pixels cross every interface as TColor32 words (bytes B, G, R, A), rows from
// the top. Lock modes: 0 read and write, 1 read, 2 write.
class TTexture : public TAsset {
 public:
  enum ELockMode { kLockReadWrite = 0, kLockRead = 1, kLockWrite = 2 };

  QM_SELF_CLASS_ID

  TTexture() = default;
  ~TTexture() override = default;

  const char* GetClassName() const override { return "TTexture"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TAsset::IsKindOf(id); }

  // Draws centred at (x, y), scaled and turned by angle (radians) about the
  // middle; only inside the renderer's 2D state.
  virtual void Draw(float x, float y, float alpha, float scale, float angle, int flags);
  virtual void Draw(const TDrawSpec& spec) = 0;
  // Copies a rectangle (all of this texture without one) to (x, y) of the
  // destination.
  virtual void CopyTo(int x, int y, const TRect* source, const TTexturePtr& destination) = 0;
  virtual bool Lock(uint32_t** pixels, int* pitch, int mode) = 0;
  virtual void Unlock() = 0;
  virtual bool IsLocked() const { return false; }
  virtual uint32_t GetWidth() = 0;
  virtual uint32_t GetHeight() = 0;
  virtual str GetName() const = 0;
  virtual bool IsSlow() = 0;
  virtual bool IsRenderTarget() const = 0;
  virtual bool HasAlpha() = 0;
  virtual void Clear() = 0;
  // ".png" or ".jpg" by the file name; quality 0..1 for JPEG.
  virtual bool Save(const char* fileName, float quality) = 0;
  // The quad of a draw: four corners in fan order and, when texCorners is
  // given, the top-left and bottom-right texture coordinates.
  virtual void GetVertices(const TDrawSpec& spec, TVec2 corners[4], TVec2* texCorners);
  virtual bool IsRotated() const { return false; }
  virtual bool IsNoRotate() const { return false; }
  // Origin u, origin v, extent u, extent v of the picture inside its own
  // storage (an atlas proxy: inside its page); false when it covers it all.
  virtual bool GetSubRect(float rect[4], bool* rotated) = 0;
  // The page texture this one draws from when it is a part of one (an atlas
  // proxy, or a small picture on a shared page), else empty: draws of parts
  // of one page share a batch.
  virtual const TTexturePtr& GetSharedPage() const { return NoTexture(); }
  // The same rectangle inside the storage that drawing binds (BoundStorage):
  // a small picture on a shared page answers its place there.
  virtual bool GetPageRect(float rect[4], bool* rotated) { return GetSubRect(rect, rotated); }
  // A picture on a shared page moves to a texture of its own (for drawing
  // that wraps, or 3D), true when it did.
  virtual bool LeavePage() { return false; }

  // The cached texture of that name, or a surface texture queued to load.
  static TTexturePtr Get(str name);
  // A texture whose alpha comes from the red channel of the mask image.
  static TTexturePtr Get(str name, str maskName);
  // The cached texture of that name or empty; never loads.
  static TTexturePtr Find(str name);
  // A blank texture; kind 1 is a render target, 3 a memory-only texture.
  static TTexturePtr Create(int width, int height, bool alpha, int kind);
  static int GetMaxTextureSize();
  // Mirroring flips the image in place instead of about the anchor.
  static void SetNoFlipCenter();
  static bool IsNoFlipCenter();

  // This texture as a shared pointer (from the asset's weak self).
  TTexturePtr GetSelf();
  // Loads now when not loaded yet: through the asset manager when there is
  // one, else on the calling thread. True when loaded.
  bool EnsureLoaded();
};

// What drawing the texture binds: the page it is a part of, else itself.
const TTexturePtr& BoundStorage(const TTexturePtr& texture);

}  // namespace LS50

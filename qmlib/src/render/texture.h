#pragma once

#include "core/class_id.h"

#include <cstdint>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "core/str.h"

namespace LS50 {

class TDrawSpec;

// The abstract texture: what every kind of texture answers. Held by shared
// pointers. The load-state pair stands in for the asset base until textures
// become assets.
class TTexture : public boost::enable_shared_from_this<TTexture> {
 public:
  QM_SELF_CLASS_ID

  TTexture() = default;
  virtual ~TTexture() = default;
  TTexture(const TTexture&) = delete;
  TTexture& operator=(const TTexture&) = delete;

  virtual const char* GetClassName() const { return "TTexture"; }
  virtual bool IsKindOf(TClassId classId) const { return classId == &ClassId; }
  bool IsType(TClassId classId) const { return IsKindOf(classId); }

  // 0 not loaded, 1 loaded, 2 failed.
  virtual int GetLoadState() const { return 1; }
  // Loads on the calling thread when not loaded yet.
  virtual bool ForceLoad() { return GetLoadState() == 1; }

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
  virtual bool IsRotated() const { return false; }
  virtual bool IsNoRotate() const { return false; }
  // Origin u, origin v, extent u, extent v of the picture inside the storage
  // that is bound; false when it covers the whole storage.
  virtual bool GetSubRect(float rect[4], bool* rotated) = 0;
};

}  // namespace LS50

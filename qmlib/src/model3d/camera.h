#pragma once
// A named 4x4 matrix of a model file; computes nothing. Built on the loader
// thread, read on the main thread. No lock.

#include <boost/shared_ptr.hpp>

#include "core/assets/asset.h"
#include "core/base/matrix.h"
#include "core/base/str.h"

namespace LsProtoBuf {
class Camera;
}

namespace LS50 {

class TCamera;
typedef boost::shared_ptr<TCamera> TCameraPtr;

class TCamera : public TAsset {
 public:
  QM_SELF_CLASS_ID

  // A TCameraImpl with the identity matrix.
  static TCameraPtr Create(const str& name);

  const char* GetClassName() const override { return "TCamera"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || id == &TAsset::ClassId; }
  bool Load() override = 0;
  virtual const TMat4& GetMatrix() const = 0;
  virtual void SetMatrix(const TMat4& matrix) = 0;
  virtual void WriteToMessage(LsProtoBuf::Camera* message) const = 0;

  const str& GetName() const { return mName; }

 protected:
  explicit TCamera(const str& name) : mName(name) { SetLoadState(kLoaded); }

 private:
  str mName;
};

class TCameraImpl : public TCamera {
 public:
  QM_SELF_CLASS_ID

  // Not cached: a p3d camera is found only through its container.
  static TCameraPtr CreateFromMessage(const str& base, const LsProtoBuf::Camera& message);

  explicit TCameraImpl(const str& name) : TCamera(name) {}
  const char* GetClassName() const override { return "TCameraImpl"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TCamera::IsKindOf(id); }
  bool Load() override { return GetLoadState() == kLoaded; }
  const TMat4& GetMatrix() const override { return mMatrix; }
  void SetMatrix(const TMat4& matrix) override { mMatrix = matrix; }
  void WriteToMessage(LsProtoBuf::Camera* message) const override;

 private:
  TMat4 mMatrix;
};

}  // namespace LS50

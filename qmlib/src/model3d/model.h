#pragma once
// Models: named assets that draw a list of meshes, each with its own render
// effect, under one transform. Built on the loader thread inside their model
// file's load, read-only afterwards and drawn on the main thread. No lock.

#include <functional>

#include <boost/shared_ptr.hpp>

#include "core/assets/asset.h"
#include "core/base/matrix.h"
#include "core/base/qm_link_list.h"
#include "core/base/str.h"
#include "model3d/mesh.h"
#include "model3d/proxy.h"

namespace LsProtoBuf {
class Model;
}

namespace LS50 {

class TContainerFile;
class TEffect;
class T3dAnimationInstance;
class TModel;
typedef boost::shared_ptr<TModel> TModelPtr;
typedef TQmList<boost::shared_ptr<T3dAnimationInstance>> TAnimationInstanceList;

class TModel : public TAsset {
 public:
  // One drawable part: a mesh with its effect (may be empty).
  struct TModelMeshData {
    TModelMeshData() = default;
    explicit TModelMeshData(const TMeshPtr& m) : mesh(m) {}
    TMeshPtr mesh;
    str boneName;
    boost::shared_ptr<TEffect> effect;
    // Carried to and from the file; nothing draws by it.
    bool flag = true;
    // Lists of entries sort by the address of their mesh.
    bool operator<(const TModelMeshData& other) const { return std::less<TMesh*>()(mesh.get(), other.mesh.get()); }
  };
  typedef TQmList<TModelMeshData> TMeshDataList;

  QM_SELF_CLASS_ID

  explicit TModel(const str& name) : mName(name) {}

  // file<model>, the last brackets counting. With loadNow false and the
  // file still loading: a proxy that finds the model when first used.
  static TModelPtr Get(const str& name, bool loadNow);

  const char* GetClassName() const override { return "TModel"; }
  // Its own ids, else the answer of the model a proxy stands for.
  bool IsKindOf(TClassId id) const override;
  bool IsType(TClassId id) const override { return id == &ClassId || id == &TAsset::ClassId; }
  bool Load() override = 0;
  virtual TModelPtr GetProxyTarget() { return TModelPtr(); }
  virtual const TMat4& GetTransform() = 0;
  // Draws the given entries (normally an instance's own copy) under world.
  // Main thread.
  virtual void Draw(const TMeshDataList& meshData, const TAnimationInstanceList& animations,
                    const TMat4& world) = 0;
  virtual TMat4 GetPartTransform(const str& /*part*/, const TAnimationInstanceList& /*animations*/) {
    return TMat4();
  }
  virtual const TMeshDataList& GetMeshDataList() = 0;
  // Valid while the entry stays in the list; case-sensitive.
  virtual TModelMeshData* FindMeshData(const str& meshName) = 0;
  virtual void WriteToMessage(LsProtoBuf::Model* message) = 0;

  const str& GetName() const { return mName; }

 private:
  str mName;
};

class TModelImpl : public TModel {
 public:
  QM_SELF_CLASS_ID

  // Stays in load state 0 until its builder marks it loaded.
  TModelImpl(const str& name, const TMeshDataList& meshData, const TMat4& transform);

  // The mesh cached under base<mesh>, or empty.
  static TMeshPtr FindMesh(const str& base, const str& meshName);
  // Entries whose mesh is not cached are dropped.
  static TQmLinkList<TModelMeshData> ConvertMeshData(const str& base, const LsProtoBuf::Model& message);
  // A model without a skeleton, loaded and cached under base<name>.
  static TModelPtr CreateFromMessage(const str& base, const LsProtoBuf::Model& message);

  const char* GetClassName() const override { return "TModelImpl"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TModel::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  bool Load() override { return GetLoadState() == kLoaded; }
  const TMat4& GetTransform() override;
  void Draw(const TMeshDataList& meshData, const TAnimationInstanceList& animations, const TMat4& world) override;
  const TMeshDataList& GetMeshDataList() override;
  TModelMeshData* FindMeshData(const str& meshName) override;
  void WriteToMessage(LsProtoBuf::Model* message) override;

 private:
  void EnsureLoaded();

  TQmLinkList<TModelMeshData> mMeshData;
  TMat4 mTransform;
};

// Stands for a model whose file is still loading; resolves on first use
// (forcing the file's load) and then forwards. Load state: 0 unresolved,
// 1 found, 2 not found. Main thread.
class TProxyModel : public TProxy<TModel> {
 public:
  QM_SELF_CLASS_ID

  TProxyModel(const boost::shared_ptr<TContainerFile>& container, const str& fullName);
  ~TProxyModel() override;

  TModelPtr Resolve();

  const char* GetClassName() const override { return "TProxyModel"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TModel::IsKindOf(id); }
  // IsType keeps the base's own-class answer: answering for the real asset
  // would have callers cast the proxy to the real asset's class and crash.
  bool Load() override;
  TModelPtr GetProxyTarget() override { return Resolve(); }
  const TMat4& GetTransform() override;
  void Draw(const TMeshDataList& meshData, const TAnimationInstanceList& animations, const TMat4& world) override;
  const TMeshDataList& GetMeshDataList() override;
  TModelMeshData* FindMeshData(const str& meshName) override;
  void WriteToMessage(LsProtoBuf::Model* message) override;
};

}  // namespace LS50

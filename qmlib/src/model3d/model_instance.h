#pragma once
// One use of a model: its own copy of the model's mesh entries (with cloned
// effect chains), its own transform and its own playing 3D animations, so
// uses of one model are placed and restyled apart. Main thread only.

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "core/base/matrix.h"
#include "core/base/qm_link_list.h"
#include "core/base/str.h"
#include "model3d/model.h"

namespace LS50 {

class TModelInstance;
typedef boost::shared_ptr<TModelInstance> TModelInstancePtr;

class TModelInstance : public boost::enable_shared_from_this<TModelInstance> {
 public:
  // TModel::Get(name, loadNow), then an instance of its answer.
  static TModelInstancePtr Create(const str& name, bool loadNow);
  // An empty model still gives an instance, which draws nothing.
  static TModelInstancePtr CreateForModel(const TModelPtr& model);

  // The model's name; empty without a model.
  virtual const str& GetName() const = 0;
  virtual TAnimationInstanceList& GetAnimationInstances() = 0;
  virtual TMat4& GetTransform() = 0;
  virtual TMat4 GetPartTransform(const str& part) = 0;
  virtual void Draw() = 0;
  // False (and nothing added) when an entry for that mesh name exists.
  virtual bool AddMeshData(const TModel::TModelMeshData& entry) = 0;
  // Removes the first entry of that mesh name.
  virtual bool RemoveMeshData(const str& meshName) = 0;
  virtual TModel::TMeshDataList& GetMeshDataList() = 0;
  virtual TModel::TModelMeshData* FindMeshData(const str& meshName) = 0;
  virtual ~TModelInstance() = default;
};

class TModelInstanceImpl : public TModelInstance {
 public:
  explicit TModelInstanceImpl(const TModelPtr& model);

  const str& GetName() const override;
  TAnimationInstanceList& GetAnimationInstances() override { return mAnimations; }
  TMat4& GetTransform() override { return mTransform; }
  TMat4 GetPartTransform(const str& part) override;
  void Draw() override;
  bool AddMeshData(const TModel::TModelMeshData& entry) override;
  bool RemoveMeshData(const str& meshName) override;
  TModel::TMeshDataList& GetMeshDataList() override { return mMeshData; }
  TModel::TModelMeshData* FindMeshData(const str& meshName) override;

 private:
  TQmLinkList<boost::shared_ptr<T3dAnimationInstance>> mAnimations;
  TMat4 mTransform;
  TModelPtr mModel;
  TQmLinkList<TModel::TModelMeshData> mMeshData;
};

}  // namespace LS50

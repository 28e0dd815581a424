#pragma once
// Skinned models: models that own a skeleton. Each draw blends the drawn
// instance's 3D animations into the skeleton's poses, then draws the
// entries: skinned meshes posed by the skeleton, entries naming a bone's
// node id placed at that bone. Built on the loader thread; drawn on the main
// thread only. No lock. The skeleton is the model's own copy, so models
// built from one skeleton pose independently.

#include "model3d/model.h"
#include "model3d/skeleton.h"

namespace LS50 {

class TSkinnedModel : public TModelImpl {
 public:
  QM_SELF_CLASS_ID

  // Copies the skeleton (may be empty). Loaded.
  TSkinnedModel(const str& name, const TSkeletonPtr& skeleton, const TMeshDataList& meshData, const TMat4& transform);
  ~TSkinnedModel() override;

  // Empty for a message without a skeleton; else cached under base<name>.
  static TModelPtr Create(const str& base, const LsProtoBuf::Model& message);

  const char* GetClassName() const override { return "TSkinnedModel"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TModelImpl::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  void Draw(const TMeshDataList& meshData, const TAnimationInstanceList& animations, const TMat4& world) override;
  TMat4 GetPartTransform(const str& part, const TAnimationInstanceList& animations) override;
  void WriteToMessage(LsProtoBuf::Model* message) override;

  const TSkeletonPtr& GetSkeleton() const { return mSkeleton; }

 private:
  TSkeletonPtr mSkeleton;
};

}  // namespace LS50

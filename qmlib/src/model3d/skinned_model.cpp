/*
 * Draws a skeleton-driven model by blending animations into poses, updating the world matrices,
 * then skinning or placing each mesh entry. That order matters, as each step reads what the one
 * before it wrote. The renderer's world matrix is shared state: Draw and DrawMesh each put back
 * what they found.
 */
#include "model3d/skinned_model.h"

#include "core/assets/asset_manager.h"
#include "model.pb.h"
#include "model3d/animation_3d.h"
#include "model3d/effect.h"
#include "model3d/p3d_convert.h"
#include "model3d/skin_mesh.h"
#include "render/renderer.h"

namespace LS50 {

void TSkeleton::DrawMesh(const TMeshPtr& mesh, const str& boneName) {
  // Mends: an entry whose mesh the file did not have crashed the draw.
  if (!mesh) return;
  // Without a display (tools, tests) placing at the bone would crash; the skinning still runs.
  TRenderer* renderer = TRenderer::GetExisting();
  bool placed = false;
  TMat4 saved;
  if (boneName.ByteLength() != 0 && renderer) {
    auto found = mNodeIds.find(boneName);
    if (found != mNodeIds.end()) {
      saved = renderer->GetWorldMatrix();
      // The skeleton composes parent x child, while this product applies the left matrix first,
      // hence the transpose: the bone's placement comes first, then the model's world matrix.
      renderer->SetWorldMatrix(mBones[found->second].GetWorldMatrix().GetTransposed() * saved);
      placed = true;
    }
  }
  // Skinning comes right before the draw because a mesh shared between models holds one posed
  // copy.
  if (mesh->IsKindOf(&TSkinMesh::ClassId)) static_cast<TSkinMesh*>(mesh.get())->Skin(shared_from_this());
  mesh->Draw();
  if (placed) renderer->SetWorldMatrix(saved);
}

TSkinnedModel::TSkinnedModel(const str& name, const TSkeletonPtr& skeleton, const TMeshDataList& meshData,
                             const TMat4& transform)
    : TModelImpl(name, meshData, transform) {
  // Without a skeleton the member stays empty, and Draw falls back to the base class.
  if (skeleton) mSkeleton.reset(new TSkeleton(*skeleton));
  SetLoadState(kLoaded);
}

TSkinnedModel::~TSkinnedModel() { mSkeleton.reset(); }

TModelPtr TSkinnedModel::Create(const str& base, const LsProtoBuf::Model& message) {
  if (!message.has_skeleton()) return TModelPtr();
  TSkeletonPtr skeleton = TSkeleton::Create(base, message.skeleton());
  TQmLinkList<TModelMeshData> meshData = ConvertMeshData(base, message);
  TMat4 transform;
  ReadMat4FromProto(message.transform(), transform);
  const str name(message.name().c_str());
  TModelPtr model(new TSkinnedModel(name, skeleton, meshData, transform));
  // Without an asset manager the model is still returned, just not cached.
  if (TAssetManager* manager = TAssetManager::GetInstance())
    manager->AddAsset(base + "<" + name + ">", model, false);
  return model;
}

void TSkinnedModel::Draw(const TMeshDataList& meshData, const TAnimationInstanceList& animations,
                         const TMat4& world) {
  if (GetLoadState() == kNotLoaded) ForceLoad();
  if (!mSkeleton) {
    TModelImpl::Draw(meshData, animations, world);
    return;
  }
  mSkeleton->Animate(animations);
  mSkeleton->UpdateBones();
  TRenderer* renderer = TRenderer::GetExisting();
  if (!renderer) return;  // mends a crash without a display (tools, tests): the pose is still computed
  const TMat4 saved = renderer->GetWorldMatrix();
  // This replaces the current matrix rather than multiplying it; DrawMesh composes bones onto it.
  renderer->SetWorldMatrix(world);
  for (auto it = meshData.Begin(), end = meshData.End(); it != end; ++it) {
    renderer->SetEffect(it->effect);
    mSkeleton->DrawMesh(it->mesh, it->boneName);
  }
  renderer->SetWorldMatrix(saved);
}

TMat4 TSkinnedModel::GetPartTransform(const str& /*part*/, const TAnimationInstanceList& /*animations*/) {
  if (GetLoadState() == kNotLoaded) ForceLoad();
  return TMat4();
}

void TSkinnedModel::WriteToMessage(LsProtoBuf::Model* message) {
  // Create refuses a message that has no skeleton, so the field is touched only when there is one
  // to write.
  if (mSkeleton) mSkeleton->WriteToMessage(message->mutable_skeleton());
  TModelImpl::WriteToMessage(message);
}

}  // namespace LS50

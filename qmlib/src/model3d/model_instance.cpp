#include "model3d/model_instance.h"

#include "model3d/effect.h"

namespace LS50 {

TModelInstancePtr TModelInstance::Create(const str& name, bool loadNow) {
  return CreateForModel(TModel::Get(name, loadNow));
}

TModelInstancePtr TModelInstance::CreateForModel(const TModelPtr& model) {
  return TModelInstancePtr(new TModelInstanceImpl(model));
}

TModelInstanceImpl::TModelInstanceImpl(const TModelPtr& model) : mModel(model) {
  if (!mModel) return;
  mMeshData.Append(mModel->GetMeshDataList());
  // Effects of their own, so restyling this instance leaves the model alone.
  for (auto it = mMeshData.Begin(), end = mMeshData.End(); it != end; ++it) {
    boost::shared_ptr<TEffect> head, last;
    for (TEffect* e = it->effect.get(); e; e = e->GetNextEffect().get()) {
      boost::shared_ptr<TEffect> copy = e->Clone();
      if (last)
        last->SetNextEffect(copy);
      else
        head = copy;
      last = copy;
    }
    it->effect = head;
  }
  mTransform = mModel->GetTransform();
}

const str& TModelInstanceImpl::GetName() const {
  static const str kNone;
  return mModel ? mModel->GetName() : kNone;
}

TMat4 TModelInstanceImpl::GetPartTransform(const str& part) {
  return mModel ? mModel->GetPartTransform(part, mAnimations) : TMat4();
}

void TModelInstanceImpl::Draw() {
  if (mModel) mModel->Draw(mMeshData, mAnimations, mTransform);
}

bool TModelInstanceImpl::AddMeshData(const TModel::TModelMeshData& entry) {
  // Mends: an entry without a mesh crashed the name lookup.
  if (entry.mesh && FindMeshData(entry.mesh->GetName())) return false;
  mMeshData.PushBack(entry);
  return true;
}

bool TModelInstanceImpl::RemoveMeshData(const str& meshName) {
  // An entry without a mesh has no name to match: reading one crashed the walk.
  for (auto it = mMeshData.Begin(), end = mMeshData.End(); it != end; ++it) {
    if (it->mesh && it->mesh->GetName() == meshName) return mMeshData.Erase(it);
  }
  return false;
}

TModel::TModelMeshData* TModelInstanceImpl::FindMeshData(const str& meshName) {
  // Entries without a mesh are passed over, as in RemoveMeshData (a crash otherwise).
  for (auto it = mMeshData.Begin(), end = mMeshData.End(); it != end; ++it) {
    if (it->mesh && it->mesh->GetName() == meshName) return &*it;
  }
  return nullptr;
}

}  // namespace LS50

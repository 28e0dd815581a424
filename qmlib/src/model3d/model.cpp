/*
 * Finds, builds and draws models, which are lists of meshes with an effect each, plus a transform.
 * TModel::Get splits a full name into container file and model, and returns either the real model
 * or, while the container is not loaded yet, a TProxyModel. The proxy forwards each call to the
 * real model, which it fetches from the container on first use and then keeps. TModelImpl is
 * created from a message and finds its meshes by name in the asset manager, so they must be
 * registered there first.
 */
#include "model3d/model.h"

#include <string>

#include "core/assets/asset_manager.h"
#include "model.pb.h"
#include "model3d/container_file.h"
#include "model3d/effect.h"
#include "model3d/p3d_convert.h"
#include "render/key_framed_animation.h"
#include "render/renderer.h"

namespace LS50 {

bool TModel::IsKindOf(TClassId id) const {
  if (id == &ClassId || id == &TAsset::ClassId) return true;
  // Asking a proxy resolves it; the answer is its model's.
  TModelPtr target = const_cast<TModel*>(this)->GetProxyTarget();
  return target ? target->IsKindOf(id) : false;
}

TModelPtr TModel::Get(const str& name, bool loadNow) {
  // For "level.p3d<tree>" the brackets are at 9 and 14, so the file is "level.p3d" and the model
  // is the 4 characters from 10, "tree". The last brackets count, and a name without a proper pair
  // gives an empty pointer.
  const std::string text = name.c_str();
  const size_t open = text.rfind('<'), close = text.rfind('>');
  if (open == std::string::npos || close == std::string::npos || close < open) return TModelPtr();
  const str file(text.substr(0, open).c_str());
  const str model(text.substr(open + 1, close - open - 1).c_str());
  TContainerFilePtr container = TContainerFile::Get(file, loadNow);
  if (!container) return TModelPtr();
  if (container->GetLoadState() == kLoaded) return container->GetModel(model);
  // The caller asked for loading now and the container is still not loaded, so a proxy would only
  // put the failure off.
  if (loadNow) return TModelPtr();
  return TModelPtr(new TProxyModel(container, name));
}

TModelImpl::TModelImpl(const str& name, const TMeshDataList& meshData, const TMat4& transform)
    : TModel(name), mTransform(transform) {
  mMeshData.Append(meshData);
}

TMeshPtr TModelImpl::FindMesh(const str& base, const str& meshName) {
  TAssetManager* manager = TAssetManager::GetInstance();
  TAssetPtr asset = manager ? manager->FindAsset(base + "<" + meshName + ">") : TAssetPtr();
  return AssetCast<TMesh>(asset);
}

TQmLinkList<TModel::TModelMeshData> TModelImpl::ConvertMeshData(const str& base, const LsProtoBuf::Model& message) {
  TQmLinkList<TModelMeshData> list;
  for (const LsProtoBuf::Model_MeshData& data : message.mesh_data()) {
    TMeshPtr mesh = FindMesh(base, str(data.mesh_name().c_str()));
    // An entry whose mesh is not found is left out, so the list can be shorter than the message's,
    // and the rest of the model is still built.
    if (!mesh) continue;
    TModelMeshData entry(mesh);
    if (data.has_effect()) entry.effect = TEffect::CreateFromMessage(base, data.effect());
    entry.flag = data.entry_flag();
    list.PushBack(entry);
  }
  return list;
}

TModelPtr TModelImpl::CreateFromMessage(const str& base, const LsProtoBuf::Model& message) {
  TMat4 transform;
  ReadMat4FromProto(message.transform(), transform);
  const str name(message.name().c_str());
  TModelPtr model(new TModelImpl(name, ConvertMeshData(base, message), transform));
  model->SetLoadState(kLoaded);
  if (TAssetManager* manager = TAssetManager::GetInstance())
    manager->AddAsset(base + "<" + name + ">", model, false);
  return model;
}

void TModelImpl::EnsureLoaded() {
  // Only a model never loaded is loaded here; one that has failed is not tried again on every
  // access.
  if (GetLoadState() == kNotLoaded) ForceLoad();
}

const TMat4& TModelImpl::GetTransform() {
  EnsureLoaded();
  return mTransform;
}

void TModelImpl::Draw(const TMeshDataList& meshData, const TAnimationInstanceList& /*animations*/,
                      const TMat4& world) {
  // Draws the list passed in, not mMeshData, so a caller can supply its own entries and effects.
  // mTransform is not applied either: world must already contain it if it is wanted.
  EnsureLoaded();
  TRenderer* renderer = TRenderer::GetExisting();
  if (!renderer) return;  // no renderer yet (tools, tests): nothing to draw into
  const TMat4 saved = renderer->GetWorldMatrix();
  renderer->SetWorldMatrix(world);
  for (auto it = meshData.Begin(), end = meshData.End(); it != end; ++it) {
    renderer->SetEffect(it->effect);
    if (it->mesh) it->mesh->Draw();  // an entry made in code without a mesh would crash
  }
  // Only the world matrix is put back. The effect of the last entry stays set in the renderer.
  renderer->SetWorldMatrix(saved);
}

const TModel::TMeshDataList& TModelImpl::GetMeshDataList() {
  EnsureLoaded();
  return mMeshData;
}

TModel::TModelMeshData* TModelImpl::FindMeshData(const str& meshName) {
  EnsureLoaded();
  for (auto it = mMeshData.Begin(), end = mMeshData.End(); it != end; ++it) {
    // The first entry with the name wins. The pointer leads into the model's own list, so changes
    // through it affect the model itself.
    if (it->mesh && it->mesh->GetName() == meshName) return &*it;
  }
  return nullptr;
}

void TModelImpl::WriteToMessage(LsProtoBuf::Model* message) {
  message->set_name(GetName().c_str());
  // GetTransform also makes sure the model is loaded, which the loop below relies on because it
  // reads mMeshData directly.
  WriteMat4ToProto(GetTransform(), *message->mutable_transform());
  for (auto it = mMeshData.Begin(), end = mMeshData.End(); it != end; ++it) {
    LsProtoBuf::Model_MeshData& data = *message->add_mesh_data();
    data.set_mesh_name(it->mesh ? it->mesh->GetName().c_str() : "");
    data.set_entry_flag(it->flag);
    data.set_node_id(it->boneName.c_str());
    if (it->effect) it->effect->WriteToMessage(*data.mutable_effect());
  }
}

TProxyModel::TProxyModel(const boost::shared_ptr<TContainerFile>& container, const str& fullName)
    : TProxy<TModel>(container, fullName) {}

TProxyModel::~TProxyModel() = default;

TModelPtr TProxyModel::Resolve() {
  // The outcome is remembered in the load state: a failed proxy stays empty without asking the
  // container again, and a resolved one returns the kept model at once.
  switch (GetLoadState()) {
    case kFailed: return TModelPtr();
    case kLoaded: return mReal;
    default: break;
  }
  if (mContainer->GetLoadState() == kNotLoaded) mContainer->ForceLoad();
  if (mContainer->GetLoadState() != kLoaded) {
    SetLoadState(kFailed);
    return TModelPtr();
  }
  // The container may be loaded and still not hold a model of this name, which also counts as
  // failed.
  mReal = mContainer->GetModel(GetSubAssetName(GetName()));
  SetLoadState(mReal ? kLoaded : kFailed);
  return mReal;
}

bool TProxyModel::Load() {
  // The proxy's state is set by Resolve, which loads the container instead, so this path only logs
  // and reports failure.
  Trace("TProxyModel::Process : TProxyModels should never try to load.");
  return false;
}

const TMat4& TProxyModel::GetTransform() {
  // Static, because a reference is returned and must outlive the call. In the other case mReal
  // keeps the model, and with it the referenced matrix, alive after the local pointer is gone.
  static const TMat4 kIdentity;
  TModelPtr real = Resolve();
  return real ? real->GetTransform() : kIdentity;
}

void TProxyModel::Draw(const TMeshDataList& meshData, const TAnimationInstanceList& animations,
                       const TMat4& world) {
  // A proxy that cannot be resolved draws nothing, and the caller is not told.
  if (TModelPtr real = Resolve()) real->Draw(meshData, animations, world);
}

const TModel::TMeshDataList& TProxyModel::GetMeshDataList() {
  static const TQmLinkList<TModelMeshData> kEmpty;
  TModelPtr real = Resolve();
  return real ? real->GetMeshDataList() : kEmpty;
}

TModel::TModelMeshData* TProxyModel::FindMeshData(const str& meshName) {
  TModelPtr real = Resolve();
  return real ? real->FindMeshData(meshName) : nullptr;
}

void TProxyModel::WriteToMessage(LsProtoBuf::Model* message) {
  if (TModelPtr real = Resolve()) real->WriteToMessage(message);
}

}  // namespace LS50

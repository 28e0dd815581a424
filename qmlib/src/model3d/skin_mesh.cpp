#include "model3d/skin_mesh.h"

#include <algorithm>
#include <cstring>

#include "core/assets/asset_manager.h"
#include "mesh.pb.h"
#include "model3d/p3d_convert.h"
#include "model3d/skeleton.h"
#include "render/renderer.h"
#include "render/vertex_set.h"
#include "skin.pb.h"

namespace LS50 {

TSkinMesh::TVertexSkinInfo ReadSkinInfoFromProto(const LsProtoBuf::Skin_VertexSkinData& message) {
  TSkinMesh::TVertexSkinInfo info;
  // Past four influences, or past the weights given, the rest is left out.
  const int count = std::min(std::min(message.bone_indices_size(), message.weights_size()), 4);
  for (int k = 0; k < count; ++k) {
    info.bones[k] = static_cast<uint16_t>(message.bone_indices(k) & 0xffff);
    info.weights[k] = message.weights(k);
  }
  for (int k = count; k < 4; ++k) info.weights[k] = 0;
  if (count == 0) info.weights[0] = 1;
  return info;
}

void WriteSkinInfoToProto(const TSkinMesh::TVertexSkinInfo& info, LsProtoBuf::Skin_VertexSkinData& message) {
  for (int k = 0; k < 4 && info.weights[k] != 0; ++k) {
    message.add_bone_indices(info.bones[k]);
    message.add_weights(info.weights[k]);
  }
}

TSkinMesh::TSkinMesh(const str& name, const TMeshPtr& base, const std::vector<TVertexSkinInfo>& infos,
                     const std::vector<TMat4>& offsets, const std::vector<str>& boneNames)
    : TMesh(name), mBase(base), mInfos(infos), mBoneNames(boneNames) {
  // Mends: a skin with fewer records than vertices was read past its records
  // (the missing ones follow no bone and keep the base's place). Surplus
  // records stay, to be written back.
  if (mInfos.size() < size_t(base->GetVertexCount())) mInfos.resize(static_cast<size_t>(base->GetVertexCount()));
  mMatrices.resize(offsets.size());
  for (size_t j = 0; j < offsets.size(); ++j) mMatrices[j].offset = offsets[j];
  SetLoadState(kLoaded);
}

TSkinMesh::~TSkinMesh() {
  delete[] mVertices;
  delete[] mLitVertices;
}

TMeshPtr TSkinMesh::Create(const str& base, const LsProtoBuf::Skin& message) {
  const str name(message.name().c_str());
  TMeshPtr baseMesh = TMeshImpl::Create(base, message.mesh());
  if (!baseMesh) return TMeshPtr();
  // Vertices past the skin records would be skinned from records that do not exist.
  if (message.vertex_skin_data_size() < baseMesh->GetVertexCount()) {
    Trace(str::Printf("TSkinMesh : Skin %s has skin data for %d of its %d vertices", name.c_str(),
                      message.vertex_skin_data_size(), baseMesh->GetVertexCount()));
    return TMeshPtr();
  }
  std::vector<TVertexSkinInfo> infos;
  infos.reserve(static_cast<size_t>(message.vertex_skin_data_size()));
  for (const LsProtoBuf::Skin_VertexSkinData& data : message.vertex_skin_data())
    infos.push_back(ReadSkinInfoFromProto(data));
  std::vector<str> names;
  for (const std::string& boneName : message.bone_names()) names.push_back(str(boneName.c_str()));
  std::vector<TMat4> offsets(static_cast<size_t>(message.bone_matrices_size()));
  for (int j = 0; j < message.bone_matrices_size(); ++j) ReadMat4FromProto(message.bone_matrices(j), offsets[size_t(j)]);
  TMeshPtr mesh(new TSkinMesh(name, baseMesh, infos, offsets, names));
  if (TAssetManager* manager = TAssetManager::GetInstance()) manager->AddAsset(base + "<" + name + ">", mesh, false);
  return mesh;
}

void TSkinMesh::MakeSkinnedCopies() const {
  if (mVertices || mLitVertices) return;
  const int count = mBase->GetVertexCount();
  if (const TVert* source = mBase->GetVertices()) {
    mVertices = new TVert[static_cast<size_t>(count)];
    std::memcpy(static_cast<void*>(mVertices), source, sizeof(TVert) * size_t(count));
  } else if (const TLitVert* lit = mBase->GetLitVertices()) {
    mLitVertices = new TLitVert[static_cast<size_t>(count)];
    std::memcpy(static_cast<void*>(mLitVertices), lit, sizeof(TLitVert) * size_t(count));
  }
}

const TVert* TSkinMesh::GetVertices() const {
  MakeSkinnedCopies();
  return mVertices;
}

const TLitVert* TSkinMesh::GetLitVertices() const {
  MakeSkinnedCopies();
  return mLitVertices;
}

void TSkinMesh::UpdateSkinMatrices(const TSkeleton& skeleton) {
  auto table = mBoneTables.find(skeleton.GetName());
  if (table == mBoneTables.end()) {
    // Mends: more matrices than names read past the names. Skin bones without
    // a name follow no skeleton bone; names past the matrices are not used.
    std::vector<int> indices(mMatrices.size(), -1);
    for (size_t j = 0; j < indices.size() && j < mBoneNames.size(); ++j)
      indices[j] = skeleton.GetBoneIndex(mBoneNames[j]);
    table = mBoneTables.emplace(skeleton.GetName(), indices).first;
  }
  const std::vector<TBone>& bones = skeleton.GetBones();
  for (size_t j = 0; j < mMatrices.size(); ++j) {
    const int index = table->second[j];
    // A bone the skeleton lacks (or a shorter skeleton of the same name)
    // leaves the skin bone at its offset alone.
    const TMat4 world = index >= 0 && size_t(index) < bones.size() ? bones[size_t(index)].GetWorldMatrix() : TMat4();
    mMatrices[j].skin = world * mMatrices[j].offset;
    mMatrices[j].normal = mMatrices[j].skin.Inverse().Transpose();
  }
}

void TSkinMesh::Skin(const boost::shared_ptr<TSkeleton>& skeleton) {
  // Mends: a model without its skeleton crashed here; the mesh stays as it was.
  if (!skeleton) return;
  MakeSkinnedCopies();
  UpdateSkinMatrices(*skeleton);
  const int count = GetVertexCount();
  for (int i = 0; i < count; ++i) {
    if (mVertices)
      SkinVertex(i);
    else if (mLitVertices)
      SkinLitVertex(i);
  }
}

namespace {

// Slots naming no skin bone are passed over; true when one was used.
template <class Add>
bool ForEachInfluence(const TSkinMesh::TVertexSkinInfo& info, size_t boneCount, Add add) {
  bool used = false, skipped = false;
  for (int k = 0; k < 4; ++k) {
    const float w = info.weights[k];
    if (w == 0) break;
    // Slot 65535 is no bone at all, whatever the skin's size.
    if (info.bones[k] == 0xffff || info.bones[k] >= boneCount) {
      skipped = true;
      continue;
    }
    add(w, info.bones[k]);
    used = true;
  }
  return used || !skipped;
}

}  // namespace

void TSkinMesh::SkinVertex(int i) {
  const TVert& source = mBase->GetVertices()[i];
  TVert& out = mVertices[i];
  TVec3 position, normal;
  const bool follows = ForEachInfluence(mInfos[size_t(i)], mMatrices.size(), [&](float w, unsigned b) {
    position += mMatrices[b].skin.Transform(source.position) * w;
    normal += mMatrices[b].normal.Transform(source.normal).Normalize() * w;
  });
  if (!follows) return;  // No usable influence: stays as the base has it.
  out.position = position;
  out.normal = normal.Normalize();
}

void TSkinMesh::SkinLitVertex(int i) {
  const TLitVert& source = mBase->GetLitVertices()[i];
  TVec3 position;
  const bool follows = ForEachInfluence(mInfos[size_t(i)], mMatrices.size(), [&](float w, unsigned b) {
    position += mMatrices[b].skin.Transform(source.position) * w;
  });
  if (follows) mLitVertices[i].position = position;
}

void TSkinMesh::Draw() {
  TRenderer* renderer = TRenderer::GetExisting();
  if (mVertices) {
    if (renderer)
      renderer->DrawIndexedVertices(mBase->GetDrawType(), TVertexSet(mVertices, GetVertexCount()), GetIndices(),
                                    GetIndexCount());
  } else if (mLitVertices) {
    if (renderer)
      renderer->DrawIndexedVertices(mBase->GetDrawType(), LitMeshVertexSet(mLitVertices, GetVertexCount()),
                                    GetIndices(), GetIndexCount());
  } else {
    mBase->Draw();
  }
}

void TSkinMesh::WriteSkinToMessage(LsProtoBuf::Skin* message) const {
  message->set_name(GetName().c_str());
  for (const TVertexSkinInfo& info : mInfos) WriteSkinInfoToProto(info, *message->add_vertex_skin_data());
  mBase->WriteToMessage(message->mutable_mesh());
  for (const str& boneName : mBoneNames) message->add_bone_names(boneName.c_str());
  for (const TSkinMatrices& matrices : mMatrices) WriteMat4ToProto(matrices.offset, *message->add_bone_matrices());
}

}  // namespace LS50

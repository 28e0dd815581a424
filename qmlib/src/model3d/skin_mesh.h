#pragma once
// Skinned meshes: a base mesh whose vertices follow up to four weighted
// bones each, posed on the processor into a copy of the base vertices for
// the current world matrices of a skeleton's bones. Built on the loader
// thread inside a model file's load; skinned and drawn on the main thread
// only (Skin writes the copy that the following Draw reads). No lock. A mesh
// shared by several models shows the pose of the model drawn last.

#include <cstdint>
#include <map>
#include <vector>

#include "core/base/matrix.h"
#include "model3d/mesh.h"

namespace LsProtoBuf {
class Skin;
class Skin_VertexSkinData;
}  // namespace LsProtoBuf

namespace LS50 {

class TSkeleton;

class TSkinMesh : public TMesh {
 public:
  // Influences run up to the first zero weight; bone slot 65535 is no
  // influence, so the default follows no bone and stays where it is.
  struct TVertexSkinInfo {
    uint16_t bones[4] = {0xffff, 0xffff, 0xffff, 0xffff};
    float weights[4] = {1, 0, 0, 0};
  };
  struct TSkinMatrices {
    TMat4 offset, skin, normal;
  };

  QM_SELF_CLASS_ID

  // Influences naming a bone slot past the offset matrices are dropped (a
  // vertex left without any follows no bone: it stays at its base place).
  // Loaded.
  TSkinMesh(const str& name, const TMeshPtr& base, const std::vector<TVertexSkinInfo>& infos,
            const std::vector<TMat4>& offsets, const std::vector<str>& boneNames);
  ~TSkinMesh() override;

  // Cached under base<name>; empty when the base mesh cannot be built or
  // the vertex skin data does not cover its vertices (logged).
  static TMeshPtr Create(const str& base, const LsProtoBuf::Skin& message);

  const char* GetClassName() const override { return "TSkinMesh"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TMesh::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  bool Load() override { return GetLoadState() == kLoaded; }
  // Poses the copy for the skeleton's current world matrices.
  void Skin(const boost::shared_ptr<TSkeleton>& skeleton);
  // The posed copy; the base mesh's own draw before the first Skin.
  void Draw() override;
  const uint16_t* GetIndices() const override { return mBase->GetIndices(); }
  int GetIndexCount() const override { return mBase->GetIndexCount(); }
  // The copy (unposed before the first Skin).
  const TVert* GetVertices() const override;
  const TLitVert* GetLitVertices() const override;
  int GetVertexCount() const override { return mBase->GetVertexCount(); }
  // A skinned mesh is written with this, not WriteToMessage.
  virtual void WriteSkinToMessage(LsProtoBuf::Skin* message) const;

  const TMeshPtr& GetBaseMesh() const { return mBase; }
  const std::vector<TSkinMatrices>& GetSkinMatrices() const { return mMatrices; }

 private:
  void MakeSkinnedCopies() const;
  void UpdateSkinMatrices(const TSkeleton& skeleton);
  void SkinVertex(int i);
  void SkinLitVertex(int i);
  TVec3 SkinPosition(const TVertexSkinInfo& info, const TVec3& position) const;

  TMeshPtr mBase;
  std::vector<TVertexSkinInfo> mInfos;
  // Made on first need (const getters included); one matches the base.
  mutable TVert* mVertices = nullptr;
  mutable TLitVert* mLitVertices = nullptr;
  std::vector<TSkinMatrices> mMatrices;
  // Per skeleton name: skeleton bone index of each skin bone (-1: none).
  std::map<str, std::vector<int>> mBoneTables;
  std::vector<str> mBoneNames;
};

TSkinMesh::TVertexSkinInfo ReadSkinInfoFromProto(const LsProtoBuf::Skin_VertexSkinData& message);
void WriteSkinInfoToProto(const TSkinMesh::TVertexSkinInfo& info, LsProtoBuf::Skin_VertexSkinData& message);

}  // namespace LS50

#pragma once
// Meshes: one vertex array in one of two layouts, 16-bit indices and the
// renderer's primitive kind. Built on the loader thread inside their model
// file's load, read-only afterwards and drawn on the main thread. No lock.

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/assets/asset.h"
#include "core/base/str.h"
#include "render/render_types.h"

namespace LsProtoBuf {
class Mesh;
}

namespace LS50 {

class TMesh;
class TVertexSet;
typedef boost::shared_ptr<TMesh> TMeshPtr;

// The vertex set of a coloured mesh, plain or skinned.
TVertexSet LitMeshVertexSet(TLitVert* vertices, int count);

class TMesh : public TAsset {
 public:
  QM_SELF_CLASS_ID

  explicit TMesh(const str& name) : mName(name) {}

  const char* GetClassName() const override { return "TMesh"; }
  bool IsKindOf(TClassId id) const override;
  bool IsType(TClassId id) const override { return id == &ClassId || id == &TAsset::ClassId; }
  virtual TMeshPtr GetProxyTarget() const { return TMeshPtr(); }
  // Through the renderer's indexed draw with its current effect and world
  // matrix. Main thread.
  virtual void Draw() = 0;
  virtual const uint16_t* GetIndices() const = 0;
  virtual int GetIndexCount() const = 0;
  // One of the two is null.
  virtual const TVert* GetVertices() const = 0;
  virtual const TLitVert* GetLitVertices() const = 0;
  virtual int GetVertexCount() const = 0;
  virtual void WriteToMessage(LsProtoBuf::Mesh* /*message*/) const {}
  // The renderer's primitive kind of the indexed draw. Virtual: a skinned mesh
  // asks its base, where a cast to TMeshImpl would misread any other base.
  virtual int GetDrawType() const { return 4; }

  const str& GetName() const { return mName; }

 private:
  str mName;
};

// The mesh of model files. Owns its vertex array.
class TMeshImpl : public TMesh {
 public:
  // Takes the array (allocated with new[]); generates missing normals.
  TMeshImpl(const str& name, TVert* vertices, int vertexCount, const std::vector<uint16_t>& indices, int drawType);
  TMeshImpl(const str& name, TLitVert* vertices, int vertexCount, const std::vector<uint16_t>& indices,
            int drawType);
  ~TMeshImpl() override;

  // Cached under base<name>; empty (nothing cached) for a mesh without
  // vertices or of an unknown vertex type (logged).
  static TMeshPtr Create(const str& base, const LsProtoBuf::Mesh& message);

  bool Load() override { return GetLoadState() == kLoaded; }
  void Draw() override;
  const uint16_t* GetIndices() const override { return mIndices.empty() ? nullptr : mIndices.data(); }
  int GetIndexCount() const override { return static_cast<int>(mIndices.size()); }
  const TVert* GetVertices() const override { return mVertices; }
  const TLitVert* GetLitVertices() const override { return mLitVertices; }
  int GetVertexCount() const override { return mVertexCount; }
  void WriteToMessage(LsProtoBuf::Mesh* message) const override;
  int GetDrawType() const override { return mDrawType; }

  // Sums unnormalised face normals into the vertices that have none (all
  // zero) for triangle lists, strips and fans; then normalises them.
  static void GenerateNormals(int vertexCount, TVert* vertices, const std::vector<uint16_t>& indices,
                              int drawType);

 private:
  int mDrawType;
  TVert* mVertices = nullptr;
  TLitVert* mLitVertices = nullptr;
  std::vector<uint16_t> mIndices;
  int mVertexCount;
};

}  // namespace LS50

/*
 * Builds meshes from p3d messages, draws them through the renderer and writes them back. Create
 * checks the message, copies its vertices into a new array of one of two layouts and hands that
 * array to a TMeshImpl, which owns it from then on. Meshes in the layout with normals get any
 * missing ones computed in the constructor. The finished mesh is registered with the asset manager
 * under its file and mesh name. Whether mVertices is null decides the layout in drawing and
 * writing.
 */
#include "model3d/mesh.h"

#include <cmath>
#include <cstddef>

#include "core/assets/asset_manager.h"
#include "mesh.pb.h"
#include "model3d/p3d_convert.h"
#include "render/renderer.h"
#include "render/vertex_set.h"

namespace LS50 {

bool TMesh::IsKindOf(TClassId id) const {
  if (id == &ClassId || id == &TAsset::ClassId) return true;
  // Asked only for ids other than the mesh's own two, so those two are answered without touching a
  // proxy. The base class has no target, which makes the answer false.
  TMeshPtr target = GetProxyTarget();
  return target ? target->IsKindOf(id) : false;
}

TMeshImpl::TMeshImpl(const str& name, TVert* vertices, int vertexCount, const std::vector<uint16_t>& indices,
                     int drawType)
    : TMesh(name), mDrawType(drawType), mVertices(vertices), mIndices(indices), mVertexCount(vertexCount) {
  SetLoadState(kLoaded);
  // Runs after the members are set and may write into the caller's array, which already belongs to
  // this mesh.
  GenerateNormals(mVertexCount, mVertices, mIndices, mDrawType);
}

TMeshImpl::TMeshImpl(const str& name, TLitVert* vertices, int vertexCount, const std::vector<uint16_t>& indices,
                     int drawType)
    : TMesh(name), mDrawType(drawType), mLitVertices(vertices), mIndices(indices), mVertexCount(vertexCount) {
  SetLoadState(kLoaded);
}

TMeshImpl::~TMeshImpl() {
  // One of the two pointers is null, and delete[] on null does nothing.
  delete[] mVertices;
  delete[] mLitVertices;
}

TMeshPtr TMeshImpl::Create(const str& base, const LsProtoBuf::Mesh& message) {
  const str name(message.name().c_str());
  const int drawType = PrimitiveTypeFromProto(message.primitive_type());
  const int count = message.vertices_size();
  if (count == 0) return TMeshPtr();
  // An index past the vertices would make every draw read beyond the array;
  // checked before the cut to 16 bits, which would hide a large one.
  for (auto index : message.indices()) {
    // For example, index 70000 would become 4464 when cut to 16 bits and could then pass as valid
    // in a mesh of 5000 vertices.
    if (index >= static_cast<uint32_t>(count)) {
      Trace(str::Printf("TMeshImpl : Mesh %s has an index (%u) past its %d vertices", name.c_str(),
                        static_cast<unsigned>(index), count));
      return TMeshPtr();
    }
  }
  std::vector<uint16_t> indices(message.indices().begin(), message.indices().end());
  TMeshPtr mesh;
  switch (message.vertex_type()) {
    case 1: {
      TVert* vertices = new TVert[count]();
      for (int i = 0; i < count; ++i) ReadVertFromProto(message.vertices(i), vertices[i]);
      mesh.reset(new TMeshImpl(name, vertices, count, indices, drawType));
      break;
    }
    case 2: {
      TLitVert* vertices = new TLitVert[count]();
      for (int i = 0; i < count; ++i) ReadLitVertFromProto(message.vertices(i), vertices[i]);
      mesh.reset(new TMeshImpl(name, vertices, count, indices, drawType));
      break;
    }
    default:
      Trace(str::Printf("TMeshImpl : Attempt to create a mesh with unknown vertex type %d",
                        static_cast<int>(message.vertex_type())));
      return TMeshPtr();
  }
  // The key has the form file<mesh>, the same one TModelImpl::FindMesh builds, so meshes must be
  // created before the models that name them. Without a manager the mesh is still returned, just
  // not registered.
  if (TAssetManager* manager = TAssetManager::GetInstance()) manager->AddAsset(base + "<" + name + ">", mesh, false);
  return mesh;
}

TVertexSet LitMeshVertexSet(TLitVert* vertices, int count) {
  // A coloured mesh draws as the 3D coloured layout (kind 1), with the 2D
  // vertex's bytes: the 2D vertex's own kind takes the draw cache's sprite paths.
  static_assert(sizeof(TLitVert) == sizeof(TMeshVert) && offsetof(TLitVert, color) == offsetof(TMeshVert, color) &&
                    offsetof(TLitVert, uv) == offsetof(TMeshVert, uv),
                "the two coloured layouts share their bytes");
  return TVertexSet(reinterpret_cast<TMeshVert*>(vertices), count);
}

void TMeshImpl::Draw() {
  TRenderer* renderer = TRenderer::GetExisting();
  if (!renderer) return;  // no renderer yet (tools, tests): nothing to draw into
  const TVertexSet set = mVertices ? TVertexSet(mVertices, mVertexCount) : LitMeshVertexSet(mLitVertices, mVertexCount);
  renderer->DrawIndexedVertices(mDrawType, set, GetIndices(), GetIndexCount());
}

void TMeshImpl::WriteToMessage(LsProtoBuf::Mesh* message) const {
  message->set_name(GetName().c_str());
  message->set_primitive_type(static_cast<LsProtoBuf::PrimitiveType>(PrimitiveTypeToProto(mDrawType)));
  // Indices and vertices keep their order, so the indices stay valid when the message is read
  // back.
  for (uint16_t index : mIndices) message->add_indices(index);
  for (int i = 0; i < mVertexCount; ++i) {
    if (mVertices)
      WriteVertToProto(mVertices[i], *message->add_vertices());
    else
      WriteLitVertToProto(mLitVertices[i], *message->add_vertices());
  }
  message->set_vertex_type(mVertices ? LsProtoBuf::VERTEX_POSITION_NORMAL_TEXCOORD
                                     : LsProtoBuf::VERTEX_POSITION_COLOR_TEXCOORD);
}

void TMeshImpl::GenerateNormals(int vertexCount, TVert* vertices, const std::vector<uint16_t>& indices,
                                int drawType) {
  // Kinds 4, 5 and 6 are triangle lists, strips and fans; other kinds have no faces to take a
  // normal from.
  if (drawType != 4 && drawType != 5 && drawType != 6) return;
  const TVec3 zero;
  std::vector<bool> own(static_cast<size_t>(vertexCount));
  bool all = true;
  for (int i = 0; i < vertexCount; ++i) {
    // Recorded before any face is added, since the sums below make zero normals non-zero and the
    // two could no longer be told apart.
    own[size_t(i)] = !(vertices[i].normal == zero);
    all = all && own[size_t(i)];
  }
  if (all) return;
  const size_t n = indices.size();
  // Written as k + 2 < n because n - 2 would wrap round for fewer than two indices. Six indices
  // give two triangles as a list (k = 0 and 3) and four as a strip or fan (k = 0 to 3).
  for (size_t k = 0; k + 2 < n; k += drawType == 4 ? 3 : 1) {
    // A fan shares its first index: indices 0 1 2 3 give the triangles 0 1 2 and 0 2 3.
    const uint16_t a = drawType == 6 ? indices[0] : indices[k];
    const uint16_t b = indices[k + 1], c = indices[k + 2];
    // The constructors' callers may pass indices past the array.
    if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
    const TVec3 e1 = vertices[b].position - vertices[a].position;
    const TVec3 e2 = vertices[c].position - vertices[a].position;
    // Cross product of two edges: (1,0,0) and (0,1,0) give (0,0,1). Its length is twice the
    // triangle's area, so larger faces weigh more in the sum, and a triangle with no area adds
    // nothing.
    const TVec3 face(e1.y * e2.z - e2.y * e1.z, e1.z * e2.x - e2.z * e1.x, e1.x * e2.y - e2.x * e1.y);
    for (uint16_t v : {a, b, c}) {
      if (!own[v]) vertices[v].normal += face;
    }
  }
  for (int i = 0; i < vertexCount; ++i) {
    TVert& v = vertices[i];
    // A vertex no face uses, or whose faces cancel out, still has a zero normal; normalising it
    // would divide by zero.
    if (own[size_t(i)] || v.normal == zero) continue;
    const float length = std::sqrt(v.normal.x * v.normal.x + v.normal.y * v.normal.y + v.normal.z * v.normal.z);
    v.normal = TVec3(v.normal.x / length, v.normal.y / length, v.normal.z / length);
  }
}

}  // namespace LS50

/*
 * Describes vertex arrays by layout, address and count, and fills four lit vertices to make a
 * tinted quad. The public constructors turn the pointer's type into a kind number, which
 * VertexSize can turn back into a byte size. The quad fillers pack tint and alpha into one colour
 * and then write the corners through SetCorner. Two of them spread a pair of texture points over
 * the corners with kQuadCorners, while FillOutlineQuad takes a texture point per corner.
 */
#include "render/vertex_set.h"


namespace LS50 {

TVertexSet::TVertexSet(int kind, void* vertices, int count) : mRecord(new TRecord{kind, vertices, count, 0}) {}
TVertexSet::TVertexSet(TVert* vertices, int count) : TVertexSet(kVertKind, vertices, count) {}
TVertexSet::TVertexSet(TMeshVert* vertices, int count) : TVertexSet(kMeshVertKind, vertices, count) {}
TVertexSet::TVertexSet(TLitVert* vertices, int count) : TVertexSet(kLitVertKind, vertices, count) {}
TVertexSet::TVertexSet(TScreenVert* vertices, int count) : TVertexSet(kScreenVertKind, vertices, count) {}
TVertexSet::TVertexSet(const TVertexSet& other, void* vertices)
    : TVertexSet(other.GetKind(), vertices, other.GetCount()) {}
// Copies the identity too, because both records point at the same bytes; the constructor above
// starts again at 0.
TVertexSet::TVertexSet(const TVertexSet& other) : mRecord(new TRecord(*other.mRecord)) {}

// Copies the record's contents, not its pointer, so a later SetCount on one set leaves the other
// alone.
TVertexSet& TVertexSet::operator=(const TVertexSet& other) {
  *mRecord = *other.mRecord;
  return *this;
}

TVertexSet::~TVertexSet() = default;

int TVertexSet::VertexSize(int kind) {
  switch (kind) {
    case kVertKind: return sizeof(TVert);
    case kMeshVertKind: return sizeof(TMeshVert);
    case kLitVertKind: return sizeof(TLitVert);
    case kScreenVertKind: return sizeof(TScreenVert);
    default: return 0;
  }
}

// With texture points (0,0) and (1,1), the corners get (0,0), (1,0), (1,1) and (0,1).
const int kQuadCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

namespace {

// Truncates and then clamps: 0.5 gives 127, 2.0 gives 510 and so 255.
uint32_t QuadAlphaByte(float alpha) {
  int a = static_cast<int>(alpha * 255.0f);
  if (a < 0) return 0;
  if (a > 255) return 255;
  return static_cast<uint32_t>(a);
}

// Each channel is clamped to 0..255: its low 8 bits alone turned a tint a
// little above 1.0 into a dark channel (1.2 gave 50).
uint32_t QuadChannel(float value) {
  int c = static_cast<int>(value * 255.0f);
  if (c < 0) return 0;
  if (c > 255) return 255;
  return static_cast<uint32_t>(c);
}

// Alpha goes in the top byte, then x, y and z: alpha 255 with (1, 0.5, 0) packs to 0xFFFF7F00.
TColor32 QuadColor(const TVec3& color, uint32_t alpha) {
  return TColor32(alpha << 24 | QuadChannel(color.x) << 16 | QuadChannel(color.y) << 8 | QuadChannel(color.z));
}

void SetCorner(TLitVert& v, float x, float y, const TVec2& uv, TColor32 color) {
  v.position = TVec3(x, y, 0.1f);
  v.color = color;
  v.uv = uv;
}

void FillCorner(TLitVert& v, float x, float y, const TVec2 texturePoints[2], int corner, TColor32 color) {
  SetCorner(v, x, y, TVec2(texturePoints[kQuadCorners[corner][0]].x, texturePoints[kQuadCorners[corner][1]].y),
            color);
}

}  // namespace

// Every member of each vertex is written: no clearing first.
static_assert(sizeof(TLitVert) == 24, "a lit vertex is its position, colour and texture point");

void FillQuad(const TVec2& offset, TLitVert out[4], TVec2 corners[4], const TVec2 texturePoints[2],
              const TMat3& matrix, float alpha, const TVec3& color) {
  const TColor32 packed = QuadColor(color, QuadAlphaByte(alpha));
  for (int i = 0; i < 4; ++i) {
    // The caller's corner keeps the matrix result without the offset, so filling again from the
    // same array applies the matrix twice.
    corners[i] = corners[i] * matrix;
    FillCorner(out[i], corners[i].x + offset.x, corners[i].y + offset.y, texturePoints, i, packed);
  }
}

void FillQuad(TLitVert out[4], const TVec2 corners[4], const TVec2 texturePoints[2], float alpha,
              const TVec3& color) {
  const TColor32 packed = QuadColor(color, QuadAlphaByte(alpha));
  for (int i = 0; i < 4; ++i) FillCorner(out[i], corners[i].x, corners[i].y, texturePoints, i, packed);
}

void FillOutlineQuad(TLitVert out[4], const TVec2 corners[4], const TVec2 texturePoints[4], float alpha,
                     const TVec3& color) {
  const TColor32 packed = QuadColor(color, QuadAlphaByte(alpha));
  for (int i = 0; i < 4; ++i) SetCorner(out[i], corners[i].x, corners[i].y, texturePoints[i], packed);
}

}  // namespace LS50

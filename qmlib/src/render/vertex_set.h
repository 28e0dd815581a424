#pragma once

#include <cstdint>
#include <memory>

#include "render/render_types.h"

namespace LS50 {

// Which vertex layout an array uses, where it is and how many vertices it
// holds. The set never owns the vertices: whoever fills them keeps them alive
// for every draw that uses the set. The handle owns its record on the heap;
// copies get their own.
class TVertexSet {
 public:
  struct TRecord {
    int kind;
    void* vertices;
    int count;
    uint64_t identity;
  };

  TVertexSet(TVert* vertices, int count);
  TVertexSet(TMeshVert* vertices, int count);
  TVertexSet(TLitVert* vertices, int count);
  TVertexSet(TScreenVert* vertices, int count);
  // Same kind and count over another array (the draw cache's own buffer),
  // unstamped: the copy there may be changed.
  TVertexSet(const TVertexSet& other, void* vertices);
  TVertexSet(const TVertexSet& other);
  TVertexSet& operator=(const TVertexSet& other);
  ~TVertexSet();

  int GetCount() const { return mRecord->count; }
  void SetCount(int count) { mRecord->count = count; }
  int GetKind() const { return mRecord->kind; }
  // The draw cache marks its set with a kind no layout has (4) so that the
  // first draw always selects its layout.
  void SetKind(int kind) { mRecord->kind = kind; }
  void* GetVertices() const { return mRecord->vertices; }
  // Other bytes: the identity is dropped.
  void SetVertices(void* vertices) {
    mRecord->vertices = vertices;
    mRecord->identity = 0;
  }
  // A stamp naming the bytes of the vertices: two sets of one non-zero
  // identity hold the same vertices byte for byte, so a consumer may know a
  // list again without reading it. 0 (the default): not known. Whoever
  // stamps a list never gives its stamp to other bytes.
  uint64_t GetIdentity() const { return mRecord->identity; }
  void SetIdentity(uint64_t identity) { mRecord->identity = identity; }

  // Bytes per vertex of a layout; 0 for an unknown kind.
  static int VertexSize(int kind);

 private:
  TVertexSet(int kind, void* vertices, int count);
  std::unique_ptr<TRecord> mRecord;
};

// Corner-selection table of the quad fillers: corner i takes its u from
// texture point first(i) and its v from texture point second(i).
extern const int kQuadCorners[4][2];

// Fills a tinted, textured quad in fan order. The placed form transforms the
// caller's corners in place by the matrix and then moves them by offset.
// Every quad lies at depth 0.1.
void FillQuad(const TVec2& offset, TLitVert out[4], TVec2 corners[4], const TVec2 texturePoints[2],
              const TMat3& matrix, float alpha, const TVec3& color);
void FillQuad(TLitVert out[4], const TVec2 corners[4], const TVec2 texturePoints[2], float alpha,
              const TVec3& color);
// A quad whose corners each have their own texture point.
void FillOutlineQuad(TLitVert out[4], const TVec2 corners[4], const TVec2 texturePoints[4], float alpha,
                     const TVec3& color);

}  // namespace LS50

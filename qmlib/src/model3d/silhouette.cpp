/*
 * Build rates each vertex by how its normal faces the eye, FindEdges finds where that rating
 * changes sign along a triangle's sides, and EmitSegment projects the line between two such points
 * and writes six vertices. The ratings pass through a shared buffer, so they must be filled before
 * FindEdges runs. The returned pointer lasts only until a later Build grows the output or the
 * buffers are freed.
 */
#include "model3d/silhouette.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "render/renderer.h"

namespace LS50 {

namespace {

// Shared by every silhouette (main thread only); grown, not shrunk until
// the engine shuts down.
std::vector<float>& FacingBuffer() {
  static std::vector<float> buffer;
  return buffer;
}

std::vector<TLitVert>& OutputBuffer() {
  static std::vector<TLitVert> buffer;
  return buffer;
}

// Row-vector form: (p, 1) x m, divided by w; a point on the eye plane (w 0) is not divided into infinity.
TVec3 Project(const TVec3& p, const TMat4& m) {
  const TVec4 q = TVec4(p.x, p.y, p.z, 1) * m;
  return q.w != 0 ? TVec3(q.x / q.w, q.y / q.w, q.z / q.w) : TVec3(q.x, q.y, q.z);
}

}  // namespace

TSilhouette::TSilhouette(float lineWidth, const TColor& colour) : mLineWidth(lineWidth), mColour(colour) {
  // Fixed here, while Build reads world and view afresh, so the renderer's matrices must stay the
  // same between the two.
  if (TRenderer* renderer = TRenderer::GetExisting())
    mProjection = renderer->GetWorldMatrix() * renderer->GetViewMatrix() * renderer->GetProjectionMatrix();
}

int TSilhouette::GetOutputCapacity() { return static_cast<int>(OutputBuffer().size()); }

void TSilhouette::FreeScratchBuffers() {
  // Swapping with an empty vector releases the memory; clear() would keep the capacity.
  std::vector<float>().swap(FacingBuffer());
  std::vector<TLitVert>().swap(OutputBuffer());
}

TLitVert* TSilhouette::Build(const TVert* vertices, int vertexCount, const uint16_t* indices, int indexCount,
                             int& count) {
  count = 0;
  std::vector<float>& facing = FacingBuffer();
  if (vertexCount > static_cast<int>(facing.size())) facing.assign(size_t(vertexCount) * 3 / 2, 0.0f);
  if (vertexCount <= 0 || !vertices) return nullptr;
  TMat4 worldView;
  if (TRenderer* renderer = TRenderer::GetExisting())
    worldView = renderer->GetWorldMatrix() * renderer->GetViewMatrix();
  // The eye is the origin of view space, carried back into the mesh's space so that no vertex
  // needs transforming. A negative rating then means the normal points towards the eye.
  const TVec3 eye = TVec3(0, 0, 0) * worldView.Inverse();
  for (int i = 0; i < vertexCount; ++i) {
    const TVec3 d = vertices[i].position - eye;
    const float length = d.Length();
    // Mends: a vertex at the eye has no direction; 0, not the NaN of 0 / 0.
    facing[size_t(i)] = length != 0 ? d.Dot(vertices[i].normal) / length : 0.0f;
  }
  FindEdges(vertices, vertexCount, indices, indexCount, count);
  // The buffer may still hold an earlier draw's vertices, so only count tells whether lines were
  // found.
  return OutputBuffer().empty() ? nullptr : OutputBuffer().data();
}

void TSilhouette::FindEdges(const TVert* vertices, int vertexCount, const uint16_t* indices, int indexCount,
                            int& count) {
  const std::vector<float>& facing = FacingBuffer();
  const int corners = indices ? indexCount : vertexCount;
  for (int t = 0; t + 2 < corners; t += 3) {
    int v[3];
    bool valid = true;
    for (int k = 0; k < 3; ++k) {
      v[k] = indices ? indices[t + k] : t + k;
      // An index past the vertices would read outside the array.
      if (v[k] >= vertexCount) valid = false;
    }
    if (!valid) continue;
    TVec3 points[2];
    int found = 0;
    for (int e = 0; e < 3 && found < 2; ++e) {
      const int a = v[e], b = v[(e + 1) % 3];
      const float fa = facing[size_t(a)], fb = facing[size_t(b)];
      if ((fa >= 0) == (fb >= 0)) continue;
      const float sum = std::fabs(fa) + std::fabs(fb);
      // Each end is weighted by the other's rating, which puts the point where the rating crosses
      // 0: with -0.25 at a and 0.75 at b it lies a quarter of the way to b.
      points[found++] = vertices[a].position * (std::fabs(fb) / sum) + vertices[b].position * (std::fabs(fa) / sum);
    }
    if (found < 2) continue;
    EmitSegment(count, points[0], points[1]);
    count += 6;
  }
}

void TSilhouette::EmitSegment(int first, const TVec3& p0, const TVec3& p1) {
  std::vector<TLitVert>& out = OutputBuffer();
  const size_t needed = size_t(first) + 6;
  if (out.empty()) out.resize(50);
  // Grows by half and keeps the segments already written: at first 48, needed is 54 and 50 entries
  // become 81.
  if (needed >= out.size()) out.resize(needed * 3 / 2, TLitVert());
  TRect viewport(0, 0, 0, 0);
  if (TRenderer* renderer = TRenderer::GetExisting()) viewport = renderer->GetViewport();
  const float width = float(viewport.right - viewport.left), height = float(viewport.bottom - viewport.top);
  TVec3 ends[2] = {Project(p0, mProjection), Project(p1, mProjection)};
  for (TVec3& end : ends) {
    // Maps -1..1 to pixels with y turned downwards: in an 800 x 600 viewport (1, 1) becomes (800,
    // 0).
    end.x = (end.x + 1) * 0.5f * width;
    end.y = (1 - end.y) * 0.5f * height;
  }
  TVec3 d(ends[1].x - ends[0].x, ends[1].y - ends[0].y, 0);
  d.Normalize();
  const TVec3 n = TVec3(-d.y, d.x, 0) * (mLineWidth * 0.5f);
  const TVec3 positions[6] = {ends[0] - n, ends[0] + n, ends[1] + n, ends[1] + n, ends[1] - n, ends[0] - n};
  for (int k = 0; k < 6; ++k) {
    TLitVert& v = out[size_t(first + k)];
    v.position = positions[k];
    v.color = mColour;
    v.uv = TVec2(0, 0);
  }
}

}  // namespace LS50

/*
 * Turns particle records into textured quads and draws them in batches. Each renderer class passes
 * its placement to RenderPlaced, which sizes the vertex buffer, has BuildQuad write a quad per
 * record and calls DrawQuads when the buffer is full, the animation frame changes or the list
 * ends. The buffers are shared by the instances of a class and counted by constructor and
 * destructor. The blend mode is set on the shared default effect before the quads and put back to
 * 0 after them.
 */
#include "render/particle_renderer.h"

#include <algorithm>
#include <cmath>

#include "core/services/settings_access.h"
#include "model3d/effect.h"
#include "render/animated_texture.h"
#include "render/renderer.h"
#include "render/vertex_set.h"

namespace LS50 {

namespace {

TParticleBuffers sBuffers1;
TParticleBuffers sBuffers2;

// Entry i must be the same corner as row i of kCorners in BuildQuad, or the picture would be
// flipped or turned on its quad.
const TVec2 kQuadUV[4] = {TVec2(0, 0), TVec2(1, 0), TVec2(0, 1), TVec2(1, 1)};
// Two separate triangles of a quad, as corner numbers.
const int kTriangleCorners[6] = {0, 1, 2, 1, 3, 2};

// The low 8 bits of a truncated value; 0 for values out of any range.
uint32_t LowByte(float v) {
  // The negated test also catches NaN. The limit lies below 2^63, so the conversion to int64_t
  // stays defined.
  if (!(std::fabs(v) < 9.0e18f)) return 0;
  // Values wrap and are not clamped: 300.7 becomes 300 and then 44.
  return uint32_t(int64_t(v)) & 0xffu;
}

}  // namespace

// Grows to twice the need, so small increases do not reallocate. With indices, n = 100 gives 800
// vertices, enough for pools up to 200; 201 grows it to 1608.
void TParticleBuffers::EnsureBuffers(int n, bool brokenIndexedVerts) {
  const int perParticle = brokenIndexedVerts ? 6 : 4;
  // Also regrown when the mode changed: buffers laid out for the other mode would be written past their end.
  if (n <= 0 || (int64_t(n) * perParticle <= vertexCapacity && broken == brokenIndexedVerts)) return;
  vertexCapacity = perParticle * 2 * n;
  broken = brokenIndexedVerts;
  vertices.assign(size_t(vertexCapacity), TLitVert());
  for (int i = 0; i < vertexCapacity; ++i)
    vertices[size_t(i)].uv = brokenIndexedVerts ? kQuadUV[kTriangleCorners[i % 6]] : kQuadUV[i % 4];
  indices.clear();
  if (brokenIndexedVerts) return;
  // Every draw starts again at vertex 0, so indices for one full draw are enough. The highest is 4
  // * 8191 + 3 = 32767, which fits 16 bits.
  const int quads = std::min(2 * n, kMaxQuadsPerDraw);
  indices.resize(size_t(quads) * 6);
  for (int q = 0; q < quads; ++q) {
    // Quad 2 starts at vertex 8 and gets the indices 8, 9, 10 and 9, 11, 10.
    const uint16_t b = uint16_t(4 * q);
    uint16_t* out = &indices[size_t(q) * 6];
    out[0] = b, out[1] = uint16_t(b + 1), out[2] = uint16_t(b + 2);
    out[3] = uint16_t(b + 1), out[4] = uint16_t(b + 3), out[5] = uint16_t(b + 2);
  }
}

// Swapping with empty vectors gives the memory back, which clear() need not do. The zero capacity
// makes the next EnsureBuffers lay everything out anew.
void TParticleBuffers::Release() {
  vertexCapacity = 0;
  std::vector<TLitVert>().swap(vertices);
  std::vector<uint16_t>().swap(indices);
}

T2dParticleRendererBase::T2dParticleRendererBase(TParticleBuffers* buffers)
    : mBrokenIndexedVerts(GetBoolSetting("brokenindexedverts")), mBuffers(buffers) {
  ++mBuffers->instances;
}

T2dParticleRendererBase::~T2dParticleRendererBase() {
  if (--mBuffers->instances == 0) mBuffers->Release();
}

// A null texture leaves the previous size in place.
void T2dParticleRendererBase::SetTexture(const TTexturePtr& texture) {
  mTexture = texture;
  if (texture) mTextureSize = TVec2(float(texture->GetWidth()), float(texture->GetHeight()));
}

void T2dParticleRendererBase::SetOption(const str& name, const float values[4]) {
  if (name != "blendmode") return;
  const float mode = values[0];
  // NaN fails the comparison and so gives 0 as well. From 2^32 up the conversion to uint32_t would
  // be undefined, hence the upper bound; 2.9 becomes 2.
  if (!(mode > 0)) mBlendMode = 0;
  else if (mode >= 4294967296.0f) mBlendMode = 4294967295u;
  else mBlendMode = uint32_t(mode);
}

// The order fixes the record layout that BuildQuad and RenderPlaced read by number: position at 0,
// up vector at 2, scale at 4, colour at 5 and frame at 9, when allocation starts at 0. The ten
// floats match mDefaults.
str T2dParticleRendererBase::GetMemberScript() {
  return "pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\npFrame = "
         "Allocate(1);\n";
}

// The up vector turns the quad and is not normalised, so a vector of length 2 doubles its size.
// With up (0, -1), scale 0.5 and a 64 by 32 texture, a quad centred on (100, 50) runs from (84,
// 42) to (116, 58).
void T2dParticleRendererBase::BuildQuad(TLitVert out[4], const TVec3& base, const float* r, const TVec2& textureSize,
                                        float alphaFactor, const TPlacement& p) {
  static const float kCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
  const float w = textureSize.x * r[4], h = textureSize.y * r[4];
  const float ax = base.x + r[0], ay = base.y + r[1];
  // Scales the centre about the placement's position: with p.t.x = 10 and kx = 2, a centre at 30
  // moves to 50.
  const float cx = p.t.x + (ax - p.t.x) * p.kx, cy = p.t.y + (ay - p.t.y) * p.ky;
  const float ux = r[2], uy = r[3];
  TColor32 color(TColor(r[5], r[6], r[7], r[8]));
  // A product above 255 wraps in LowByte: 200 * 1.5 gives 44.
  color.SetA(LowByte(float(color.GetA()) * alphaFactor * p.alpha));
  for (int i = 0; i < 4; ++i) {
    const float sx = kCorners[i][0], sy = kCorners[i][1];
    // kx goes with the width and ky with the height, so the stretch follows the quad's own sides
    // even when it is turned.
    out[i].position = TVec3(cx - w * uy * p.kx * sx - h * ux * p.ky * sy, cy - h * uy * p.ky * sy + w * ux * p.kx * sx,
                            base.z);
    out[i].color = color;
    out[i].uv = kQuadUV[i];
  }
}

void T2dParticleRendererBase::RenderPlaced(const TVec3& origin, float alphaFactor, TQmList<float*>* records,
                                           int capacity, const TPlacement& placement) {
  if (capacity <= 0 || !records) return;
  TRenderer* renderer = TRenderer::GetExisting();
  if (!renderer) return;
  const boost::shared_ptr<T2dEffect>& effect = renderer->GetDefault2dEffect();
  if (!effect) return;
  mBuffers->EnsureBuffers(capacity, mBrokenIndexedVerts);
  effect->SetBlendMode(int(mBlendMode));
  const TVec3 base(origin.x - 0.5f, origin.y - 0.5f, origin.z);
  const int perQuad = mBrokenIndexedVerts ? 6 : 4;
  int maxQuads = mBuffers->vertexCapacity / perQuad;
  // A pool of 5000 has room for 10000 quads, but one indexed draw stops at 8192, the length of the
  // index list.
  if (!mBrokenIndexedVerts) maxQuads = std::min(maxQuads, int(TParticleBuffers::kMaxQuadsPerDraw));
  int quads = 0;
  // Writes one record's quad, drawing first when the buffer is full.
  auto add = [&](const TVec3& at, const float* record, const TVec2& size) {
    if (quads == maxQuads) {
      DrawQuads(quads);
      quads = 0;
    }
    TLitVert* out = &mBuffers->vertices[size_t(quads) * size_t(perQuad)];
    BuildQuad(out, at, record, size, alphaFactor, placement);
    if (mBrokenIndexedVerts) {
      // The copy is needed because the six vertices overwrite the four they come from: out[3] is
      // replaced before corner 3 is read for out[4].
      const TLitVert corners[4] = {out[0], out[1], out[2], out[3]};
      for (int i = 0; i < 6; ++i) out[i] = corners[kTriangleCorners[i]];
    }
    ++quads;
  };
  const TAnimatedTexturePtr animated = TAnimatedTexture::FromTexture(mTexture);
  if (!animated || animated->GetFrameCount() <= 0) {
    effect->SetTexture(mTexture);
    for (TQmList<float*>::iterator it = records->Begin(), end = records->End(); it != end; ++it)
      add(base, *it, mTextureSize);
  } else {
    // One draw per run of equal frames, each frame placed by its
    // registration point relative to frame 0's.
    const std::pair<int, int> reg0 = animated->GetFrameRegistration(0);
    const TRect rect0 = animated->GetFrameRect(0);
    const float w0 = float(rect0.right - rect0.left), h0 = float(rect0.bottom - rect0.top);
    // With 8 frames, 7.0 and above show frame 7 and 3.9 shows frame 3; negative values and NaN
    // show frame 0.
    const int lastFrame = animated->GetFrameCount() - 1;
    // No frame is -1, so the first record always sets the texture and the offsets.
    int current = -1;
    float dx = 0, dy = 0;
    for (TQmList<float*>::iterator it = records->Begin(), end = records->End(); it != end; ++it) {
      const float* r = *it;
      // Frames past either end show the nearest one.
      const int frame = r[9] >= float(lastFrame) ? lastFrame : r[9] > 0 ? int(r[9]) : 0;
      if (frame != current) {
        // The waiting quads belong to the old frame, so they must be drawn before another texture
        // is bound.
        DrawQuads(quads);
        quads = 0;
        animated->SetCurrentFrame(frame);
        const std::pair<int, int> reg = animated->GetFrameRegistration(frame);
        dx = float(reg0.first - reg.first);
        dy = float(reg0.second - reg.second);
        mTextureSize = TVec2(float(animated->GetWidth()), float(animated->GetHeight()));
        // The frame's own texture is what binds.
        effect->SetTexture(animated->GetCurrentFrameTexture());
        current = frame;
      }
      const float s = r[4];
      // Quads are built about their centre, so half the size difference keeps the left and top
      // edges of an upright quad where frame 0 has them. With w0 = 32, a frame width of 40, dx = 4
      // and s = 2, the shift is 8 + 8 = 16.
      const TVec3 at(base.x + dx * s + (mTextureSize.x - w0) * 0.5f * s,
                     base.y + dy * s + (mTextureSize.y - h0) * 0.5f * s, 1.0f);
      add(at, r, mTextureSize);
    }
  }
  DrawQuads(quads);
  // The default effect is shared, so later draws would otherwise inherit this blend mode.
  effect->SetBlendMode(0);
}

// A count of 0 draws nothing, so RenderPlaced can call this for an empty list and before the first
// frame.
void T2dParticleRendererBase::DrawQuads(int quads) {
  if (quads <= 0) return;
  TRenderer* renderer = TRenderer::GetExisting();
  if (mBrokenIndexedVerts) {
    // Without trustworthy indexed drawing each quad is two plain triangles.
    renderer->DrawVertices(4, TVertexSet(mBuffers->vertices.data(), quads * 6));
    return;
  }
  renderer->DrawIndexedVertices(4, TVertexSet(mBuffers->vertices.data(), quads * 4), mBuffers->indices.data(),
                                quads * 6);
}

T2dParticleRenderer::T2dParticleRenderer() : T2dParticleRendererBase(&sBuffers1) {}

void T2dParticleRenderer::Render(const TVec3& origin, float alphaFactor, TQmList<float*>* records, int capacity) {
  // The default placement has scale 1 about zero and alpha 1, which leaves positions, sizes and
  // colours unchanged.
  RenderPlaced(origin, alphaFactor, records, capacity, TPlacement());
}

T2dParticleRenderer2::T2dParticleRenderer2()
    : T2dParticleRendererBase(&sBuffers2), mSpec(TVec2(0, 0), 1.0f, 1.0f, 0) {}

// Only the diagonal of the matrix and its position are used, so a rotation in mSpec does not turn
// the quads.
void T2dParticleRenderer2::Render(const TVec3& origin, float alphaFactor, TQmList<float*>* records, int capacity) {
  TPlacement placement;
  placement.kx = mSpec.matrix(0, 0);
  placement.ky = mSpec.matrix(1, 1);
  placement.t = mSpec.matrix.GetPosition();
  placement.alpha = mSpec.alpha;
  RenderPlaced(origin, alphaFactor, records, capacity, placement);
}

}  // namespace LS50

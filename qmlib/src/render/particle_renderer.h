#pragma once
// Particle renderers turn the live records of a particle system into
// textured, coloured, turned quads drawn in one triangle-list batch. They
// declare the members every particle has for them (position, up vector,
// scale, colour, frame) and their initial values.
//
// Main thread only. Each renderer class keeps one vertex and index buffer
// shared by all its instances: they only grow, with room for twice the
// largest pool seen, and go with the class's last instance.

#include <cstdint>
#include <vector>

#include "core/base/qm_list.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/draw_spec.h"
#include "render/render_types.h"
#include "render/texture.h"

namespace LS50 {

class TParticleRenderer {
 public:
  virtual ~TParticleRenderer() = default;
  // Draws every record of the list at the origin; capacity is the pool size.
  virtual void Render(const TVec3& origin, float alphaFactor, TQmList<float*>* records, int capacity) = 0;
  virtual void SetTexture(const TTexturePtr& texture) = 0;
  // "blendmode": values[0] clamped below at 0; other names are ignored.
  virtual void SetOption(const str& name, const float values[4]) = 0;
  virtual const float* GetDefaults() = 0;
  virtual int GetDefaultCount() = 0;
  // The Lua text that allocates the renderer's members, run before any
  // description.
  virtual str GetMemberScript() = 0;
};

// The vertex and index buffers of one renderer class.
struct TParticleBuffers {
  int instances = 0;
  int vertexCapacity = 0;
  bool broken = false;  // laid out for "brokenindexedverts"
  std::vector<TLitVert> vertices;
  std::vector<uint16_t> indices;
  // Quads per draw: 16-bit indices, and the draw cache batches at most
  // 65,535 vertices and indices.
  static constexpr int kMaxQuadsPerDraw = 8192;

  // Room for a pool of n particles.
  void EnsureBuffers(int n, bool brokenIndexedVerts);
  void Release();
};

// The shared part of both 2D renderers: a quad per record placed through
// an optional draw spec (scale about its position, alpha). One base holds the
// fields both have, so that the quad rule they share is written once.
class T2dParticleRendererBase : public TParticleRenderer {
 public:
  ~T2dParticleRendererBase() override;
  void SetTexture(const TTexturePtr& texture) override;
  void SetOption(const str& name, const float values[4]) override;
  const float* GetDefaults() override { return mDefaults; }
  int GetDefaultCount() override { return 10; }
  str GetMemberScript() override;

  uint32_t GetBlendMode() const { return mBlendMode; }
  const TVec2& GetTextureSize() const { return mTextureSize; }
  const TTexturePtr& GetTexture() const { return mTexture; }
  // The class's buffers (shared by its instances).
  const TParticleBuffers& GetBuffers() const { return *mBuffers; }

  // The placement of the quads: the draw spec's x and y scale, its
  // position and alpha.
  struct TPlacement {
    float kx = 1, ky = 1;
    TVec2 t;
    float alpha = 1;
  };
  // Writes the four vertices of one record's quad, in strip order (two
  // corners of one edge, then the two of the opposite edge).
  static void BuildQuad(TLitVert out[4], const TVec3& base, const float* record, const TVec2& textureSize,
                        float alphaFactor, const TPlacement& placement);

 protected:
  explicit T2dParticleRendererBase(TParticleBuffers* buffers);
  void RenderPlaced(const TVec3& origin, float alphaFactor, TQmList<float*>* records, int capacity,
                    const TPlacement& placement);

  uint32_t mBlendMode = 0;
  TVec2 mTextureSize{1, 1};
  float mDefaults[10] = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0};
  TTexturePtr mTexture;
  bool mBrokenIndexedVerts;

 private:
  // Draws the quads built so far (count of them, from the buffer start).
  void DrawQuads(int quads);
  TParticleBuffers* mBuffers;
};

// The renderer a particle system makes for itself.
class T2dParticleRenderer : public T2dParticleRendererBase {
 public:
  T2dParticleRenderer();
  void Render(const TVec3& origin, float alphaFactor, TQmList<float*>* records, int capacity) override;
};

// The renderer of the effect sprites: particle positions scaled about the
// draw spec's position, quads scaled by its scale, alpha by its alpha.
// The owner sets the draw spec before each draw.
class T2dParticleRenderer2 : public T2dParticleRendererBase {
 public:
  T2dParticleRenderer2();
  void Render(const TVec3& origin, float alphaFactor, TQmList<float*>* records, int capacity) override;

  TDrawSpec mSpec;
};

}  // namespace LS50

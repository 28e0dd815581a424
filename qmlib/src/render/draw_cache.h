#pragma once

#include <cstdint>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "render/vertex_set.h"

namespace LS50 {

class TTexture;

// Where the draw cache sends its batches: the platform renderer in the
// program, a recording stand-in in tests.
class TDrawCacheTarget {
 public:
  virtual ~TDrawCacheTarget() = default;
  virtual void DrawVertices(int primitive, const TVertexSet& vertices) = 0;
  virtual void DrawIndexedVertices(int primitive, const TVertexSet& vertices, const uint16_t* indices,
                                   int indexCount) = 0;
  // A batch of fan quads only: four corners each, indexed 0 1 2 0 2 3 per
  // quad. A target may draw it from indices of its own.
  virtual void DrawQuads(const TVertexSet& vertices, const uint16_t* indices, int indexCount) {
    DrawIndexedVertices(4, vertices, indices, indexCount);
  }
  // The texture the platform has current (its sub-rectangle maps texture
  // coordinates into the page that is bound).
  virtual const boost::shared_ptr<TTexture>& GetCurrentTexture() const = 0;
  // Called before each batch is drawn, for the texture-memory statistics.
  virtual void TouchCurrentTexture() {}
  // How many textures one batch may sample, each from its own unit (1: a
  // texture change ends the batch).
  virtual int GetTextureUnits() const { return 1; }
  // Around a batch whose vertices were added under more than one texture:
  // textures[u] is what the vertices of unit u sample (units[v] for vertex
  // v). count 1: every vertex samples textures[0], which need not be the
  // current texture. EndUnits after the batch is drawn.
  virtual void BeginUnits(const boost::shared_ptr<TTexture>* /*textures*/, int /*count*/,
                          const uint8_t* /*units*/) {}
  virtual void EndUnits() {}
};

// Collects the vertices of consecutive draws that share a texture and a
// render state in one buffer and draws them as one triangle list, or one
// line list (the glyph rasteriser's spans). Indexed triangle lists are
// batched with their indices rebased; fan quads (the common sprite) join
// such a batch as four corners and two triangles, and so do plain triangle
// lists that follow one. Where the target samples several texture units in
// one draw, sprites of different textures (triangles of the lit and screen
// layouts) share a batch too, each vertex naming its texture's unit. A line
// list that carries an identity (see TVertexSet) keeps it: it is drawn on
// its own, straight from the caller's vertices. Main thread, inside a frame
// or render target.
// Why not one plain triangle list of six vertices per quad, one texture per
// batch and 0xFFFF indices: speed on the software rasteriser. The sprite
// yardstick against peer engines (bench/README.md) measured 6 to 9 us of
// driver time for every texture change, against 0.3 to 0.4 us a sprite, so
// interleaved pictures cost more in batch ends than in pixels; six vertices
// a quad send half again as many, glyph spans one draw each, and 0xFFFF
// indices end a quad batch at two thirds of the vertex buffer. The batches
// here leave the same pixels, which the renderer's GL tests check.
class TDrawCache {
 public:
  // Most textures one batch spreads over.
  static constexpr int kMaxUnits = 16;

  static constexpr uint32_t kVertexBufferSize = 0x1C0000;
  // Six indices for each quad the vertex buffer can hold.
  static constexpr uint32_t kIndexCapacity = 0x18000;

  explicit TDrawCache(TDrawCacheTarget* target);
  virtual ~TDrawCache();
  TDrawCache(const TDrawCache&) = delete;
  TDrawCache& operator=(const TDrawCache&) = delete;

  void InitBuffers();
  void SetLayout(int layout);
  void Flush();
  void AddVertices(int primitive, const TVertexSet& vertices);
  void AddIndexedVertices(int primitive, const TVertexSet& vertices, const uint16_t* indices, int indexCount);
  // The draws that follow sample page (a texture or an atlas page; empty:
  // none): the open batch takes it on a unit of its own where it can, and
  // is drawn first where it cannot.
  void UseTexture(const boost::shared_ptr<TTexture>& page);
  // Maps the texture coordinates of the vertices just copied (from the bytes
  // used onward) into the sub-rectangle of the texture.
  void RemapTexCoords(const TVertexSet& vertices, const boost::shared_ptr<TTexture>& texture);

  uint32_t GetVertexCapacity() const { return mVertexCapacity; }
  uint32_t GetPendingVertices() const { return mPendingVertices; }
  bool IsIndexed() const { return mIndexed; }

 private:
  void RemapTexCoords(int layout, int count, TTexture* texture, uint32_t from);
  void DrawDirect(int primitive, const TVertexSet& vertices, const uint16_t* indices, int indexCount);
  bool DrawStamped(int primitive, const TVertexSet& vertices);
  void BeginList(int primitive, uint32_t count);
  uint16_t BeginIndexed(uint32_t count, uint32_t indexCount, bool quads);
  void AppendVertices(const void* vertices, uint32_t count, int layout, TTexture* texture);
  void AppendFanQuad(const TVertexSet& vertices);
  void MarkUnits(uint32_t count);
  bool CanAddUnit() const;

  TDrawCacheTarget* mTarget;
  std::unique_ptr<uint8_t[]> mVertexBuffer;
  uint32_t mVertexBufferSize = 0;
  uint32_t mVertexSize = 0;
  uint32_t mVertexCapacity = 0;
  uint32_t mBytesUsed = 0;
  bool mPending = false;
  uint32_t mPendingVertices = 0;
  std::unique_ptr<uint16_t[]> mIndexBuffer;
  uint32_t mIndexCapacity = 0;
  uint32_t mIndexCount = 0;
  bool mIndexed = false;
  bool mQuadsOnly = false;  // the open indexed batch holds fan quads only
  int mPrimitive = 4;  // of the open batch: a triangle or a line list
  TVertexSet mVertexSet;
  // The open batch's textures by unit, and each pending vertex's unit.
  boost::shared_ptr<TTexture> mUnitTextures[kMaxUnits];
  int mTextureCount = 1;
  int mUnit = 0;
  int mUnitsUsed = 1;  // highest unit a pending vertex names, plus one
  std::unique_ptr<uint8_t[]> mUnits;
};

}  // namespace LS50

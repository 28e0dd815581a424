/*
 * Sends vertex sets through a draw cache and checks the batches that come out, on a target that
 * records them in place of a platform renderer. The tests add sets, flush, and then compare the
 * number, order and contents of the recorded calls. A batch stays open until a set that cannot
 * join it arrives or Flush is called, so the count before a flush matters as much as the one
 * after. The cache has to have its buffers set up before it draws anything, which the fixture does
 * and the last two tests leave out or delay.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "render/draw_cache.h"
#include "render/texture.h"

namespace LS50 {
namespace {

// Records every batch the cache hands to the platform.
class TRecordingTarget : public TDrawCacheTarget {
 public:
  // Vertices and indices are copied, so a test can look at them after the cache has moved on. The
  // source pointer is kept for comparing addresses, not for reading.
  struct TCall {
    int primitive;
    int kind;
    // Filled for the TLitVert layout alone. For other layouts it stays empty, and count tells how
    // many vertices came.
    std::vector<TLitVert> vertices;
    std::vector<uint16_t> indices;
    bool quads;  // handed over as a batch of fan quads only
    // Between BeginUnits and EndUnits: the textures by unit and each
    // vertex's unit (empty otherwise).
    std::vector<TTexture*> unitTextures;
    std::vector<uint8_t> units;
    int count = 0;
    const void* source = nullptr;  // the vertices as handed over
    uint64_t identity = 0;
  };

  void DrawVertices(int primitive, const TVertexSet& set) override { Record(primitive, set, nullptr, 0); }
  void DrawIndexedVertices(int primitive, const TVertexSet& set, const uint16_t* indices, int count) override {
    Record(primitive, set, indices, count);
  }
  void DrawQuads(const TVertexSet& set, const uint16_t* indices, int count) override {
    Record(4, set, indices, count);
    // Record has just appended the call, so the last entry is the one to mark. The mark tells a
    // pure quad batch from an indexed list that looks the same.
    calls.back().quads = true;
  }
  // Tests choose the current texture by setting the member this returns. An empty pointer means
  // none.
  const boost::shared_ptr<TTexture>& GetCurrentTexture() const override { return texture; }
  int GetTextureUnits() const override { return textureUnits; }
  // Just remembers the state for the draws that follow. The units pointer belongs to the caller
  // and must stay valid until the draw, when Record copies what it points to.
  void BeginUnits(const boost::shared_ptr<TTexture>* textures, int count, const uint8_t* units) override {
    batchTextures.clear();
    for (int u = 0; u < count; ++u) batchTextures.push_back(textures[u].get());
    batchUnits = units;
  }
  void EndUnits() override {
    // Without this reset, later batches drawn with the current texture would be recorded as if
    // they still used several units.
    batchTextures.clear();
    batchUnits = nullptr;
  }

  std::vector<TCall> calls;
  boost::shared_ptr<TTexture> texture;
  int textureUnits = 1;
  std::vector<TTexture*> batchTextures;
  const uint8_t* batchUnits = nullptr;

 private:
  void Record(int primitive, const TVertexSet& set, const uint16_t* indices, int count) {
    // The textures in force are copied here, so an empty list marks a batch drawn outside
    // BeginUnits and EndUnits. The last three fields keep their defaults until they are set below.
    TCall call{primitive, set.GetKind(), {}, {}, false, batchTextures, {}};
    // There is one unit for each vertex, not for each index, so the vertex count gives the length.
    if (batchUnits) call.units.assign(batchUnits, batchUnits + set.GetCount());
    // The cast is valid for this layout alone. Reading another one through it would misinterpret
    // its bytes.
    if (set.GetKind() == kLitVertKind) {
      const TLitVert* v = static_cast<const TLitVert*>(set.GetVertices());
      call.vertices.assign(v, v + set.GetCount());
    }
    if (indices) call.indices.assign(indices, indices + count);
    call.count = set.GetCount();
    call.source = set.GetVertices();
    call.identity = set.GetIdentity();
    calls.push_back(call);
  }
};

// A page-like texture whose picture covers a sub-rectangle of its storage.
class TSubRectTexture : public TTexture {
 public:
  using TTexture::Draw;
  void Draw(const TDrawSpec&) override {}
  void CopyTo(int, int, const TRect*, const TTexturePtr&) override {}
  bool Save(const char*, float) override { return false; }
  bool Lock(uint32_t**, int*, int) override { return false; }
  void Unlock() override {}
  uint32_t GetWidth() override { return 4; }
  uint32_t GetHeight() override { return 4; }
  str GetName() const override { return str("sub"); }
  bool IsSlow() override { return false; }
  bool IsRenderTarget() const override { return false; }
  bool HasAlpha() override { return true; }
  void Clear() override {}
  bool GetSubRect(float rect[4], bool* rotated) override {
    // The first two values are the origin of the picture within its storage and the last two its
    // size, all as fractions. A coordinate u becomes 0.5 + 0.25 * u, and v becomes 0.25 + 0.25 *
    // v.
    rect[0] = 0.5f;
    rect[1] = 0.25f;
    rect[2] = 0.25f;
    rect[3] = 0.25f;
    *rotated = false;
    return true;
  }
};

// The corners are numbered along x rather than forming a real square, so a vertex can be
// recognised by its position in a batch. The texture coordinates are (1, 1), a value that any page
// mapping visibly changes.
void MakeQuad(TLitVert quad[4], float x) {
  for (int i = 0; i < 4; ++i) {
    quad[i] = TLitVert();
    quad[i].position = TVec3(x + i, 0, 0);
    quad[i].uv = TVec2(1, 1);
  }
}

class DrawCacheTest : public ::testing::Test {
 protected:
  // Buffers are set up here because sets added before InitBuffers are dropped.
  DrawCacheTest() : cache(&target) { cache.InitBuffers(); }
  // Declared before the cache, which holds its address: members are built in this order and
  // destroyed in reverse, so the target outlives the cache.
  TRecordingTarget target;
  TDrawCache cache;
};

TEST_F(DrawCacheTest, TwoFanQuadsBecomeOneIndexedBatchOfTheirCorners) {
  TLitVert a[4], b[4];
  MakeQuad(a, 0);
  MakeQuad(b, 10);
  cache.AddVertices(6, TVertexSet(a, 4));
  cache.AddVertices(6, TVertexSet(b, 4));
  EXPECT_TRUE(target.calls.empty());
  cache.Flush();
  ASSERT_EQ(target.calls.size(), 1u);
  EXPECT_EQ(target.calls[0].primitive, 4);
  ASSERT_EQ(target.calls[0].vertices.size(), 8u);
  // The second quad starts at x = 10 and at vertex 4, hence the 6 added to the index.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(target.calls[0].vertices[i].position.x, (i < 4 ? 0.0f : 6.0f) + i) << i;
  // A fan of four corners becomes the triangles 0, 1, 2 and 0, 2, 3. The second quad uses the same
  // pattern raised by the 4 vertices before it.
  const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  EXPECT_EQ(target.calls[0].indices, expected);
  EXPECT_TRUE(target.calls[0].quads);
}

TEST_F(DrawCacheTest, LayoutChangeFlushesTheOpenBatch) {
  TLitVert quad[4];
  MakeQuad(quad, 0);
  TVert lit[3];
  cache.AddVertices(6, TVertexSet(quad, 4));
  // The other vertex layout cannot share a buffer with the open batch, so the quad is drawn at
  // this call and the new list waits for the flush.
  cache.AddVertices(4, TVertexSet(lit, 3));
  ASSERT_EQ(target.calls.size(), 1u);
  EXPECT_EQ(target.calls[0].kind, kLitVertKind);
  cache.Flush();
  ASSERT_EQ(target.calls.size(), 2u);
  EXPECT_EQ(target.calls[1].kind, kVertKind);
}

TEST_F(DrawCacheTest, IndexedBatchesRebaseTheirIndices) {
  TLitVert a[4], b[4];
  MakeQuad(a, 0);
  MakeQuad(b, 4);
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  cache.AddIndexedVertices(4, TVertexSet(a, 4), indices, 6);
  cache.AddIndexedVertices(4, TVertexSet(b, 4), indices, 6);
  cache.Flush();
  ASSERT_EQ(target.calls.size(), 1u);
  // Both sets index from 0. The second one's indices are raised by 4, or it would draw the first
  // quad again.
  const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  EXPECT_EQ(target.calls[0].indices, expected);
  EXPECT_EQ(target.calls[0].vertices.size(), 8u);
  // The indices equal those of two fan quads, but they came from the caller, so the batch is not
  // handed over as quads.
  EXPECT_FALSE(target.calls[0].quads);
}

// A plain list cannot join an indexed batch that is not open yet, but an
// open one takes it with its vertices in order; lines never mix with either.
TEST_F(DrawCacheTest, PlainListsFlushBeforeAnIndexedBatchAndJoinOneAfter) {
  TLitVert quad[4];
  MakeQuad(quad, 0);
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  cache.AddVertices(4, TVertexSet(quad, 3));
  cache.AddIndexedVertices(4, TVertexSet(quad, 4), indices, 6);
  // The open plain list has no indices, so it is drawn before the indexed batch begins.
  EXPECT_EQ(target.calls.size(), 1u);
  EXPECT_TRUE(target.calls[0].indices.empty());
  // Joining an indexed batch, a plain list gets running indices, here 4, 5, 6. The fan quad after
  // it starts at vertex 7.
  cache.AddVertices(4, TVertexSet(quad, 3));
  cache.AddVertices(6, TVertexSet(quad, 4));
  EXPECT_EQ(target.calls.size(), 1u);
  // Lines cannot join triangles, so this call closes the batch of 4 + 3 + 4 = 11 vertices.
  cache.AddVertices(2, TVertexSet(quad, 2));
  ASSERT_EQ(target.calls.size(), 2u);
  const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9, 7, 9, 10};
  EXPECT_EQ(target.calls[1].indices, expected);
  EXPECT_EQ(target.calls[1].vertices.size(), 11u);
  EXPECT_FALSE(target.calls[1].quads) << "indexed lists and plain lists joined it";
  cache.Flush();
  ASSERT_EQ(target.calls.size(), 3u);
  EXPECT_EQ(target.calls[2].primitive, 2);
}

struct TDirectCase {
  const char* name;
  int primitive;
  int count;
  // Chooses TVert instead of TLitVert. A fan of four in that layout is not turned into a quad.
  bool layout0;
};

class DrawCacheDirect : public DrawCacheTest, public ::testing::WithParamInterface<TDirectCase> {};

TEST_P(DrawCacheDirect, OtherPrimitivesDrawAtOnce) {
  const TDirectCase& c = GetParam();
  TLitVert quad[5];
  TVert lit[5];
  MakeQuad(quad, 0);
  TLitVert pending[3];
  // An open batch is left waiting on purpose. The direct draw must push it out first, so that the
  // drawing order is kept, and both calls arrive without a Flush.
  cache.AddVertices(4, TVertexSet(pending, 3));
  if (c.layout0)
    cache.AddVertices(c.primitive, TVertexSet(lit, c.count));
  else
    cache.AddVertices(c.primitive, TVertexSet(quad, c.count));
  ASSERT_EQ(target.calls.size(), 2u) << c.name;
  EXPECT_EQ(target.calls[0].primitive, 4);
  EXPECT_EQ(target.calls[1].primitive, c.primitive);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawCacheDirect,
                         ::testing::Values(TDirectCase{"fan of five", 6, 5, false},
                                           TDirectCase{"fan quad of layout 0", 6, 4, true},
                                           TDirectCase{"strip", 5, 4, false}),
                         [](const ::testing::TestParamInfo<TDirectCase>& info) { return std::to_string(info.index); });

// A line list stamped with an identity reaches the target with it, alone
// and from the caller's own vertices; under a texture, whose page mapping
// may change its bytes on the way, it joins the batch unstamped.
TEST_F(DrawCacheTest, AStampedLineListIsDrawnAloneFromTheCallersVertices) {
  TScreenVert before[4], stamped[6], after[2];
  TVertexSet set(stamped, 6);
  set.SetIdentity(5);
  cache.AddVertices(2, TVertexSet(before, 4));
  cache.AddVertices(2, set);
  cache.AddVertices(2, TVertexSet(after, 2));
  cache.Flush();
  // The line lists before and after could share one batch, but the stamped one between them keeps
  // them apart and is passed on without copying.
  ASSERT_EQ(3u, target.calls.size());
  EXPECT_EQ(4, target.calls[0].count);
  EXPECT_EQ(0u, target.calls[0].identity);
  EXPECT_EQ(2, target.calls[1].primitive);
  EXPECT_EQ(6, target.calls[1].count);
  EXPECT_EQ(5u, target.calls[1].identity);
  EXPECT_EQ(static_cast<const void*>(stamped), target.calls[1].source);
  EXPECT_EQ(0u, target.calls[2].identity);

  target.calls.clear();
  target.texture.reset(new TSubRectTexture);
  cache.AddVertices(2, TVertexSet(before, 4));
  cache.AddVertices(2, set);
  cache.Flush();
  ASSERT_EQ(1u, target.calls.size());
  // With a texture set, both lists merge into 4 + 6 vertices, copied into the cache's own buffer.
  // The merged batch carries no identity, as it no longer matches the stamped set.
  EXPECT_EQ(10, target.calls[0].count);
  EXPECT_EQ(0u, target.calls[0].identity);
  EXPECT_NE(static_cast<const void*>(stamped), target.calls[0].source);
}

TEST_F(DrawCacheTest, OversizedSetIsDropped) {
  // A 16-bit index reaches 65536 vertices, so 70000 cannot go into one batch. The set is dropped
  // whole, not split.
  std::vector<TLitVert> many(70000);
  cache.AddVertices(4, TVertexSet(many.data(), 70000));
  cache.Flush();
  EXPECT_TRUE(target.calls.empty());
}

TEST_F(DrawCacheTest, SubRectangleMapsTextureCoordinates) {
  target.texture.reset(new TSubRectTexture());
  TLitVert quad[4];
  MakeQuad(quad, 0);
  cache.AddVertices(6, TVertexSet(quad, 4));
  cache.Flush();
  ASSERT_EQ(target.calls.size(), 1u);
  // From (1, 1) the mapping gives 0.5 + 0.25 = 0.75 and 0.25 + 0.25 = 0.5.
  EXPECT_EQ(target.calls[0].vertices[0].uv, TVec2(0.75f, 0.5f));
  // The mapping is applied to the cache's copy. The caller's vertices stay as they were, so they
  // can be drawn again.
  EXPECT_EQ(quad[0].uv, TVec2(1, 1));
}

// Sprites of different textures, where the target samples several units in
// one draw: each step names a texture (a letter; '-' none) and what it
// draws: a fan quad ('q'), a line pair ('l') or a list of the 3D layout ('m').
struct TUnitCase {
  const char* name;
  int targetUnits;
  const char* steps;  // pairs of texture and draw
  // Per batch drawn: the textures of its units (empty: drawn as ever, with
  // the current texture) and its vertices' units, one digit each.
  std::vector<std::pair<std::string, std::string>> batches;
};

class DrawCacheUnits : public DrawCacheTest, public ::testing::WithParamInterface<TUnitCase> {};

TEST_P(DrawCacheUnits, TexturesShareABatchOnUnitsOfTheirOwn) {
  const TUnitCase& c = GetParam();
  target.textureUnits = c.targetUnits;
  std::map<char, boost::shared_ptr<TTexture>> textures;
  for (char name : std::string("ABC")) textures[name].reset(new TSubRectTexture());
  TLitVert quad[4];
  MakeQuad(quad, 0);
  TVert lit[3];
  for (const char* step = c.steps; step[0] && step[1]; step += 2) {
    // The texture is chosen through the cache and not on the target, so the cache can give it a
    // unit in the open batch instead of flushing.
    cache.UseTexture(step[0] == '-' ? boost::shared_ptr<TTexture>() : textures[step[0]]);
    if (step[1] == 'q') cache.AddVertices(6, TVertexSet(quad, 4));
    if (step[1] == 'l') cache.AddVertices(2, TVertexSet(quad, 2));
    if (step[1] == 'm') cache.AddVertices(4, TVertexSet(lit, 3));
  }
  cache.Flush();
  ASSERT_EQ(target.calls.size(), c.batches.size()) << c.name;
  for (size_t b = 0; b < c.batches.size(); ++b) {
    std::string names, units;
    // Textures are matched by address to their letters, in the order of their units.
    for (TTexture* t : target.calls[b].unitTextures)
      for (const auto& named : textures)
        if (named.second.get() == t) names += named.first;
    for (uint8_t u : target.calls[b].units) units += static_cast<char>('0' + u);
    EXPECT_EQ(names, c.batches[b].first) << c.name << ", batch " << b;
    EXPECT_EQ(units, c.batches[b].second) << c.name << ", batch " << b;
  }
  EXPECT_TRUE(target.batchTextures.empty()) << "units left set after the batch";
}

// With four units, A, B, A, C use units 0, 1, 0, 2 at four vertices a quad, which gives
// 0000111100002222. With two units, C finds none free and opens a new batch as unit 0, which A
// then joins as unit 1. A batch that ends up with a single texture after a full one is drawn the
// plain way.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawCacheUnits,
    ::testing::Values(
        TUnitCase{"one unit: each texture its batch", 1, "AqBqAq", {{"", ""}, {"", ""}, {"", ""}}},
        TUnitCase{"three textures on four units", 4, "AqBqAqCq", {{"ABC", "0000111100002222"}}},
        TUnitCase{"full units: the next texture starts a batch", 2, "AqBqCqAq",
                  {{"AB", "00001111"}, {"CA", "00001111"}}},
        TUnitCase{"one texture again after a full batch draws as ever", 2, "AqBqCqCq",
                  {{"AB", "00001111"}, {"", ""}}},
        TUnitCase{"a texture taken but not drawn: the batch samples its first", 4, "AqBm",
                  {{"A", "0000"}, {"", ""}}},
        TUnitCase{"line lists keep to one texture", 4, "AlBl", {{"", ""}, {"", ""}}},
        TUnitCase{"no texture neither joins nor is joined", 4, "Aq-qBq", {{"", ""}, {"", ""}, {"", ""}}}),
    [](const ::testing::TestParamInfo<TUnitCase>& info) { return std::to_string(info.index); });

TEST(DrawCacheInit, NothingIsDrawnBeforeTheBuffersExist) {
  TRecordingTarget target;
  TDrawCache cache(&target);
  TLitVert quad[4];
  MakeQuad(quad, 0);
  cache.AddVertices(6, TVertexSet(quad, 4));
  cache.Flush();
  EXPECT_TRUE(target.calls.empty());
}

TEST(DrawCacheInit, LayoutChosenBeforeInitDrawsAfterIt) {
  TRecordingTarget target;
  TDrawCache cache(&target);
  TLitVert quad[4];
  MakeQuad(quad, 0);
  cache.AddVertices(6, TVertexSet(quad, 4));
  cache.InitBuffers();
  cache.AddVertices(6, TVertexSet(quad, 4));
  cache.Flush();
  ASSERT_EQ(target.calls.size(), 1u);
  // Four vertices and not eight: the quad added before InitBuffers is lost, not kept for later,
  // but it must not stop the same layout from drawing afterwards.
  EXPECT_EQ(target.calls[0].vertices.size(), 4u);
}

}  // namespace
}  // namespace LS50

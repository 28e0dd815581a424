// The engine side of a sprite's cost: filling its quad and batching it in
// the draw cache (the platform's draw is a stand-in that only counts).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/gl/gl_stream_buffer.h"
#include "render/draw_cache.h"
#include "render/texel_grid.h"
#include "render/vertex_set.h"

namespace {

using namespace LS50;

// Times two ways of feeding four-corner sprites to TDrawCache, without and with indices, and
// separately the texel-grid test over a batch prepared beforehand. The cache draws into the
// counting target it was built with, whose vertex sum goes to DoNotOptimize so the work has a
// visible result. InitBuffers comes before the first add, and a Flush ends each iteration so no
// sprites carry over into the next one.
class TCountingTarget : public TDrawCacheTarget {
 public:
  void DrawVertices(int, const TVertexSet& set) override { vertices += set.GetCount(); }
  // Counts the vertices in the set, not the indices, so corners shared between triangles count
  // once.
  void DrawIndexedVertices(int, const TVertexSet& set, const uint16_t*, int) override {
    vertices += set.GetCount();
  }
  const boost::shared_ptr<TTexture>& GetCurrentTexture() const override { return texture; }
  long vertices = 0;
  boost::shared_ptr<TTexture> texture;
};

void BM_FanQuadsIntoTheDrawCache(benchmark::State& state) {
  TCountingTarget target;
  TDrawCache cache(&target);
  cache.InitBuffers();
  TLitVert quad[4];
  TVertexSet set(quad, 4);
  const TVec2 tex[2] = {TVec2(0, 0), TVec2(1, 1)};
  const int sprites = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < sprites; ++i) {
      // Positions repeat after 1000 sprites: sprite 1003 lands at x = 3 again.
      const float x = static_cast<float>(i % 1000);
      const TVec2 corners[4] = {TVec2(x, 0), TVec2(x + 8, 0), TVec2(x + 8, 8), TVec2(x, 8)};
      FillQuad(quad, corners, tex, 1.0f, TVec3(1, 1, 1));
      cache.AddVertices(6, set);
    }
    cache.Flush();
  }
  benchmark::DoNotOptimize(target.vertices);
  state.SetItemsProcessed(state.iterations() * sprites);
}
BENCHMARK(BM_FanQuadsIntoTheDrawCache)->Arg(10000);

void BM_IndexedQuadsIntoTheDrawCache(benchmark::State& state) {
  TCountingTarget target;
  TDrawCache cache(&target);
  cache.InitBuffers();
  TLitVert quad[4];
  TVertexSet set(quad, 4);
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  const int sprites = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // The quad is not refilled here, unlike in the fan run, so the two results differ by the cost
    // of FillQuad as well as by the path through the cache.
    for (int i = 0; i < sprites; ++i) cache.AddIndexedVertices(4, set, indices, 6);
    cache.Flush();
  }
  benchmark::DoNotOptimize(target.vertices);
  state.SetItemsProcessed(state.iterations() * sprites);
}
BENCHMARK(BM_IndexedQuadsIntoTheDrawCache)->Arg(10000);

// The check that lets a batch of pictures drawn one texel to a pixel sample
// nearest: its worst case, a batch whose every sprite is on the grid.
void BM_QuadsOnTheTexelGrid(benchmark::State& state) {
  const int sprites = static_cast<int>(state.range(0));
  std::vector<TLitVert> corners(static_cast<size_t>(sprites) * 4);
  std::vector<uint16_t> indices(static_cast<size_t>(sprites) * 6);
  FillQuadIndices(indices.data(), indices.size(), 4);
  // Half of a 64-texel picture is 32 texels, spread over a quad 32 pixels wide: one texel to a
  // pixel, which keeps each sprite on the grid.
  const TVec2 tex[2] = {TVec2(0, 0), TVec2(0.5f, 0.5f)};
  for (int i = 0; i < sprites; ++i) {
    const float x = static_cast<float>(i % 1000), y = static_cast<float>(i % 700);
    const TVec2 quad[4] = {TVec2(x, y), TVec2(x + 32, y), TVec2(x + 32, y + 32), TVec2(x, y + 32)};
    FillQuad(&corners[static_cast<size_t>(i) * 4], quad, tex, 1.0f, TVec3(1, 1, 1));
  }
  TMat4 ortho;
  ortho.SetOrtho(0, 1024, 768, 0, -1, 1);
  TPixelMapping mapping;
  TPixelMapping::FromMatrix(ortho, 1024, 768, &mapping);
  const int sizes[1][2] = {{64, 64}};
  TTexelGridBatch batch;
  batch.vertices = corners.data();
  // Indices are 16 bits wide, so the vertex count is capped. With 10000 sprites it stays at 40000,
  // giving 10000 / 1 quads and 60000 indices.
  batch.vertexCount = std::min(sprites * 4, 0xFFFF);
  batch.indices = indices.data();
  batch.indexCount = batch.vertexCount / 4 * 6;
  batch.sizes = sizes;
  uint32_t units = 0;
  for (auto _ : state) units += UnitsOnTexelGrid(batch, 1, mapping);
  benchmark::DoNotOptimize(units);
  state.SetItemsProcessed(state.iterations() * (batch.vertexCount / 4));
}
BENCHMARK(BM_QuadsOnTheTexelGrid)->Arg(10000);

}  // namespace

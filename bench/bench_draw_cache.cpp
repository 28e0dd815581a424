// The engine side of a sprite's cost: filling its quad and batching it in
// the draw cache (the platform's draw is a stand-in that only counts).
#include <benchmark/benchmark.h>

#include "render/draw_cache.h"
#include "render/vertex_set.h"

namespace {

using namespace LS50;

class TCountingTarget : public TDrawCacheTarget {
 public:
  void DrawVertices(int, const TVertexSet& set) override { vertices += set.GetCount(); }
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
    for (int i = 0; i < sprites; ++i) cache.AddIndexedVertices(4, set, indices, 6);
    cache.Flush();
  }
  benchmark::DoNotOptimize(target.vertices);
  state.SetItemsProcessed(state.iterations() * sprites);
}
BENCHMARK(BM_IndexedQuadsIntoTheDrawCache)->Arg(10000);

}  // namespace

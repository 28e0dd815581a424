// Atlas building: laying out one page for images of mixed sizes (the page
// grows and repacks everything at each step); the argument is the image count.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "render/atlas_packer.h"

namespace {

using namespace LS50;

// Sizes from a fixed generator: 8 to 135 pixels a side.
std::vector<std::unique_ptr<TImageInfo>> MakeImages(int count) {
  std::vector<std::unique_ptr<TImageInfo>> images;
  uint32_t state = 12345u;
  for (int i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    images.emplace_back(new TImageInfo);
    images.back()->rect = TRect(0, 0, 8 + int(state >> 25), 8 + int((state >> 18) & 127));
  }
  return images;
}

void BM_LayOutOnePage(benchmark::State& state) {
  const auto images = MakeImages(int(state.range(0)));
  int width = 0, height = 0, placed = 0;
  for (auto _ : state) {
    std::vector<TImageInfo*> list;
    for (const auto& image : images) {
      image->rect = TRect(0, 0, image->rect.Width(), image->rect.Height());
      if (image->rotated) image->rect = TRect(0, 0, image->rect.Height(), image->rect.Width());
      image->rotated = false;
      list.push_back(image.get());
    }
    LayOutPage(list, &width, &height, &placed, nullptr);
    benchmark::DoNotOptimize(placed);
  }
  state.counters["page_w"] = width;
  state.counters["page_h"] = height;
  state.counters["placed"] = placed;
}
BENCHMARK(BM_LayOutOnePage)->Arg(16)->Arg(64)->Arg(256)->Arg(1024);

}  // namespace

// Finding what changed between two frames of a busy scene: a batch of
// particles that all drift a pixel, over a background that stays.
#include <benchmark/benchmark.h>

#include <vector>

#include "render/frame_damage.h"
#include "render/render_types.h"

namespace {

using namespace LS50;

void AddQuad(std::vector<TScreenVert>* v, float l, float t, float r, float b) {
  const float corners[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
  for (const auto& c : corners) {
    TScreenVert s;
    s.position = TVec3(c[0], c[1], 0);
    s.color = 0xFFFFFFFFu;
    v->push_back(s);
  }
}

void RecordFrame(TFrameRecord* record, int particles, float drift) {
  TPixelPlacement screen;
  screen.screen = true;
  const TRect all(0, 0, 1024, 768);
  record->Clear(1024, 768);
  std::vector<TScreenVert> background, sparks;
  AddQuad(&background, 0, 0, 1024, 768);
  record->AddDraw(1, screen, all, background.data(), 4, sizeof(TScreenVert), nullptr, 0, 4, 1);
  // Sparks in a few clouds, as the game's particle systems make them.
  for (int i = 0; i < particles; ++i) {
    const float x = 200.0f + static_cast<float>((i * 37) % 120) + 300.0f * static_cast<float>(i % 3);
    const float y = 300.0f + static_cast<float>((i * 53) % 90) + drift;
    AddQuad(&sparks, x, y, x + 6, y + 6);
  }
  record->AddDraw(2, screen, all, sparks.data(), static_cast<int>(sparks.size()), sizeof(TScreenVert), nullptr, 0,
                  4, 1);
}

void BM_FindFrameDamageOfDriftingParticles(benchmark::State& state) {
  const int particles = static_cast<int>(state.range(0));
  TFrameRecord before, after;
  RecordFrame(&before, particles, 0.0f);
  RecordFrame(&after, particles, 1.0f);
  std::vector<TRect> rects;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindFrameDamage(before, after, &rects, 12));
    benchmark::DoNotOptimize(rects.data());
  }
  state.SetItemsProcessed(state.iterations() * particles);
}
BENCHMARK(BM_FindFrameDamageOfDriftingParticles)->Arg(50)->Arg(400);

}  // namespace

// Particle systems: one update step and one draw of live particles of a
// typical description (radial burst, gravity, fading colour); the argument
// is the number of particles.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "render/particle_collection.h"
#include "render/particle_renderer.h"
#include "render/particle_system.h"
#include "render/renderer.h"
#include "support/gl_test_context.h"

namespace {

using namespace LS50;

const char* const kDescription = R"(
  RequireVelocity()
  pAge = Allocate(1)
  SetNumParticles(100000)
  pPosition:Init(Vec2(128, 128) + f2dRadius(fRange(0, 50)))
  pVelocity:Init(f2dRadius(fRange(20, 80)))
  pColor:Init(Color(1, 0.8, 0.3, 1))
  pScale:Init(fRange(1, 3))
  SetUpGravity(60)
  pPosition:Anim(pPosition + fTimeScale(pVelocity))
  pAge:Anim(pAge + fAge())
  pColor:Anim(fAlpha(pColor, fFade(pAge, 1, 1000000, 0)))
)";

std::unique_ptr<TLuaParticleSystem> MakeSystem(int particles) {
  auto system = std::make_unique<TLuaParticleSystem>();
  system->Load(kDescription);
  system->CreateParticles(static_cast<float>(particles));
  return system;
}

void UpdateParticles(benchmark::State& state, bool compiled) {
  std::unique_ptr<TLuaParticleSystem> system = MakeSystem(static_cast<int>(state.range(0)));
  system->SetCompiledPrograms(compiled);
  for (auto _ : state) system->Update(12);
  state.SetItemsProcessed(state.iterations() * system->GetParticleCount());
}
void BM_ParticlesUpdate(benchmark::State& state) { UpdateParticles(state, true); }
BENCHMARK(BM_ParticlesUpdate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
// The same through the interpreter alone.
void BM_ParticlesUpdateInterpreted(benchmark::State& state) { UpdateParticles(state, false); }
BENCHMARK(BM_ParticlesUpdateInterpreted)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The renderer's own work without the GL draw: one quad per live record.
void BM_ParticlesBuildQuads(benchmark::State& state) {
  std::unique_ptr<TLuaParticleSystem> system = MakeSystem(static_cast<int>(state.range(0)));
  std::vector<TLitVert> vertices(4 * static_cast<size_t>(state.range(0)));
  TParticleCollection::TRecordList& live = system->GetParticles()->GetLive();
  const T2dParticleRendererBase::TPlacement placement;
  for (auto _ : state) {
    TLitVert* out = vertices.data();
    for (auto it = live.Begin(), end = live.End(); it != end; ++it, out += 4)
      T2dParticleRendererBase::BuildQuad(out, TVec3(-0.5f, -0.5f, 0.1f), *it, TVec2(1, 1), 1.0f, placement);
    benchmark::DoNotOptimize(vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * system->GetParticleCount());
}
BENCHMARK(BM_ParticlesBuildQuads)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A whole frame of the particles through the renderer on a hidden window
// (software rasterised under the offscreen driver).
void BM_ParticlesDrawFrame(benchmark::State& state) {
  test::TGLTestContext context(256, 256);
  if (!context.IsValid()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  context.InitRenderer();
  {
    std::unique_ptr<TLuaParticleSystem> system = MakeSystem(static_cast<int>(state.range(0)));
    TRenderer* renderer = TRenderer::GetInstance();
    for (auto _ : state) {
      renderer->BeginDraw();
      {
        T2dDrawGuard guard;
        system->Render(TVec3(0.5f, 0.5f, 0.1f));
      }
      renderer->EndDraw(false);
    }
    state.SetItemsProcessed(state.iterations() * system->GetParticleCount());
  }
  TRenderer::DestroyInstance();
}
BENCHMARK(BM_ParticlesDrawFrame)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

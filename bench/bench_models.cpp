// Model files: loading the demo lantern through its container, the
// skinned figure from Collada and from p3d, and a frame that draws the demo
// cube.
#include <benchmark/benchmark.h>

#include "core/assets/asset_manager.h"
#include "core/files/file.h"
#include "model3d/container_file.h"
#include "model3d/effect.h"
#include "model3d/model_instance.h"
#include "render/renderer.h"
#include "support/gl_test_context.h"

namespace LS50 {
namespace {

struct TDemoAssets {
  TDemoAssets() {
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str(QM_ASSETS_DIR));
    TFile::BuildResourceMap();
  }
  ~TDemoAssets() {
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str("assets"));
  }
};

// Read, parse and build (meshes with generated normals, effects, the model)
// on the calling thread; a fresh cache each time.
void BM_ModelsLoadP3dInPlace(benchmark::State& state) {
  TDemoAssets assets;
  TAssetManager manager;
  for (auto _ : state) {
    boost::shared_ptr<TP3dFile> file(new TP3dFile("models/lantern.p3d"));
    if (!file->Load()) {
      state.SkipWithError("models/lantern.p3d did not load");
      return;
    }
    benchmark::DoNotOptimize(file->GetModel("Lantern"));
  }
}
BENCHMARK(BM_ModelsLoadP3dInPlace)->Unit(benchmark::kMicrosecond);

// The skinned, animated figure read in place from its two files, which the
// generator writes from the same objects: the Collada reader against the
// p3d reader.
template <class File>
void LoadFigure(benchmark::State& state, const char* name) {
  TDemoAssets assets;
  TAssetManager manager;
  for (auto _ : state) {
    boost::shared_ptr<File> file(new File(name));
    if (!file->Load()) {
      state.SkipWithError("the figure did not load");
      return;
    }
    benchmark::DoNotOptimize(file->GetModel("Figure"));
  }
}

void BM_ModelsLoadFigureP3d(benchmark::State& state) { LoadFigure<TP3dFile>(state, "models/figure.p3d"); }
BENCHMARK(BM_ModelsLoadFigureP3d)->Unit(benchmark::kMicrosecond);

void BM_ModelsLoadFigureDae(benchmark::State& state) { LoadFigure<TDaeFile>(state, "models/figure.dae"); }
BENCHMARK(BM_ModelsLoadFigureDae)->Unit(benchmark::kMicrosecond);

// The whole road through the container factory and a forced load on the
// loader thread, with a new asset manager (and loader) each time.
void BM_ModelsLoadP3d(benchmark::State& state) {
  TDemoAssets assets;
  for (auto _ : state) {
    TAssetManager manager;
    TContainerFilePtr file = TContainerFile::Get("models/lantern.p3d", true);
    if (!file || file->GetLoadState() != TAsset::kLoaded) {
      state.SkipWithError("models/lantern.p3d did not load");
      return;
    }
    benchmark::DoNotOptimize(file->GetModel("Lantern"));
  }
}
BENCHMARK(BM_ModelsLoadP3d)->Unit(benchmark::kMicrosecond);

// One frame with the cube model drawn by an instance (software rasterised
// under the offscreen driver).
void BM_ModelsDrawFrame(benchmark::State& state) {
  test::TGLTestContext context(256, 256);
  if (!context.IsValid()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  context.InitRenderer();
  {
    TDemoAssets assets;
    TAssetManager manager;
    TModelInstancePtr cube = TModelInstance::Create("models/cube.p3d<Cube>", true);
    cube->GetTransform() = TMat4(40, 0, 0, 0, 0, 40, 0, 0, 0, 0, 0.005f, 0, 128, 128, 0.5f, 1);
    TRenderer* renderer = TRenderer::GetInstance();
    for (auto _ : state) {
      renderer->BeginDraw();
      {
        T2dDrawGuard guard;
        renderer->GetDefault2dEffect()->SetCullMode(3);
        cube->Draw();
      }
      renderer->EndDraw(false);
    }
  }
  TRenderer::DestroyInstance();
}
BENCHMARK(BM_ModelsDrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace LS50

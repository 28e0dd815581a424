// Building scenes from their descriptions: a generated hidden-object scene
// of a given size, and the demo's hidden-object scene when the demo assets
// hold it. Textures are not loaded here (a scene fetches them when it is
// activated); the frame step is the scene's own update without drawing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/base/clock.h"
#include "core/files/xml_document.h"
#include "scene/global_states.h"
#include "scene/scene.h"
#include "scene/scene_object.h"
#include "scene/scene_host.h"
#include "scene/scene_loader.h"
#include "support/lone_scene_host.h"

namespace {

// Neighbour scenes count as known, as in a chapter.
struct TBenchHost : TLoneSceneHost {
  TBenchHost() { bHasScenes = true; }
};

// A hidden-object scene with n gray objects (a quarter of them in groups of
// two), their zones and pictures, and n / 4 red objects of mixed list types.
std::string GeneratedScene(int n) {
  std::string xml = "<scene name='gen' ho='1'><pics>";
  for (int i = 0; i < n; ++i)
    xml += "<pic name='p" + std::to_string(i) + "' texture='t" + std::to_string(i) + "' x='" +
           std::to_string(i * 7 % 900) + "' y='" + std::to_string(i * 13 % 700) + "' layer='2'/>";
  xml += "</pics><objects><gray_objects>";
  for (int i = 0; i < n; ++i)
    xml += "<gray_object name='g" + std::to_string(i) + "' list_name='n" + std::to_string(i) + "' list_sil='s" +
           std::to_string(i) + "'" + (i % 4 == 0 ? " list_group='grp" + std::to_string(i / 8) + "'" : "") + "/>";
  xml += "</gray_objects><red_objects>";
  for (int i = 0; i < n / 4; ++i)
    xml += "<red_object name='r" + std::to_string(i) + "' list_type='" + std::to_string(i % 2) +
           "' random_gray_objects='3'/>";
  xml += "</red_objects></objects><clickzones>";
  for (int i = 0; i < n; ++i)
    xml += "<clickzone obj_name='g" + std::to_string(i) + "' type='alpha' pic='p" + std::to_string(i) + "'/>";
  xml += "</clickzones><tasks>x = 1</tasks></scene>";
  return xml;
}

void Build(benchmark::State& state, const TiXmlElement* element) {
  for (auto _ : state) {
    TBenchHost host;
    TScene scene(nullptr);
    { TSceneLoader loader(element, &scene, &host, nullptr); }
    scene.SortClickZones();
    benchmark::DoNotOptimize(scene.GetObjects().size());
  }
}

void BM_SceneLoadGenerated(benchmark::State& state) {
  LS50::TiXmlDocument document;
  document.Parse(GeneratedScene(static_cast<int>(state.range(0))).c_str());
  Build(state, document.RootElement());
}
BENCHMARK(BM_SceneLoadGenerated)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// Reading the file and building the scene, as the chapter does on a click.
void BM_SceneLoadDemoHidden(benchmark::State& state) {
  const LS50::str file = "::" QM_ASSETS_DIR "/chapters/ch1/shelf.xml";
  for (auto _ : state) {
    LS50::TiXmlDocument document;
    if (!document.LoadFile(file)) {
      state.SkipWithError("the demo assets hold no chapters/ch1/shelf.xml");
      return;
    }
    TBenchHost host;
    TScene scene(nullptr);
    { TSceneLoader loader(document.RootElement(), &scene, &host, nullptr); }
    scene.SortClickZones();
    benchmark::DoNotOptimize(scene.GetObjects().size());
  }
}
BENCHMARK(BM_SceneLoadDemoHidden)->Unit(benchmark::kMicrosecond);

// One frame of a loaded scene: objects, zones and triggers.
void BM_SceneFrame(benchmark::State& state) {
  LS50::TiXmlDocument document;
  document.Parse(GeneratedScene(64).c_str());
  TBenchHost host;
  TScene scene(nullptr);
  { TSceneLoader loader(document.RootElement(), &scene, &host, nullptr); }
  for (auto _ : state) {
    scene.Update(1.0f / 60);
    host.store.UpdateTriggers();
  }
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

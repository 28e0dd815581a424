// The gameplay window on the demo chapter, drawn on a hidden window
// (software rasterised under the offscreen driver): entering the
// hidden-object scene (its description, its textures and the first frame
// that shows it), and one frame of the window with a scene on screen. The
// main thread's CPU time is counted apart from the time spent waiting for
// the software GL driver's threads.
#include <benchmark/benchmark.h>

#include <time.h>

#include "core/files/file.h"
#include "core/script/window_script.h"
#include "media/ambient_system.h"
#include "media/sound_system.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "base/game_map_reader.h"
#include "scene/game_screen.h"
#include "play/gamewindow.h"
#include "media/resource_manager.h"
#include "gui/gui.h"
#include "gui/inventory.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_launcher.h"
#include "render/renderer.h"
#include "support/gl_test_context.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

namespace {

double ThreadCpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double WallMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Runs one frame per iteration and reports the main thread's CPU per frame
// and the rest of the wall time (the GL driver's wait) apart.
template <class Frame>
void MeasureFrames(benchmark::State& state, Frame frame) {
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double start = WallMs(), cpuStart = ThreadCpuMs();
    frame();
    cpu += ThreadCpuMs() - cpuStart;
    wall += WallMs() - start;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["main_thread_cpu_ms"] = cpu / n;
  state.counters["gl_driver_wait_ms"] = (wall - cpu) / n;
}

// The demo chapter started in a gameplay window of a headless window tree.
struct TDemoGame {
  explicit TDemoGame(LS50::test::TGLTestContext& gl) : context(gl) {
    LS50::TFile::SetAssetsFolder(LS50::str(QM_ASSETS_DIR));
    LS50::TFile::BuildResourceMap();
    manager = new LS50::TWindowManager;
    script = new LS50::TWindowScript;
    manager->SetScreen(new LS50::TScreen);
    manager->SetScript(script);
    std::vector<tElement*> order;
    reader.Load("gamemap.xml", elements, order);
    element = reader.FindElement("chapter1");
    auto* modal = new LS50::TModalWindow;
    modal->SetName("chapter1");
    manager->PushModal(modal);
    window = new TGamewindow;
    modal->AddChild(window, false);
    if (element) {
      window->SendChapterData(element, std::list<tElement*>(order.begin(), order.end()));
      window->NewGame(element);
      window->Start();
    }
  }
  ~TDemoGame() {
    manager->DoPopModal("chapter1");
    manager->DestroyPendingWindows();
    delete manager;
    delete script;
    for (tElement* e : elements) delete e;
    TAmbientSystem::Destroy();
    TSoundSystem::Destroy();
    TGameElements::Destroy();
    TResourceManager::Destroy();
    LS50::TFile::SetAssetsFolder(LS50::str("assets"));
  }
  // One frame as the game screen draws it, presented.
  void Frame() {
    LS50::TRenderer* renderer = LS50::TRenderer::GetInstance();
    renderer->BeginDraw();
    window->GetGameScreen()->Draw();
    renderer->EndDraw(false);
    context.Swap();
  }

  // One frame of the whole window tree (the puzzle windows included).
  void TreeFrame() {
    LS50::TRenderer* renderer = LS50::TRenderer::GetInstance();
    renderer->BeginDraw();
    manager->DrawModalLayers(0);
    renderer->EndDraw(false);
    context.Swap();
  }

  LS50::test::TGLTestContext& context;
  LS50::TWindowManager* manager;
  LS50::TWindowScript* script;
  TGameMapReader reader;
  std::vector<tElement*> elements;
  tElement* element = nullptr;
  TGamewindow* window;
};

// Runs body with the demo game on a fresh context, or skips the benchmark.
template <class TBody>
void WithDemoGame(benchmark::State& state, TBody body) {
  LS50::test::TGLTestContext context(1024, 768);
  if (!context.IsValid()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  context.InitRenderer();
  {
    TDemoGame game(context);
    if (game.element && game.window->GetChapter())
      body(game, *game.window->GetChapter());
    else
      state.SkipWithError("the demo assets hold no chapter1");
  }
  LS50::TRenderer::DestroyInstance();
}

// From the click to the first frame that shows the cabinet: the scene is
// read from the chapter's description, made current (its textures load)
// and drawn. Between runs the scene is unloaded again, so every run loads
// its textures anew.
void BM_GameplayEnterHiddenObjectScene(benchmark::State& state) {
  WithDemoGame(state, [&state](TDemoGame& game, TChapter& chapterRef) {
    TChapter* chapter = &chapterRef;
    game.Frame();
    double description = 0, textures = 0, cpu = 0;
    for (auto _ : state) {
      const double start = WallMs(), cpuStart = ThreadCpuMs();
      chapter->LoadScene("shelf", "study");
      const double loaded = WallMs();
      chapter->SetScene("shelf");
      game.Frame();
      textures += WallMs() - loaded;
      description += loaded - start;
      cpu += ThreadCpuMs() - cpuStart;
      state.PauseTiming();
      chapter->SetScene("study");
      chapter->UnloadScene("shelf", false);
      game.Frame();
      state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["description_ms"] = description / n;
    state.counters["textures_and_first_frame_ms"] = textures / n;
    state.counters["main_thread_cpu_ms"] = cpu / n;
  });
}
BENCHMARK(BM_GameplayEnterHiddenObjectScene)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// One frame of the gameplay window with the cabinet on screen: messages,
// window timers (the chapter's update), tasks, then the draw. The wall time
// less the main thread's CPU time is the wait for the software GL driver.
void BM_GameplayFrame(benchmark::State& state) {
  WithDemoGame(state, [&state](TDemoGame& game, TChapter& chapterRef) {
    TChapter* chapter = &chapterRef;
    chapter->LoadScene("shelf", "study");
    chapter->SetScene("shelf");
    for (int i = 0; i < 10; ++i) game.Frame();
    MeasureFrames(state, [&]() {
      game.manager->Update();
      game.window->GetGameScreen()->OnTimer();
      game.Frame();
    });
  });
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// One frame with a puzzle open over the hall, through the window tree's
// own draw so the host, the puzzle and the display's puzzle mode are all
// drawn: the carriage (four large overlapping pieces over a full-screen
// panel), the chip board (the most plain sprites: 64 cells), the slot
// machine (two full-screen pictures, the most animated sprites) and the
// clock (a full-screen case over turning pieces and gears), the rotating
// circles (the largest pictures: three discs up to 718 pixels across over a
// full-screen wall).
const char* const kBenchPuzzles[] = {"carriage_puzzle", "dicegame_puzzle", "automat_puzzle", "bigclock_puzzle",
                                     "circles_puzzle"};

void BM_GameplayFrameWithPuzzle(benchmark::State& state) {
  const char* name = kBenchPuzzles[state.range(0)];
  state.SetLabel(name);
  LS50::test::TGLTestContext context(1024, 768);
  if (!context.IsValid()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  context.InitRenderer();
  {
    TDemoGame game(context);
    TChapter* chapter = game.window->GetChapter();
    TPuzzleLauncher* launcher = game.window->GetPuzzleLauncher();
    if (!game.element || !chapter || !launcher) {
      state.SkipWithError("the demo assets hold no chapter1");
      return;
    }
    chapter->LoadScene("hall", "study");
    chapter->SetScene("hall");
    TPuzzleLauncher::TRequest request;
    request.name = name;
    request.large = true;
    if (!launcher->Open(request)) {
      state.SkipWithError("the puzzle did not open");
      return;
    }
    const double begin = WallMs();
    while (launcher->GetOpenHost() && launcher->GetOpenHost()->GetState() != TPuzzle_base::kRunning &&
           WallMs() - begin < 10000) {
      game.manager->Update();
      game.TreeFrame();
    }
    if (!launcher->GetOpenHost() || launcher->GetOpenHost()->GetState() != TPuzzle_base::kRunning) {
      state.SkipWithError("the puzzle did not zoom in");
      return;
    }
    MeasureFrames(state, [&]() {
      game.manager->Update();
      game.TreeFrame();
    });
  }
  LS50::TRenderer::DestroyInstance();
}
BENCHMARK(BM_GameplayFrameWithPuzzle)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// One frame of the study: with argument 0 the scene alone (its update and
// draw), with 1 the heads-up display over it too (its tick and draw) with
// the bag open on twelve items, so the strip, its cells and the scroll
// arrows are all drawn.
void BM_GameplayFrameWithHud(benchmark::State& state) {
  LS50::test::TGLTestContext context(1024, 768);
  if (!context.IsValid()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  context.InitRenderer();
  {
    TDemoGame game(context);
    TGui* gui = game.window->GetGui();
    if (!game.element || !gui || !gui->GetInventory()) {
      state.SkipWithError("the demo assets hold no chapter1");
      return;
    }
    const bool hud = state.range(0) == 1;
    if (hud) {
      LS50::TTexturePtr picture = TResourceManager::Instance()->GetTexture("key_inv.tex");
      for (int i = 0; i < 12; ++i) {
        const LS50::str name = LS50::str::Printf("bench_item%d", i);
        gui->AddInventoryObject(name, name, LS50::TSprite::Create(0, picture), LS50::TSpritePtr(), name, name, false,
                                "");
        gui->AddItemToInventory(name);
      }
      gui->GetInventory()->SetOpen(true);
    }
    auto frame = [&]() {
      LS50::TRenderer* renderer = LS50::TRenderer::GetInstance();
      game.manager->Update();
      game.window->GetGameScreen()->OnTimer();
      if (hud) gui->Update(1.0f / 60);
      renderer->BeginDraw();
      game.window->GetGameScreen()->Draw();
      if (hud) gui->Draw();
      renderer->EndDraw(false);
      game.context.Swap();
    };
    for (int i = 0; i < 10; ++i) frame();
    MeasureFrames(state, frame);
  }
  LS50::TRenderer::DestroyInstance();
}
BENCHMARK(BM_GameplayFrameWithHud)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);


}  // namespace

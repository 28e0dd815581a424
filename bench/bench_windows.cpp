// Input routing and frame drawing over a window tree of about 100 windows a
// panel (panels of 10 groups of 9 leaves in one dialog over the screen
// window; the argument is the number of panels), drawn through the headless
// window renderer: the cost is the tree's own. And an event falling through
// a stack of overlapping siblings that all leave it unhandled.
#include <benchmark/benchmark.h>

#include "ui/modal_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {

using namespace LS50;

struct TTree {
  explicit TTree(int panels) : manager(new TWindowManager) {
    count = 0;
    manager->SetScreen(new TScreen);
    dialog = new TModalWindow;
    manager->PushModal(dialog);
    for (int p = 0; p < panels; ++p) {
      TWindow* panel = Add(dialog, (p % 5) * 200, (p / 5) * 380, 200, 380);
      for (int g = 0; g < 10; ++g) {
        TWindow* group = Add(panel, 0, g * 38, 200, 38);
        for (int l = 0; l < 9; ++l) Add(group, l * 22, 0, 22, 38);
      }
    }
  }
  ~TTree() { delete manager; }
  static TWindow* Add(TWindow* parent, int x, int y, int w, int h) {
    TWindow* child = new TWindow;
    parent->AddChild(child, false);
    child->SetPosition(x, y);
    child->SetSize(w, h);
    ++count;
    return child;
  }
  TWindowManager* manager;
  TModalWindow* dialog;
  static int count;
};
int TTree::count = 0;

void BM_WindowsRouteMouseMove(benchmark::State& state) {
  TTree tree(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    TEvent e = MakeTEvent(4, 0, TPoint((i * 37) % 1000, (i * 53) % 760), 0);
    tree.manager->HandleEvent(e);
    ++i;
  }
  state.counters["windows"] = TTree::count;
}
BENCHMARK(BM_WindowsRouteMouseMove)->Arg(10)->Arg(100);

void BM_WindowsDrawFrame(benchmark::State& state) {
  TTree tree(static_cast<int>(state.range(0)));
  for (auto _ : state) tree.manager->DrawFrame();
  state.counters["windows"] = TTree::count;
}
BENCHMARK(BM_WindowsDrawFrame)->Arg(10)->Arg(100);

// One mouse move over N full-screen siblings (and the dialog): none takes
// it, so it falls from each to the next.
void BM_WindowsFallThroughSiblings(benchmark::State& state) {
  TTree tree(0);
  for (int i = 0; i < state.range(0); ++i) TTree::Add(tree.dialog, 0, 0, 1024, 768);
  int i = 0;
  for (auto _ : state) {
    TEvent e = MakeTEvent(4, 0, TPoint((i * 37) % 1000, (i * 53) % 760), 0);
    tree.manager->HandleEvent(e);
    ++i;
  }
  state.counters["windows"] = TTree::count;
}
BENCHMARK(BM_WindowsFallThroughSiblings)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace

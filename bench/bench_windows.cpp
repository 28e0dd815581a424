// Input routing and frame drawing over a window tree of about 1,000 windows
// (10 panels of 10 groups of 9 leaves in one dialog over the screen window),
// drawn through the headless window renderer: the cost is the tree's own.
#include <benchmark/benchmark.h>

#include "ui/modal_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {

using namespace LS50;

struct TTree {
  TTree() : manager(new TWindowManager) {
    count = 0;
    manager->SetScreen(new TScreen);
    TModalWindow* dialog = new TModalWindow;
    manager->PushModal(dialog);
    for (int p = 0; p < 10; ++p) {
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
  static int count;
};
int TTree::count = 0;

void BM_WindowsRouteMouseMove(benchmark::State& state) {
  TTree tree;
  int i = 0;
  for (auto _ : state) {
    TEvent e = MakeTEvent(4, 0, TPoint((i * 37) % 1000, (i * 53) % 760), 0);
    tree.manager->HandleEvent(e);
    ++i;
  }
  state.counters["windows"] = TTree::count;
}
BENCHMARK(BM_WindowsRouteMouseMove);

void BM_WindowsDrawFrame(benchmark::State& state) {
  TTree tree;
  for (auto _ : state) tree.manager->DrawFrame();
  state.counters["windows"] = TTree::count;
}
BENCHMARK(BM_WindowsDrawFrame);

}  // namespace

#include <benchmark/benchmark.h>

#include "core/base/task.h"
#include "core/base/task_list.h"
#include "core/base/time_source.h"

namespace {

class CountTask : public LS50::TAnimTask {
 public:
  explicit CountTask(LS50::TClockPtr clock) : TAnimTask(clock) { SetTimer(0, kEveryPass); }
  bool Animate() override {
    benchmark::DoNotOptimize(++mSteps);
    return true;
  }
  int mSteps = 0;
};

// One update pass over 10,000 tasks that are all due: on the engine timer
// (real time), or all sharing one running clock.
void BM_TaskListUpdate(benchmark::State& state) {
  LS50::TClockPtr clock;
  if (state.range(0)) {
    clock = LS50::TClock::Create();
    clock->Resume();
  }
  LS50::TTaskList list;
  for (int i = 0; i < 10000; ++i) list.AddTask(new CountTask(clock));
  for (auto _ : state) list.DoAll(0);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TaskListUpdate)->ArgName("clock")->Arg(0)->Arg(1);

}  // namespace

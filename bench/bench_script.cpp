#include <benchmark/benchmark.h>

#include "core/script/lua_bind.h"
#include "core/script/script.h"
#include "core/base/task_list.h"

#include <lua.hpp>

#include <memory>
#include <vector>

namespace {

// Engine code that runs Lua again; the script waits inside it.
struct TCaller {
  LS50::TScript* script;
  void CallBack() {
    lua_getglobal(script->GetState(), "Wait");
    script->RunFunction(0, 0);
  }
};

const char kWaitInLua[] = "return function() while true do coroutine.yield() end end";
const char kWaitInEngine[] =
    "function Wait() coroutine.yield() end\n"
    "return function() while true do CallBack() end end";

// One frame of waiting scripts (1,000, or 10 that stay in the caches), each
// resumed once by the task list. Mode: 0 waits in Lua code, 1 waits inside
// a bound engine function that called back into Lua (both with native
// stacks), 2 plain Lua threads ("nojit").
void BM_ResumeWaitingScripts(benchmark::State& state) {
  const int kScripts = static_cast<int>(state.range(1));
  const int mode = static_cast<int>(state.range(0));
  LS50::TScript::SetJitDisabled(mode == 2);
  std::vector<std::unique_ptr<TCaller>> callers;
  LS50::TTaskList tasks;
  for (int i = 0; i < kScripts; ++i) {
    auto* script = new LS50::TScript();
    callers.emplace_back(new TCaller{script});
    LPCD::Register(script->GetState(), "CallBack", callers.back().get(), &TCaller::CallBack);
    script->DoLuaString(mode == 1 ? kWaitInEngine : kWaitInLua);
    tasks.AddTask(script);
  }
  for (auto _ : state) tasks.DoAll(0);
  state.SetItemsProcessed(state.iterations() * kScripts);
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kScripts,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  tasks.Clear();
  LS50::TScript::SetJitDisabled(false);
}
BENCHMARK(BM_ResumeWaitingScripts)->ArgNames({"mode", "scripts"})->ArgsProduct({{0, 1, 2}, {1000, 10}})->Unit(benchmark::kMicrosecond);

} // namespace

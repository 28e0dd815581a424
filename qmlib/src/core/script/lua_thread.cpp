#include "core/script/lua_thread.h"

#include "core/script/fiber.h"
#include "core/script/lua_bind.h"
#include "core/script/lua_value.h"

#include <lua.hpp>

#include <algorithm>
#include <vector>

namespace LS50 {

namespace {
thread_local int sRunnerCount = 0;
} // namespace

// A native stack that runs coroutines with lua_resume. A coroutine keeps
// one only while native frames of its own are on it (it waits inside
// engine code); one that waits in Lua code gives it back, so resuming
// waiting scripts goes round a few warm stacks instead of one cold stack
// (and TLB entry) per script.
struct TCoroutineRunner {
  explicit TCoroutineRunner(std::size_t stackBytes) : fiber(stackBytes, [this] { Loop(); }) { ++sRunnerCount; }
  ~TCoroutineRunner() { --sRunnerCount; }
  TCoroutineRunner(const TCoroutineRunner&) = delete;
  TCoroutineRunner& operator=(const TCoroutineRunner&) = delete;
  void Loop();

  TFiber fiber;
  TLuaThread::TNative* job = nullptr;
  TCoroutineRunner* next = nullptr;  // in the free list
};

// A coroutine's native side. It may outlive its TLuaThread: a coroutine
// deleted while its own code runs keeps running until its next wait, which
// then ends it (it is "orphaned" meanwhile).
struct TLuaThread::TNative {
  TNative(lua_State* state, TLuaObjectWrapper* threadRef, std::size_t stackBytes)
      : L(state), ref(threadRef), stackBytes(stackBytes) {}
  ~TNative() {
    // Parked for good inside its frames: the stack goes without unwinding.
    delete runner;
    delete ref;
  }
  bool OnOwnStack() const { return runner && TFiber::Current() == &runner->fiber; }

  lua_State* L;
  TLuaObjectWrapper* ref;  // keeps the Lua thread from the collector
  std::size_t stackBytes;
  TCoroutineRunner* runner = nullptr;  // the stack its code runs on, while it has one
  int args = 0;     // arguments of the pending resume
  int status = 0;   // the coroutine's answer once finished
  bool started = false;
  bool running = false;
  bool finished = false;
  bool ending = false;  // the next return from a wait raises an error
  int endRaises = 0;
  int callDepth = 0;  // bound calls active on this stack
};

void TCoroutineRunner::Loop() {
  for (;;) {
    TLuaThread::TNative* native = job;
    // A resume answers any error itself, so none unwinds past the stack's
    // bottom.
    const int code = lua_resume(native->L, native->args);
    native->status = code;
    native->finished = code != LUA_YIELD;
    native->runner = nullptr;
    job = nullptr;
    fiber.Suspend();
  }
}

namespace {

thread_local TLuaThread::TNative* sRunning = nullptr;
thread_local int sMainStackCallDepth = 0;
std::vector<std::shared_ptr<TLuaThread::TNative>> sOrphans;
// Stacks no coroutine holds, the warmest first.
struct TFreeRunners {
  ~TFreeRunners() {
    while (TCoroutineRunner* runner = first) {
      first = runner->next;
      delete runner;
    }
  }
  TCoroutineRunner* first = nullptr;
  int count = 0;
};
thread_local TFreeRunners sFreeRunners;
const int kFreeRunnersKept = 8;

const char kEndedMessage[] = "script ended while waiting";
// A script that keeps catching its ending error and waiting again is given
// up after this many errors: its stack is then dropped without unwinding.
const int kEndTries = 64;

TCoroutineRunner* TakeRunner(std::size_t stackBytes) {
  for (TCoroutineRunner** link = &sFreeRunners.first; *link; link = &(*link)->next) {
    TCoroutineRunner* runner = *link;
    if (runner->fiber.GetStackSize() < stackBytes) continue;
    *link = runner->next;
    runner->next = nullptr;
    --sFreeRunners.count;
    return runner;
  }
  return new TCoroutineRunner(stackBytes);
}

void GiveBackRunner(TCoroutineRunner* runner) {
  if (sFreeRunners.count >= kFreeRunnersKept) {
    delete runner;
    return;
  }
  runner->next = sFreeRunners.first;
  sFreeRunners.first = runner;
  ++sFreeRunners.count;
}

int Resume(TLuaThread::TNative* native, int nargs) {
  if (native->running) {
    lua_pushstring(native->L, "cannot resume non-suspended coroutine");
    return LUA_ERRRUN;
  }
  if (native->finished) {
    lua_pushstring(native->L, "cannot resume dead coroutine");
    return LUA_ERRRUN;
  }
  native->args = nargs;
  TCoroutineRunner* runner = native->runner;
  if (!runner) {
    runner = TakeRunner(native->stackBytes);
    runner->job = native;
    native->runner = runner;
  }
  TLuaThread::TNative* previous = sRunning;
  sRunning = native;
  native->started = true;
  native->running = true;
  runner->fiber.Resume();
  native->running = false;
  sRunning = previous;
  // Waiting in Lua code or finished: nothing of the coroutine is left on it.
  if (!native->runner) GiveBackRunner(runner);
  return native->finished ? native->status : LUA_YIELD;
}

void ForgetFinishedOrphans() {
  sOrphans.erase(std::remove_if(sOrphans.begin(), sOrphans.end(),
                                [](const std::shared_ptr<TLuaThread::TNative>& n) { return !n->running; }),
                 sOrphans.end());
}

std::size_t StackBytes(int requested) {
  if (requested == 0) return TLuaThread::kDefaultStackSize;
  // The fiber then takes whole pages, for the guard page below the stack.
  return static_cast<std::size_t>(std::max(requested, static_cast<int>(TLuaThread::kMinStackSize))) / 16 * 16;
}

} // namespace

TLuaThread::TLuaThread(lua_State* parent, int nativeStackSize) : TScript(lua_newthread(parent)) {
  // The TScript part has set the thread up; the thread object is still on
  // the parent's stack.
  auto* ref = new TLuaObjectWrapper(parent);
  if (nativeStackSize < 0) {
    mThreadRef = ref;
    luaJIT_setmode(mLuaState, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    return;
  }
  mNative = std::make_shared<TNative>(mLuaState, ref, StackBytes(nativeStackSize));
}

TLuaThread::~TLuaThread() {
  *mAlive = false;
  DeleteRegisteredObjects();
  ForgetFinishedOrphans();
  if (std::shared_ptr<TNative> native = std::move(mNative)) {
    native->ending = true;
    if (native->running) {
      // Deleted by its own code (or code it called): it ends at its next wait.
      sOrphans.push_back(native);
    } else {
      if (native->started && !native->finished) Resume(native.get(), 0);
      if (native->finished && native->status != 0) lua_pop(native->L, 1);
    }
  }
  delete mThreadRef;
  mThreadRef = nullptr;
  mLuaState = nullptr;  // the parent's state: never closed here
}

int TLuaThread::ResumeThread(int nargs) {
  DeleteRegisteredObjects();
  if (!mNative) {
    int code = lua_resume(mLuaState, nargs);
    if (code > LUA_YIELD) {
      // Logged, not only popped: a coroutine's error otherwise ended it without a word.
      ReportError(mLuaState);
      mFailed = true;
    }
    return code;
  }
  // This object may be deleted while its coroutine runs; the native side
  // then stays among the orphans at least until this resume has returned.
  TNative* native = mNative.get();
  int code = Resume(native, nargs);
  if (code > LUA_YIELD) {
    if (native->ending) {
      lua_pop(native->L, 1);
    } else {
      ReportError(native->L);  // logged as above
      mFailed = true;
    }
  }
  return code;
}

int TLuaThread::GetNativeCallDepth() const {
  return mNative ? mNative->callDepth : sMainStackCallDepth;
}

int TLuaThread::CountHeldNativeStacks() { return sRunnerCount - sFreeRunners.count; }

bool TLuaThread::IsSuspended() const {
  if (mNative) return mNative->started && !mNative->running && !mNative->finished;
  return mLuaState && lua_status(mLuaState) == LUA_YIELD;
}

bool TLuaThread::IsEnding(lua_State* L) { return sRunning && sRunning->L == L && sRunning->ending; }

} // namespace LS50

bool LPCD::IsEndingScript(lua_State* L) { return LS50::TLuaThread::IsEnding(L); }

int* LPCD::CallDepthCounter() {
  // The running coroutine's stack when code runs on one, else the thread's.
  LS50::TLuaThread::TNative* native = LS50::sRunning;
  return native && native->OnOwnStack() ? &native->callDepth : &LS50::sMainStackCallDepth;
}

namespace LS50 {

namespace {

// The ending error, placed where the script called its wait (level 1 when
// the script called the wait itself).
int RaiseEnded(lua_State* L, int level) {
  luaL_where(L, level);
  lua_pushstring(L, kEndedMessage);
  lua_concat(L, 2);
  return lua_error(L);
}

} // namespace

int TLuaThread::Yield(lua_State* L) { return Wait(L, 1); }

int TLuaThread::Wait(lua_State* L, int level) {
  TNative* native = sRunning;
  if (!native || native->L != L || !native->OnOwnStack()) return lua_yield(L, lua_gettop(L));
  TFiber& fiber = native->runner->fiber;
  if (native->ending && ++native->endRaises > kEndTries) {
    // It keeps catching its end: park for good; the owner drops the stack.
    fiber.Suspend();
  }
  if (!native->ending) fiber.Suspend();
  if (native->ending) return RaiseEnded(L, level);
  // The new arguments are on top; the values this wait yielded lie below.
  return native->args;
}

int TLuaThread::YieldInLua(lua_State* L) {
  TNative* native = sRunning;
  // Nothing native between the resume and this wait: an ordinary Lua
  // yield, which leaves the stack free. Waits inside engine calls (or any
  // other C function that ran Lua) park on the stack as before.
  if (native && native->L == L && !native->ending && native->OnOwnStack() && lua_isyieldable(L))
    return lua_yield(L, lua_gettop(L));
  // Called from the split yield, which the script called.
  return Wait(L, 2);
}

int TLuaThread::AfterYield(lua_State* L) {
  // A coroutine ended while it waited in Lua code learns it here, as it
  // would have inside its wait. Reached by a tail call, so level 1 is the
  // script's own call of the wait.
  if (IsEnding(L)) return RaiseEnded(L, 1);
  return lua_gettop(L);
}

} // namespace LS50

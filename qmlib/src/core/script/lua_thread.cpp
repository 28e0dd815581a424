#include "core/script/lua_thread.h"

#include "core/script/fiber.h"
#include "core/script/lua_bind.h"
#include "core/script/lua_value.h"

#include <lua.hpp>

#include <algorithm>
#include <vector>

namespace LS50 {

// A coroutine's native side. It may outlive its TLuaThread: a coroutine
// deleted while its own code runs keeps running until its next wait, which
// then ends it (it is "orphaned" meanwhile).
struct TLuaThread::TNative {
  TNative(lua_State* state, TLuaObjectWrapper* threadRef, std::size_t stackBytes)
      : L(state), ref(threadRef), fiber(stackBytes, [this] { Body(); }) {}
  ~TNative() { delete ref; }

  // Every native stack starts inside a protected call, so no Lua error
  // unwinds past its bottom.
  void Body() { status = lua_pcall(L, args, LUA_MULTRET, 0); }

  lua_State* L;
  TLuaObjectWrapper* ref;  // keeps the Lua thread from the collector
  TFiber fiber;
  int args = 0;     // arguments of the pending resume
  int status = 0;   // the protected call's answer once finished
  bool ending = false;  // the next return from a wait raises an error
  int endRaises = 0;
  int callDepth = 0;  // bound calls active on this stack
};

namespace {

thread_local TLuaThread::TNative* sRunning = nullptr;
thread_local int sMainStackCallDepth = 0;
std::vector<std::shared_ptr<TLuaThread::TNative>> sOrphans;

const char kEndedMessage[] = "script ended while waiting";
// A script that keeps catching its ending error and waiting again is given
// up after this many errors: its stack is then dropped without unwinding.
const int kEndTries = 64;

int Resume(const std::shared_ptr<TLuaThread::TNative>& native, int nargs) {
  if (native->fiber.GetState() == TFiber::kRunning) {
    lua_pushstring(native->L, "cannot resume non-suspended coroutine");
    return LUA_ERRRUN;
  }
  if (native->fiber.IsFinished()) {
    lua_pushstring(native->L, "cannot resume dead coroutine");
    return LUA_ERRRUN;
  }
  native->args = nargs;
  TLuaThread::TNative* previous = sRunning;
  sRunning = native.get();
  native->fiber.Resume();
  sRunning = previous;
  return native->fiber.IsFinished() ? native->status : LUA_YIELD;
}

void ForgetFinishedOrphans() {
  sOrphans.erase(std::remove_if(sOrphans.begin(), sOrphans.end(),
                                [](const std::shared_ptr<TLuaThread::TNative>& n) {
                                  return n->fiber.GetState() != TFiber::kRunning;
                                }),
                 sOrphans.end());
}

std::size_t StackBytes(int requested) {
  if (requested == 0) return TLuaThread::kDefaultStackSize;
  return static_cast<std::size_t>(std::max(requested, static_cast<int>(TLuaThread::kMinStackSize)));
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
    if (native->fiber.GetState() == TFiber::kRunning) {
      // Deleted by its own code (or code it called): it ends at its next wait.
      sOrphans.push_back(native);
    } else {
      if (native->fiber.GetState() == TFiber::kSuspended) Resume(native, 0);
      if (native->fiber.IsFinished() && native->status != 0) lua_pop(native->L, 1);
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
      ReportError(mLuaState);
      mFailed = true;
    }
    return code;
  }
  // Held here: this object may be deleted while its coroutine runs.
  std::shared_ptr<TNative> native = mNative;
  int code = Resume(native, nargs);
  if (code > LUA_YIELD) {
    if (native->ending) {
      lua_pop(native->L, 1);
    } else {
      ReportError(native->L);
      mFailed = true;
    }
  }
  return code;
}

int TLuaThread::GetNativeCallDepth() const {
  return mNative ? mNative->callDepth : sMainStackCallDepth;
}

bool TLuaThread::IsSuspended() const {
  if (mNative) return mNative->fiber.GetState() == TFiber::kSuspended;
  return mLuaState && lua_status(mLuaState) == LUA_YIELD;
}

bool TLuaThread::IsEnding(lua_State* L) { return sRunning && sRunning->L == L && sRunning->ending; }

} // namespace LS50

bool LPCD::IsEndingScript(lua_State* L) { return LS50::TLuaThread::IsEnding(L); }

int* LPCD::CallDepthCounter() {
  // The running coroutine's stack when code runs on one, else the thread's.
  LS50::TLuaThread::TNative* native = LS50::sRunning;
  return native && LS50::TFiber::Current() == &native->fiber ? &native->callDepth : &LS50::sMainStackCallDepth;
}

namespace LS50 {

int TLuaThread::Yield(lua_State* L) {
  TNative* native = sRunning;
  if (!native || native->L != L || TFiber::Current() != &native->fiber) return lua_yield(L, lua_gettop(L));
  if (native->ending && ++native->endRaises > kEndTries) {
    // It keeps catching its end: park for good; the owner drops the stack.
    native->fiber.Suspend();
  }
  if (!native->ending) native->fiber.Suspend();
  if (native->ending) return luaL_error(L, kEndedMessage);
  // The new arguments are on top; the values this wait yielded lie below.
  return native->args;
}

} // namespace LS50

#pragma once
// A script coroutine: a TScript on a Lua thread of its parent's state.
// With a native stack (size >= 0) the coroutine's body runs on a fiber of
// its own, so the script can wait anywhere, also inside engine functions
// that run Lua again, inside dofile and inside protected calls; waiting
// switches back to whoever resumed it. With size < 0 it is a plain Lua
// thread (the "nojit" mode), which can wait only in Lua code.
//
// Deleting a waiting coroutine ends it: its wait raises a Lua error so its
// native frames unwind normally (C++ objects on its stack are destroyed),
// and the stack is freed. Main thread only.
#include "core/script/script.h"

#include <memory>

namespace LS50 {

class TLuaThread : public TScript {
public:
  // Smallest native stack given; 256 KiB where none is asked for (0).
  static const int kMinStackSize = 36864;
  static const int kDefaultStackSize = 256 * 1024;
  // What a script's coroutine asks for. The story's deepest one used 33 KiB
  // of it on x86_64 (bound calls that run Lua again, dialogs loaded inside).
  static const int kScriptStackSize = 50000;

  // Takes the new thread into the registry. The script's function goes on
  // GetState()'s stack before the first ResumeThread.
  TLuaThread(lua_State* parent, int nativeStackSize);
  ~TLuaThread() override;

  int ResumeThread(int nargs) override;
  bool IsThread() override { return true; }
  // True once the coroutine ended on an error of its own (reported then).
  bool HasFailed() const { return mFailed; }
  // True while the coroutine waits in a yield.
  bool IsSuspended() const;
  bool HasNativeStack() const { return mNative != nullptr; }
  // Bound engine calls active on this coroutine's native stack (for a plain
  // thread, on the thread's own stack).
  int GetNativeCallDepth() const;

  // The coroutine.yield that scripts see: parks a native-stack coroutine,
  // else an ordinary Lua yield.
  static int Yield(lua_State* L);
  // The halves of the coroutine.yield of states with native stacks, called
  // as AfterYield(YieldInLua(...)) from Lua: a wait in Lua code is an
  // ordinary Lua yield that leaves the native stack free, and its return
  // raises the ending error that a parked wait raises itself.
  static int YieldInLua(lua_State* L);
  static int AfterYield(lua_State* L);
  // Native stacks that coroutines of this thread hold (waiting inside
  // native frames, or running).
  static int CountHeldNativeStacks();
  // True while L is a coroutine being ended (its errors are not reported).
  static bool IsEnding(lua_State* L);

  struct TNative;

private:
  // A wait of the running coroutine; an ending error is placed at level.
  static int Wait(lua_State* L, int level);

  TLuaObjectWrapper* mThreadRef = nullptr;
  std::shared_ptr<TNative> mNative;
  bool mFailed = false;
};

} // namespace LS50

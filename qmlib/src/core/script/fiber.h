#pragma once
// A body of code that runs on its own guard-paged native stack and can give
// control back to whoever resumed it at any depth of native calls. Script
// coroutines use it so that a script can wait inside engine code that runs
// Lua again, and be resumed later with those native frames intact.
//
// Main thread only (a fiber is resumed on the thread that made it). Not
// copyable: frames on the fiber's stack may hold its address.
#include <cstddef>
#include <functional>

namespace LS50 {

class TFiber {
public:
  enum EState { kNotStarted, kRunning, kSuspended, kFinished };

  // stackBytes is rounded up to whole pages; one more page below the stack
  // is a guard page, so an overflow faults instead of corrupting memory.
  TFiber(std::size_t stackBytes, std::function<void()> body);
  // Frees the stack without unwinding it: whatever is still on a suspended
  // fiber's stack is dropped, not destroyed. Finish the body first when the
  // frames own resources.
  ~TFiber();
  TFiber(const TFiber&) = delete;
  TFiber& operator=(const TFiber&) = delete;

  // Runs the body until it calls Suspend or returns. Not from inside itself.
  void Resume();
  // From inside the body only: back to the caller of Resume.
  void Suspend();

  EState GetState() const { return mState; }
  bool IsFinished() const { return mState == kFinished; }
  std::size_t GetStackSize() const { return mStackSize; }

  // The innermost fiber whose body is running on this thread, or null when
  // the thread is on its own stack.
  static TFiber* Current();

private:
  struct TEntry;
  friend struct TEntry;

  std::function<void()> mBody;
  void* mStackMemory = nullptr;  // base of the mapping, guard page included
  std::size_t mMappedSize = 0;
  std::size_t mStackSize = 0;    // usable bytes above the guard page
  void* mStackLow = nullptr;     // lowest usable byte
  void* mContext = nullptr;      // the fiber's saved context while it is out
  void* mCaller = nullptr;       // the resumer's saved context while it is in
  TFiber* mPrevious = nullptr;   // the fiber that was current before Resume
  EState mState = kNotStarted;
  // AddressSanitizer bookkeeping of the stack switch (unused otherwise).
  void* mFakeStack = nullptr;
  const void* mCallerStackBottom = nullptr;
  std::size_t mCallerStackSize = 0;
};

} // namespace LS50

/*
 * Runs a function on a separately mapped stack and switches between it and its resumer with
 * Boost.Context. Resume jumps in; Suspend, or the end of TEntry::Run, jumps back. Each jump gives
 * the receiving side a fresh context for the side it left, and a context is good for one jump
 * only, so mContext and mCaller are renewed after switches. sCurrent and mPrevious chain nested
 * fibers, and the sanitizer macros bracket each switch.
 */
#include "core/script/fiber.h"

#include <boost/context/detail/fcontext.hpp>
#include <sys/mman.h>
#include <unistd.h>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QM_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_FIBER_ASAN 1
#endif
#endif

#ifdef QM_FIBER_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#define QM_START_SWITCH(save, bottom, size) __sanitizer_start_switch_fiber(save, bottom, size)
#define QM_FINISH_SWITCH(save, bottom, size) __sanitizer_finish_switch_fiber(save, bottom, size)
#else
#define QM_START_SWITCH(save, bottom, size) ((void)(save), (void)(bottom), (void)(size))
#define QM_FINISH_SWITCH(save, bottom, size) ((void)(save), (void)(bottom), (void)(size))
#endif

namespace ctx = boost::context::detail;

namespace LS50 {

namespace {
thread_local TFiber* sCurrent = nullptr;

std::size_t PageSize() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}
} // namespace

struct TFiber::TEntry {
  static void Run(ctx::transfer_t t) {
    TFiber* fiber = static_cast<TFiber*>(t.data);
    fiber->mCaller = t.fctx;
    QM_FINISH_SWITCH(nullptr, &fiber->mCallerStackBottom, &fiber->mCallerStackSize);
    try {
      fiber->mBody();
    } catch (...) {
      // Nothing may unwind past the bottom of a fiber's stack.
      std::abort();
    }
    // Set before the jump, because Resume reads it on landing to decide whether there is a context
    // to keep.
    fiber->mState = kFinished;
    QM_START_SWITCH(nullptr, fiber->mCallerStackBottom, fiber->mCallerStackSize);
    // Never comes back: Resume refuses a finished fiber, and Run has no caller frame to return to.
    ctx::jump_fcontext(fiber->mCaller, nullptr);
  }
};

TFiber::TFiber(std::size_t stackBytes, std::function<void()> body) : mBody(std::move(body)) {
  const std::size_t page = PageSize();
  // With 4096-byte pages, 10000 becomes 3 pages, 12288 bytes; a request of 0 is raised to one page
  // below.
  mStackSize = (stackBytes + page - 1) / page * page;
  if (mStackSize < page) mStackSize = page;
  mMappedSize = mStackSize + page;
  mStackMemory = mmap(nullptr, mMappedSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mStackMemory == MAP_FAILED) throw std::bad_alloc();
  mprotect(mStackMemory, page, PROT_NONE);  // stacks grow down onto the guard page
  mStackLow = static_cast<char*>(mStackMemory) + page;
  // make_fcontext takes the high end, where a downward-growing stack begins.
  void* top = static_cast<char*>(mStackLow) + mStackSize;
  mContext = ctx::make_fcontext(top, mStackSize, &TEntry::Run);
}

TFiber::~TFiber() {
#ifdef QM_FIBER_ASAN
  // Frames dropped without returning leave poisoned shadow behind.
  __asan_unpoison_memory_region(mStackLow, mStackSize);
#endif
  munmap(mStackMemory, mMappedSize);
}

TFiber* TFiber::Current() { return sCurrent; }

void TFiber::Resume() {
  // A fiber that has resumed another still counts as running, so it cannot be re-entered from the
  // inner one.
  if (mState == kRunning || mState == kFinished) return;
  mPrevious = sCurrent;
  sCurrent = this;
  mState = kRunning;
  void* callerFake = nullptr;
  QM_START_SWITCH(&callerFake, mStackLow, mStackSize);
  ctx::transfer_t t = ctx::jump_fcontext(mContext, this);
  QM_FINISH_SWITCH(callerFake, nullptr, nullptr);
  sCurrent = mPrevious;
  mPrevious = nullptr;
  // The suspension saved a new context, and the one just jumped to is spent.
  if (mState != kFinished) mContext = t.fctx;
}

void TFiber::Suspend() {
  mState = kSuspended;
  QM_START_SWITCH(&mFakeStack, mCallerStackBottom, mCallerStackSize);
  ctx::transfer_t t = ctx::jump_fcontext(mCaller, nullptr);
  // Execution continues here at the next Resume, which may come from a different stack, so the
  // caller's bounds and context are both taken again.
  QM_FINISH_SWITCH(mFakeStack, &mCallerStackBottom, &mCallerStackSize);
  mCaller = t.fctx;
  mState = kRunning;
}

} // namespace LS50

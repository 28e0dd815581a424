#include "core/base/mutex.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "core/base/mutex_data.h"
#include "core/base/thread_id.h"
#include "core/base/time_source.h"

namespace LS50 {

TMutexData::TMutexData()
    : mLockCount(0),
      mName(str::Printf("LarkSpinMutex.%08x", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)))) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&mMutex, &attr);
  pthread_mutexattr_destroy(&attr);
}

TMutexData::~TMutexData() { pthread_mutex_destroy(&mMutex); }

bool TMutexData::Lock(int timeoutMs) {
  // Without a time-out the thread sleeps in the mutex until it is free: a
  // 1 ms poll held the frame up to a millisecond each time the sound or
  // loader thread had the lock.
  if (timeoutMs == -1 && pthread_mutex_lock(&mMutex) == 0) {
    ++mLockCount;
    return true;
  }
  const unsigned start = timeoutMs != -1 ? GetMilliseconds() : 0;
  for (;;) {
    const int err = pthread_mutex_trylock(&mMutex);
    if (err == 0) {
      ++mLockCount;
      return true;
    }
    // Any other error cannot clear by waiting; pause anyway so that a
    // broken mutex with no time-out does not spin a core.
    usleep(1000);
    if (timeoutMs == -1) continue;
    if (GetMilliseconds() - start < static_cast<unsigned>(timeoutMs)) continue;
    Trace(str::Printf("Failed to lock TMutex %s.", mName.c_str()));
    return false;
  }
}

int TMutexData::Unlock() {
  if (mLockCount == 0) {
    Trace(str::Printf("Attempt to unlock %s by TMutexData 0x%08x that does not have lock.",
                      mName.c_str(),
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this))));
    return -1;
  }
  --mLockCount;
  const int err = pthread_mutex_unlock(&mMutex);
  if (err == 0) return 0;
  const char* text = err == EINVAL ? "Invalid Mutex" : err == EPERM ? "Mutex not locked" : "Unknown";
  Trace(str::Printf("TMutex::Unlock : Failed with error code %s(%d)", text, err));
  return ++mLockCount;
}

TMutex::TMutex() : mData(new TMutexData), mLockCount(0), mOwner(0) {}

TMutex::~TMutex() { delete mData; }

bool TMutex::Lock(int timeoutMs) {
  if (!mData->Lock(timeoutMs)) return false;
  mOwner.store(GetThreadId());
  mLockCount.fetch_add(1);
  return true;
}

int TMutex::Unlock() {
  mLockCount.fetch_sub(1);
  const int result = mData->Unlock();
  // A refused unlock leaves the holds as they were, so must the count.
  if (result != 0) mLockCount.fetch_add(1);
  return result;
}

}  // namespace LS50

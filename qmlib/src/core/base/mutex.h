#pragma once

#include <atomic>

namespace LS50 {

class TMutexData;

// Recursive mutex with a name for log lines and a time-out on locking.
// Every lock in the engine is one of these, taken through TMutexLock.
// A thread that holds it may lock it again and must unlock as often.
class TMutex {
 public:
  TMutex();
  virtual ~TMutex();
  TMutex(const TMutex&) = delete;
  TMutex& operator=(const TMutex&) = delete;

  // timeoutMs -1 waits forever. False (with a log line) on time-out.
  bool Lock(int timeoutMs = -1);
  // 0 on success.
  int Unlock();

  // Readable from any thread: the waiting asset load uses them to give up
  // and later retake every hold that the calling thread has.
  int GetLockCount() const { return mLockCount.load(); }
  // Engine id of the thread that last acquired the lock (kept after unlock).
  int GetOwner() const { return mOwner.load(); }

 private:
  TMutexData* mData;
  std::atomic<int> mLockCount;
  std::atomic<int> mOwner;
};

// Locks for the length of a scope, without time-out.
class TMutexLock {
 public:
  explicit TMutexLock(TMutex* mutex) : mMutex(mutex), mLocked(mutex->Lock(-1)) {}
  explicit TMutexLock(TMutex& mutex) : TMutexLock(&mutex) {}
  ~TMutexLock() {
    if (mLocked) mMutex->Unlock();
    mLocked = false;
  }
  TMutexLock(const TMutexLock&) = delete;
  TMutexLock& operator=(const TMutexLock&) = delete;

 private:
  TMutex* mMutex;
  bool mLocked;
};

}  // namespace LS50

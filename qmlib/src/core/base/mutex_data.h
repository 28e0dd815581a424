#pragma once

#include <pthread.h>

#include "core/base/str.h"

namespace LS50 {

// The system side of a TMutex. Kept apart so the public header stays
// free of the string type and pthreads.
class TMutexData {
 public:
  // Named after its own address.
  TMutexData();
  ~TMutexData();
  TMutexData(const TMutexData&) = delete;
  TMutexData& operator=(const TMutexData&) = delete;

  bool Lock(int timeoutMs);
  // 0 on success; -1 when this object holds no lock; the restored hold
  // count when the system refuses.
  int Unlock();
  const str& GetName() const { return mName; }
  int GetLockCount() const { return mLockCount; }

 private:
  int mLockCount;  // holds taken through this object; changed only by a holder
  pthread_mutex_t mMutex;
  str mName;
};

}  // namespace LS50

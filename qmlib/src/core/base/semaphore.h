#pragma once

#include <semaphore.h>

namespace LS50 {

// Counting semaphore, count 0 at creation. Any thread may signal or wait.
// A POSIX semaphore: Linux has no Mach semaphores (waiters are woken in
// the order the kernel chooses, not strictly first in, first out).
class TQmSemaphore {
 public:
  TQmSemaphore();
  virtual ~TQmSemaphore();
  TQmSemaphore(const TQmSemaphore&) = delete;
  TQmSemaphore& operator=(const TQmSemaphore&) = delete;

  void Signal();
  // Blocks until signalled.
  void Wait();

 private:
  sem_t* mSemaphore;
};

}  // namespace LS50

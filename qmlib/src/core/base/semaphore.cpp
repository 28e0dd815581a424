#include "core/base/semaphore.h"

#include <cerrno>

namespace LS50 {

TQmSemaphore::TQmSemaphore() : mSemaphore(new sem_t) { sem_init(mSemaphore, 0, 0); }

TQmSemaphore::~TQmSemaphore() {
  sem_destroy(mSemaphore);
  delete mSemaphore;
}

void TQmSemaphore::Signal() { sem_post(mSemaphore); }

void TQmSemaphore::Wait() {
  // A signal handler can interrupt the wait; that is not a signal of ours.
  while (sem_wait(mSemaphore) != 0 && errno == EINTR) {
  }
}

}  // namespace LS50

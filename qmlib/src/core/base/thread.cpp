#include "core/base/thread.h"

#include <pthread.h>

#include <atomic>
#include <memory>

#include "core/base/thread_id.h"

namespace LS50 {

class TThreadData {
 public:
  TThreadData() : mStopFlag(std::make_shared<std::atomic<bool>>(false)) {
    pthread_attr_init(&mAttr);
    pthread_attr_setdetachstate(&mAttr, PTHREAD_CREATE_JOINABLE);
  }
  ~TThreadData() { pthread_attr_destroy(&mAttr); }

  // Shared with the running body so the flag outlives the thread object.
  std::shared_ptr<std::atomic<bool>> mStopFlag;
  pthread_t mThread{};
  pthread_attr_t mAttr;
  // Joining a handle no thread was created on is undefined (a crash), and a
  // second start would leave the first thread running unjoined.
  bool mStarted = false;
};

TThread::TThread() : mData(new TThreadData) {}

TThread::~TThread() {
  Join();
  delete mData;
  mData = nullptr;
}

void TThread::Stop() {
  if (!mData) return;
  mData->mStopFlag->store(true);
}

void TThread::Start() {
  if (!mData || mData->mStarted) return;
  mData->mStarted = pthread_create(&mData->mThread, &mData->mAttr, ThreadMain, this) == 0;
}

void TThread::Join() {
  if (!mData) return;
  Stop();
  if (mData->mStarted) {
    pthread_join(mData->mThread, nullptr);
    mData->mStarted = false;
  }
  mData->mStopFlag->store(false);
}

bool TThread::IsStopping() const { return !mData || mData->mStopFlag->load(); }

void* ThreadMain(void* arg) {
  RegisterThreadId();
  auto* thread = static_cast<TThread*>(arg);
  std::shared_ptr<std::atomic<bool>> flag = thread->mData->mStopFlag;
  thread->Run(flag.get());
  return thread;
}

}  // namespace LS50

/*
 * Exercises thread ids, per-thread slots, the thread base class, the semaphore and the replaceable
 * time source with real threads. A namespace-scope initialiser registers the main thread before
 * gtest runs a test, so the threads registered later get other ids. The two helper classes start
 * themselves when constructed, join when destroyed, and report progress through atomics that the
 * test thread polls.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "core/base/semaphore.h"
#include "core/base/thread.h"
#include "core/base/thread_id.h"
#include "core/base/time_source.h"
#include "core/base/tls.h"

using namespace LS50;

namespace {

// As the engine's pre-initialisation does: the main thread takes id 0.
const bool gMainRegistered = (RegisterThreadId(), true);

}  // namespace

TEST(ThreadId, UnregisteredThreadReadsZeroAndRegisteredIdsAreUnique) {
  ASSERT_TRUE(gMainRegistered);
  EXPECT_EQ(GetThreadId(), 0);
  int unregistered = -1;
  // The join orders the write to the plain int before the read below, and the starting -1 proves
  // that the lambda ran.
  std::thread([&] { unregistered = GetThreadId(); }).join();
  EXPECT_EQ(unregistered, 0);

  std::atomic<int> ids[8];
  std::thread threads[8];
  for (int i = 0; i < 8; ++i)
    threads[i] = std::thread([&, i] {
      RegisterThreadId();
      ids[i] = GetThreadId();
    });
  for (auto& t : threads) t.join();
  std::set<int> unique;
  for (auto& id : ids) unique.insert(id.load());
  EXPECT_EQ(unique.size(), 8u);
}

TEST(QmTLS, ValuesArePerThreadAndStartNull) {
  TQmTLS tls;
  int here = 0;
  tls.SetValue(&here);
  void* seen = &here;
  std::thread([&] { seen = tls.GetValue(); }).join();
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(tls.GetValue(), &here);
}

namespace {

class CountingThread : public TThread {
 public:
  // Start() is called in the body, after all member initialisers, so Run finds mLoop and the
  // atomics ready.
  explicit CountingThread(bool loop) : mLoop(loop) { Start(); }
  // Joining here keeps the atomics and the Run override alive until the body has ended; in the
  // base destructor they would already be gone.
  ~CountingThread() override { Join(); }
  void Run(const std::atomic<bool>* stopFlag) override {
    mId = GetThreadId();
    mStarted = true;
    while (mLoop && !*stopFlag) usleep(100);
    mFinished = true;
  }
  const bool mLoop;
  std::atomic<int> mId{-1};
  std::atomic<bool> mStarted{false}, mFinished{false};
};

class SemaphoreThread : public TThread {
 public:
  SemaphoreThread() { Start(); }
  ~SemaphoreThread() override { Join(); }
  // The body sleeps on the semaphore, so stopping must wake it.
  void Stop() override {
    // The flag must be up before the signal, or the body could use up the wake, see no stop and
    // sleep again.
    TThread::Stop();
    mWake.Signal();
  }
  void Run(const std::atomic<bool>* stopFlag) override {
    for (;;) {
      mWake.Wait();
      // The wake sent by Stop returns here uncounted, so mWakes is still 5 after the join.
      if (*stopFlag) return;
      ++mWakes;
    }
  }
  TQmSemaphore mWake;
  std::atomic<int> mWakes{0};
};

}  // namespace

TEST(Thread, GetsEngineIdAndStopsOnJoin) {
  CountingThread t(true);
  while (!t.mStarted) usleep(100);
  EXPECT_GT(t.mId.load(), 0);
  EXPECT_FALSE(t.IsStopping());
  t.Join();
  EXPECT_TRUE(t.mFinished);
  EXPECT_FALSE(t.IsStopping());  // reset after the join
}

TEST(Thread, JoinAfterBodyReturnedReturnsAtOnce) {
  CountingThread t(false);
  while (!t.mFinished) usleep(100);
  const unsigned start = GetMilliseconds();
  t.Join();
  t.Join();
  EXPECT_LT(GetMilliseconds() - start, 100u);
}

TEST(Thread, SemaphoreWakesBodyOncePerSignal) {
  SemaphoreThread t;
  for (int i = 0; i < 5; ++i) t.mWake.Signal();
  // Gives up after 10000 sleeps of 100 microseconds, at least one second, so a lost signal fails
  // the check instead of hanging.
  for (int spins = 0; t.mWakes < 5 && spins < 10000; ++spins) usleep(100);
  EXPECT_EQ(t.mWakes.load(), 5);
  t.Join();
  EXPECT_EQ(t.mWakes.load(), 5);
}

TEST(TimeSource, ManualSourceDrivesEngineTimerOnlyWhileInstalled) {
  TManualTimeSource manual(1000);
  {
    TScopedTimeSource scope(&manual);
    EXPECT_EQ(GetEngineTimer(), 1000u);
    manual.Advance(250);
    EXPECT_EQ(GetEngineTimer(), 1250u);
  }
  const unsigned real = GetMilliseconds();
  EXPECT_LE(real, GetEngineTimer());
}

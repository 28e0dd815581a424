/*
 * Checks a recursive mutex that tracks its owner and hold count, first on one thread and then with
 * others competing for it. The tests observe it through return values, GetLockCount(), GetOwner()
 * and the lines it logs to stderr. In the timeout test two atomic flags fix the order in which the
 * holder and the main thread act.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "core/base/mutex.h"
#include "core/base/thread_id.h"
#include "core/base/time_source.h"

using namespace LS50;

namespace {

// As the engine's pre-initialisation does: the main thread takes id 0.
[[maybe_unused]] const bool gMainRegistered = (RegisterThreadId(), true);

class StderrCapture {
 public:
  StderrCapture() { testing::internal::CaptureStderr(); }
  std::string Take() { return testing::internal::GetCapturedStderr(); }
};

}  // namespace

// A mutex is named after its system data's own address: the refused unlock
// logs the name and that address, which agree.
TEST(Mutex, NamesComeFromTheDataAddressesAndDiffer) {
  StderrCapture capture;
  TMutex a, b;
  a.Unlock();
  b.Unlock();
  const std::string log = capture.Take();
  std::string names[2];
  size_t at = 0;
  for (std::string& name : names) {
    unsigned named = 0, data = 0;
    at = log.find("Attempt to unlock ", at);
    ASSERT_NE(at, std::string::npos) << log;
    ASSERT_EQ(2, std::sscanf(log.c_str() + at, "Attempt to unlock LarkSpinMutex.%8x by TMutexData 0x%8x", &named, &data))
        << log;
    EXPECT_EQ(named, data) << log;
    // The prefix "Attempt to unlock " is 18 characters; the name after it is 22, made of 14 for
    // "LarkSpinMutex." and 8 hex digits.
    name = log.substr(at + 18, 22);
    // Step past this match, or the next find() would return the same line again.
    ++at;
  }
  EXPECT_NE(names[0], names[1]);
  // The refused unlocks leave the hold count alone.
  EXPECT_EQ(a.GetLockCount(), 0);
}

TEST(Mutex, IsRecursiveAndCountsHolds) {
  TMutex m;
  ASSERT_TRUE(m.Lock());
  ASSERT_TRUE(m.Lock(0));
  EXPECT_EQ(m.GetLockCount(), 2);
  EXPECT_EQ(m.GetOwner(), GetThreadId());
  EXPECT_EQ(m.Unlock(), 0);
  EXPECT_EQ(m.Unlock(), 0);
  EXPECT_EQ(m.GetLockCount(), 0);
}

TEST(Mutex, TimesOutWithLogLineWhileAnotherThreadHoldsIt) {
  TMutex m;
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    RegisterThreadId();
    m.Lock();
    // Set only after Lock() returns, so the main thread cannot start its timed attempts before the
    // mutex is taken.
    held = true;
    while (!release) usleep(100);
    m.Unlock();
  });
  while (!held) usleep(100);
  EXPECT_NE(m.GetOwner(), 0);

  struct Case { int timeoutMs; unsigned minWaitMs; };
  // A timeout of 0 is still expected to take at least 1 ms while another thread holds the mutex.
  for (const Case& c : {Case{0, 1}, Case{30, 30}}) {
    StderrCapture capture;
    const unsigned start = GetMilliseconds();
    EXPECT_FALSE(m.Lock(c.timeoutMs));
    EXPECT_GE(GetMilliseconds() - start, c.minWaitMs);
    EXPECT_NE(capture.Take().find("Failed to lock TMutex LarkSpinMutex."), std::string::npos);
  }
  // Must come before join(): the holder loops until it sees this flag.
  release = true;
  holder.join();
  EXPECT_TRUE(m.Lock(1000));
  m.Unlock();
}

TEST(Mutex, ScopedLockExcludesOtherThreads) {
  TMutex m;
  int counter = 0;
  std::thread threads[4];
  for (auto& t : threads)
    t = std::thread([&] {
      for (int i = 0; i < 10000; ++i) {
        TMutexLock lock(m);
        ++counter;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 40000);
  EXPECT_EQ(m.GetLockCount(), 0);
}

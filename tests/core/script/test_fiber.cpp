/*
 * Exercises TFiber through its public calls: a body starts on the first Resume, gives control back
 * with Suspend, and carries on from there on the next Resume. The tests check that locals and
 * nested frames survive a switch, that Current follows fibers resumed from fibers, and that stacks
 * are freed, rounded up to pages and guarded against overflow.
 */
#include "core/script/fiber.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using LS50::TFiber;

namespace {

// Counts constructions and destructions of objects parked on fiber stacks.
struct TProbe {
  static int sAlive;
  TProbe() { ++sAlive; }
  ~TProbe() { --sAlive; }
};
int TProbe::sAlive = 0;

// Suspends at the bottom of depth + 1 live frames. Everything after the inner call runs only once
// the fiber is resumed, so seen fills from 1 upwards, and the sum is right only if each frame's
// pad kept its value.
int Recurse(TFiber& fiber, int depth, std::vector<int>& seen) {
  TProbe probe;
  char pad[256];
  pad[0] = static_cast<char>(depth);
  if (depth == 0) {
    fiber.Suspend();
    return pad[0];
  }
  int below = Recurse(fiber, depth - 1, seen);
  seen.push_back(depth);
  return below + pad[0];
}

} // namespace

TEST(FiberTest, SuspendsInsideNestedFramesAndResumesThemIntact) {
  std::vector<int> seen;
  int result = -1;
  // The body refers to the fiber being constructed, which works because it does not run before the
  // first Resume. Depth 20 makes 21 probes, and the sum of 1 to 20 is 210.
  TFiber fiber(64 * 1024, [&] { result = Recurse(fiber, 20, seen); });
  EXPECT_EQ(TFiber::kNotStarted, fiber.GetState());
  fiber.Resume();
  EXPECT_EQ(TFiber::kSuspended, fiber.GetState());
  EXPECT_EQ(21, TProbe::sAlive);
  EXPECT_TRUE(seen.empty());
  fiber.Resume();
  EXPECT_TRUE(fiber.IsFinished());
  EXPECT_EQ(0, TProbe::sAlive);
  EXPECT_EQ(20 * 21 / 2, result);
  ASSERT_EQ(20u, seen.size());
  EXPECT_EQ(1, seen.front());
  fiber.Resume();  // a finished fiber stays finished
  EXPECT_TRUE(fiber.IsFinished());
}

TEST(FiberTest, CurrentFollowsNestedResumes) {
  std::vector<std::string> log;
  TFiber* outerSeen = nullptr;
  TFiber* innerSeen = nullptr;
  TFiber inner(64 * 1024, [&] {
    innerSeen = TFiber::Current();
    log.push_back("inner");
    TFiber::Current()->Suspend();
    log.push_back("inner again");
  });
  TFiber outer(64 * 1024, [&] {
    outerSeen = TFiber::Current();
    inner.Resume();
    log.push_back(TFiber::Current() == &outer ? "back in outer" : "lost");
    // Both fibers are now suspended. Resuming outer continues here, and it then finishes inner.
    TFiber::Current()->Suspend();
    inner.Resume();
  });
  EXPECT_EQ(nullptr, TFiber::Current());
  outer.Resume();
  EXPECT_EQ(nullptr, TFiber::Current());
  EXPECT_EQ(&outer, outerSeen);
  EXPECT_EQ(&inner, innerSeen);
  outer.Resume();
  EXPECT_TRUE(outer.IsFinished());
  EXPECT_TRUE(inner.IsFinished());
  EXPECT_EQ((std::vector<std::string>{"inner", "back in outer", "inner again"}), log);
}

TEST(FiberTest, DroppingASuspendedFiberFreesItsStackWithoutUnwinding) {
  // Many short-lived fibers: a leak of stacks would exhaust the mappings.
  for (int i = 0; i < 2000; ++i) {
    auto* fiber = new TFiber(256 * 1024, [] { TFiber::Current()->Suspend(); });
    fiber->Resume();
    ASSERT_EQ(TFiber::kSuspended, fiber->GetState());
    delete fiber;
  }
}

TEST(FiberTest, StackSizeIsRoundedUpToWholePages) {
  TFiber fiber(1000, [] {});
  EXPECT_GE(fiber.GetStackSize(), 1000u);
  EXPECT_EQ(0u, fiber.GetStackSize() % 4096);
}

TEST(FiberDeathTest, OverflowHitsTheGuardPage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TFiber fiber(16 * 1024, [] {
          std::function<int(int)> deep = [&](int n) {
            // Each frame fills at least 512 bytes, so about 32 levels use up the 16 KiB stack.
            // Reading pad after the call keeps the frame needed until the call returns.
            char pad[512];
            std::memset(pad, n, sizeof pad);
            return n > 1000000 ? 0 : deep(n + 1) + pad[n % 512];
          };
          deep(0);
        });
        fiber.Resume();
      },
      "");
}

// Playing animation instances on a clock the test sets: elapsed time,
// clamped time, pauses, seeks, a clock set back, a new clock and stopping.
#include <gtest/gtest.h>

#include "model3d/animation.h"

namespace LS50 {
namespace {

class TwoSeconds : public TAnimation {
 public:
  TwoSeconds() : TAnimation("two") {}
  float GetLength() const override { return 2.0f; }
};

class Instances : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = TClock::Create();  // paused: it reads what the test sets
    clock->SetTime(5000);
    instance.reset(new TAnimationInstance(TAnimationPtr(new TwoSeconds), clock));
  }
  void At(int ms) { clock->SetTime(ms); }
  TClockPtr clock;
  boost::shared_ptr<TAnimationInstance> instance;
};

TEST_F(Instances, ElapsedAndClampedTimeFollowTheClock) {
  EXPECT_EQ(instance->GetElapsedTime(), 0);
  At(6500);
  EXPECT_FLOAT_EQ(instance->GetElapsedTime(), 1.5f);
  EXPECT_FLOAT_EQ(instance->GetTime(), 1.5f);
  At(7300);
  EXPECT_FLOAT_EQ(instance->GetTime(), 2.0f);
  EXPECT_FLOAT_EQ(instance->GetElapsedTime(), 2.3f);
}

// A length below zero (a broken file's) still gives a play time of 0, never
// a negative one.
TEST_F(Instances, ClampedTimeNeverFallsBelowZero) {
  struct NegativeLength : TAnimation {
    NegativeLength() : TAnimation("negative") {}
    float GetLength() const override { return -1.0f; }
  };
  instance.reset(new TAnimationInstance(TAnimationPtr(new NegativeLength), clock));
  At(6500);
  EXPECT_EQ(instance->GetTime(), 0.0f);
}

TEST_F(Instances, PauseFreezesTheElapsedTimeButNotTheClockTime) {
  At(6000);
  instance->Pause(true);
  At(6600);
  instance->Pause(true);  // already paused: the first mark stays
  At(9000);
  EXPECT_FLOAT_EQ(instance->GetElapsedTime(), 1.0f);
  EXPECT_FLOAT_EQ(instance->GetTime(), 2.0f) << "the clock runs on";
  EXPECT_TRUE(instance->IsPaused());
  instance->Pause(false);
  EXPECT_FLOAT_EQ(instance->GetElapsedTime(), 1.0f);
  At(9500);
  EXPECT_FLOAT_EQ(instance->GetElapsedTime(), 1.5f);
}

TEST_F(Instances, APauseAtClockZeroIsKept) {
  At(0);
  instance.reset(new TAnimationInstance(TAnimationPtr(new TwoSeconds), clock));
  instance->Pause(true);
  At(800);
  EXPECT_TRUE(instance->IsPaused());
  EXPECT_EQ(instance->GetElapsedTime(), 0);
  instance->Pause(false);
  At(1300);
  EXPECT_FLOAT_EQ(instance->GetElapsedTime(), 0.5f);
}

TEST_F(Instances, SeeksClockSetBackNewClockAndStop) {
  struct Seek {
    float seconds;
    float elapsed;
  };
  // Past 2^32 ms the seek saturates at 4294967295 ms.
  for (const Seek& s : {Seek{1.25f, 1.25f}, Seek{-3, 0}, Seek{9, 9}, Seek{1e12f, 4294967.295f}}) {
    instance->SetTime(s.seconds);
    EXPECT_FLOAT_EQ(instance->GetElapsedTime(), s.elapsed) << s.seconds;
  }
  // Seeking while paused keeps the pause at the new time.
  instance->Pause(true);
  instance->SetTime(0.5f);
  At(8000);
  EXPECT_FLOAT_EQ(instance->GetElapsedTime(), 0.5f);
  instance->Pause(false);

  // The clock set back before the start: time 0 until an update moves the
  // start to the clock.
  instance->SetTime(0);
  At(7000);
  EXPECT_EQ(instance->GetTime(), 0);
  EXPECT_EQ(instance->Update(), 7000u);
  At(7400);
  EXPECT_FLOAT_EQ(instance->GetTime(), 0.4f);

  // A new clock: start and pause marks are kept as they are.
  TClockPtr other = TClock::Create();
  other->SetTime(7900);
  instance->SetClock(other);
  EXPECT_FLOAT_EQ(instance->GetElapsedTime(), 0.9f);

  instance->Stop();
  EXPECT_FALSE(instance->GetAnimation());
  EXPECT_EQ(instance->GetTime(), 0) << "no animation: no time";
}

}  // namespace
}  // namespace LS50

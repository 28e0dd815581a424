// The gates clock: the hour hand item, the hands' angles from the pointer,
// the win window checked at the mouse up, the three-second spin, the hands
// kept between openings, and the skip.
#include <gtest/gtest.h>

#include <cmath>

#include "puzzle_bed.h"
#include "puzzles/gates_clock.h"

namespace {

const double kPi = 3.14159265358979;

// A pointer far out in the direction of the given degrees, so that the
// pixel grid does not blur the angle.
LS50::TPoint Towards(double degrees) {
  const double r = 100000, a = degrees * kPi / 180;
  return LS50::TPoint(int(std::lround(589 + r * std::cos(a))), int(std::lround(361 + r * std::sin(a))));
}

void Drag(TGatesClock* clock, bool hour, double degrees, bool release = true) {
  clock->GrabHand(hour);
  clock->OnMouseMove(Towards(degrees));
  if (release) clock->OnMouseUp(Towards(degrees));
}

struct TClockBed : TPuzzleKitBed {
  TGatesClock* OpenClock() { return Open<TGatesClock>("gatesclock_puzzle"); }
};

TEST(GatesClock, TheHourHandItemPutsTheHandsInOtherItemsAndEmptyClicksOnlyTalk) {
  TClockBed bed;
  TGatesClock* clock = bed.OpenClock();
  ASSERT_TRUE(clock);
  EXPECT_FALSE(clock->IsActive());
  EXPECT_FALSE(bed.SkipEnabled());
  EXPECT_EQ(bed.HelpName(), "");  // no help page while the hour hand is missing
  TMessageRecorder recorder(bed.manager);
  clock->OnMouseDown(LS50::TPoint(600, 300));
  std::vector<TPosted> hint = TakePosted(recorder, "Overlay_Message");
  ASSERT_EQ(hint.size(), 1u);
  EXPECT_EQ(hint[0].params->GetStr("text"), "ch1.bg38.puzzle_arrow");
  clock->GrabHand(true);  // no hands to grab yet
  clock->OnMouseMove(Towards(210));
  clock->OnMouseUp(Towards(210));
  EXPECT_EQ(clock->GetHourDegrees(), 0);

  bed.Hold("item.key");
  clock->OnMouseDown(LS50::TPoint(600, 300));
  EXPECT_EQ(TakePosted(recorder, "Overlay_Message")[0].params->GetStr("text"), "universal.wrong");
  EXPECT_TRUE(bed.Holding());
  EXPECT_FALSE(clock->IsActive());
  bed.Hold("item.hour_arrow");
  clock->OnMouseDown(LS50::TPoint(600, 300));
  EXPECT_TRUE(TakePosted(recorder, "Overlay_Message").empty());
  EXPECT_FALSE(bed.Holding());
  EXPECT_TRUE(clock->IsActive());
  EXPECT_TRUE(bed.SkipEnabled());
  EXPECT_EQ(bed.HelpName(), "gatesclock");
  EXPECT_EQ(bed.State("gatesclock.active"), "true");
}

TEST(GatesClock, HandAnglesRunClockwiseFromThreeOClock) {
  const struct {
    LS50::TPoint p;
    double degrees;
  } cases[] = {{{689, 361}, 0}, {{589, 461}, 90}, {{589, 261}, -90}, {{489, 361}, 180},
               {{489, 261}, 225}, {{689, 261}, -45}, {{589, 361}, 90}, {{589, 360}, -90}};
  for (const auto& c : cases)
    EXPECT_NEAR(TGatesClock::AngleTo(c.p) * 180 / kPi, c.degrees, 1e-4) << c.p.x << "," << c.p.y;
}

TEST(GatesClock, TheWinWindowIsCheckedOnTruncatedDegreesAtTheMouseUp) {
  const struct {
    double hour, minute;
    bool wins;
  } cases[] = {
      {210.5, -30.5, true}, {212.9, -28.9, true}, {208.2, -31.8, true}, {207.5, -30, false},
      {213.1, -30, false},  {210, -33.2, false},  {210, -27.5, false},
      {210.5, 329.5, true},  // the same direction as -30.5: angles lie in [-90, 270)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << " " << c.minute);
    TClockBed bed;
    bed.SetState("gatesclock.active", "true");
    TGatesClock* clock = bed.OpenClock();
    ASSERT_TRUE(clock);
    Drag(clock, true, c.hour);
    Drag(clock, false, c.minute, false);
    EXPECT_FALSE(clock->IsWon());  // not before the mouse up
    clock->OnMouseUp(Towards(c.minute));
    EXPECT_EQ(clock->IsWon(), c.wins);
    EXPECT_EQ(clock->IsActive(), !c.wins);
  }
}

TEST(GatesClock, TheGearsFollowTheHandsThenSpinThreeSecondsBeforeTheWin) {
  TClockBed bed;
  bed.SetState("gatesclock.active", "true");
  TGatesClock* clock = bed.OpenClock();
  ASSERT_TRUE(clock);
  Drag(clock, true, 210.5);
  EXPECT_NEAR(clock->GetGearRotation(0), (210.5 + 90 - 360) * kPi / 180, 1e-4);
  EXPECT_NEAR(clock->GetGearRotation(1), (-90 - 210.5 + 360) * kPi / 180, 1e-4);
  clock->OnMouseMove(LS50::TPoint(589, 361));  // the pivot itself changes nothing
  Drag(clock, false, -30.5);
  EXPECT_NEAR(clock->GetGearRotation(2), -30.5 * kPi / 180, 1e-4);
  EXPECT_NEAR(clock->GetGearRotation(3), 30.5 * kPi / 180, 1e-4);
  ASSERT_TRUE(clock->IsWon());
  const float before = clock->GetGearRotation(0);
  bed.Run(1000);
  EXPECT_NEAR(clock->GetGearRotation(0) - before, 1.0, 0.05);  // one radian a second
  EXPECT_EQ(bed.State("gatesclock.state"), "-");
  EXPECT_TRUE(bed.RunUntilClosed(4000));
  EXPECT_EQ(bed.State("gatesclock.state"), "win");  // degrees truncated toward zero:
  EXPECT_EQ(bed.State("gatesclock.hour.state"), "210");
  EXPECT_EQ(bed.State("gatesclock.min.state"), "-30");
}

TEST(GatesClock, HandsAreKeptBetweenOpeningsAndSkipWinsWithoutMovingThem) {
  TClockBed bed;
  bed.SetState("gatesclock.active", "true");
  TGatesClock* clock = bed.OpenClock();
  ASSERT_TRUE(clock);
  Drag(clock, true, 100.5);
  Drag(clock, false, 45.5);
  bed.CloseIt();
  EXPECT_EQ(bed.State("gatesclock.hour.state"), "100");
  EXPECT_EQ(bed.State("gatesclock.min.state"), "45");
  clock = bed.OpenClock();
  ASSERT_TRUE(clock);
  EXPECT_TRUE(clock->IsActive());
  EXPECT_EQ(clock->GetHourDegrees(), 100);
  for (int g = 0; g < 4; ++g) EXPECT_FLOAT_EQ(clock->GetGearRotation(g), 0);  // until the first drag
  bed.CloseIt();  // no mouse up: the restored values go back unchanged
  EXPECT_EQ(bed.State("gatesclock.min.state"), "45");
  clock = bed.OpenClock();
  ASSERT_TRUE(clock);
  bed.SkipIt();
  EXPECT_EQ(bed.State("gatesclock.state"), "win");
  EXPECT_TRUE(bed.RunUntilClosed(2000));
  bed.Run(26);  // the skip record is a message
  EXPECT_EQ(bed.State("gatesclock.hour.state"), "100");
  EXPECT_EQ(bed.State("puzzle.gatesclock_puzzle.solved"), "true");
}

}  // namespace

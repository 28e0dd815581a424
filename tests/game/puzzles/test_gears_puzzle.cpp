// The gear board: drops onto free axles or back to the shelf, speeds spread
// from the motor (0.75 and 0.5 of it, alternating), an odd ring jams, teeth
// engage before a gear turns, the corner gears' win, the board kept between
// openings (broken saved axles start from the shelves), and the skip.
#include <gtest/gtest.h>

#include <cmath>

#include "puzzle_bed.h"
#include "puzzles/gears_puzzle.h"

namespace {

LS50::TPoint At(const LS50::TVec2& v) { return LS50::TPoint(int(v.x), int(v.y)); }

struct TGearsBed : TPuzzleKitBed {
  TGearsPuzzle* OpenGears() { return Open<TGearsPuzzle>("gears_puzzle"); }
  // Drags loose gear k from where it is to the point and lets it fly.
  void Drag(TGearsPuzzle* puzzle, int gear, const LS50::TVec2& from, const LS50::TVec2& to) {
    puzzle->PickUp(gear, At(from));
    puzzle->OnMouseMove(At(to));
    puzzle->OnMouseUp(At(to));
    for (int t = 0; puzzle->IsDropping() && t < 2000; t += 13) Run(13);
  }
  void Place(TGearsPuzzle* puzzle, int gear, int node) {
    const int from = puzzle->GetGearNode(gear);
    Drag(puzzle, gear, from < 0 ? TGearsPuzzle::ShelfPos(gear) : TGearsPuzzle::NodePos(from), TGearsPuzzle::NodePos(node));
  }
};

TEST(GearsPuzzle, GearsDropOnFreeAxlesOnlyAndDriveAgainstTheirDriver) {
  TGearsBed bed;
  TGearsPuzzle* puzzle = bed.OpenGears();
  ASSERT_TRUE(puzzle);
  EXPECT_TRUE(bed.SkipEnabled());
  EXPECT_EQ(bed.HelpName(), "gears_puzzle");
  EXPECT_EQ(bed.State("puzzle.gears.state"), "open");
  EXPECT_FLOAT_EQ(puzzle->GetSpeed(TGearsPuzzle::kMotor), -1.0f);
  const float motorAngle = puzzle->GetAngle(TGearsPuzzle::kMotor);
  bed.Run(500);
  const float turned = std::fmod(motorAngle - puzzle->GetAngle(TGearsPuzzle::kMotor) + 6.2831855f, 6.2831855f);
  EXPECT_NEAR(turned, 0.5f, 0.02f);

  // Far from every axle, onto the motor's axle, or too close to a gear: back to the shelf.
  bed.Drag(puzzle, 4, TGearsPuzzle::ShelfPos(4), LS50::TVec2(700, 700));
  EXPECT_EQ(puzzle->GetGearNode(4), -1);
  bed.Place(puzzle, 4, TGearsPuzzle::kMotor);
  EXPECT_EQ(puzzle->GetGearNode(4), -1);
  bed.Place(puzzle, 0, 16);  // large
  EXPECT_EQ(puzzle->GetGearNode(0), 16);
  bed.Place(puzzle, 1, 4);  // large next to large on 16: too close
  EXPECT_EQ(puzzle->GetGearNode(1), -1);
  // A small gear beside the motor meshes, waits for its teeth, then turns at 0.75 the other way.
  bed.Place(puzzle, 4, 0);
  EXPECT_EQ(puzzle->GetGearNode(4), 0);
  EXPECT_FLOAT_EQ(puzzle->GetSpeed(0), 0.75f);
  bed.Run(2000);
  EXPECT_TRUE(puzzle->IsEngaged(0));
  // A small one on 6 is driven through 0: 0.75 of the motor again, the motor's way.
  bed.Place(puzzle, 5, 6);
  EXPECT_FLOAT_EQ(puzzle->GetSpeed(6), -0.75f);
  // Picked up and let go without a move: back on its own axle. Lifting 0 stops 6.
  puzzle->PickUp(4, At(TGearsPuzzle::NodePos(0)));
  EXPECT_FLOAT_EQ(puzzle->GetSpeed(6), 0.0f);
  EXPECT_FALSE(puzzle->IsEngaged(0));
  puzzle->OnMouseUp(At(TGearsPuzzle::NodePos(0)));
  bed.Run(100);
  EXPECT_EQ(puzzle->GetGearNode(4), 0);
  EXPECT_FLOAT_EQ(puzzle->GetSpeed(6), -0.75f);
}

TEST(GearsPuzzle, AnOddRingJamsTheTrainUntilAGearIsLifted) {
  TGearsBed bed;
  TGearsPuzzle* puzzle = bed.OpenGears();
  ASSERT_TRUE(puzzle);
  // Motor, 0, 6, 4, 18, 2 (large), 1: seven gears in a ring.
  const int ring[][2] = {{4, 0}, {5, 6}, {6, 4}, {7, 18}, {0, 2}, {8, 1}};
  for (const auto& r : ring) {
    EXPECT_FALSE(puzzle->IsJammed());
    bed.Place(puzzle, r[0], r[1]);
    EXPECT_EQ(puzzle->GetGearNode(r[0]), r[1]);
  }
  EXPECT_TRUE(puzzle->IsJammed());
  const float angle = puzzle->GetAngle(TGearsPuzzle::kMotor);
  bed.Run(500);
  EXPECT_FLOAT_EQ(puzzle->GetAngle(TGearsPuzzle::kMotor), angle);  // not even the motor turns
  bed.Drag(puzzle, 8, TGearsPuzzle::NodePos(1), TGearsPuzzle::ShelfPos(8));
  EXPECT_FALSE(puzzle->IsJammed());
}

TEST(GearsPuzzle, TheSolutionPlayedGearByGearTurnsTheCornersAndCloses) {
  TGearsBed bed;
  TGearsPuzzle* puzzle = bed.OpenGears();
  ASSERT_TRUE(puzzle);
  for (int k = 0; k < TGearsPuzzle::kLoose; ++k) bed.Place(puzzle, k, TGearsPuzzle::kSolution[k]);
  for (int k = 0; k < TGearsPuzzle::kLoose; ++k) EXPECT_EQ(puzzle->GetGearNode(k), TGearsPuzzle::kSolution[k]);
  for (int t = 0; !puzzle->IsSolved() && t < 20000; t += 13) bed.Run(13);
  ASSERT_TRUE(puzzle->IsSolved());
  EXPECT_LT(puzzle->GetSpeed(22), 0);
  EXPECT_GT(puzzle->GetSpeed(19), 0);
  EXPECT_EQ(bed.State("puzzle.gears.solved"), "-");
  EXPECT_TRUE(bed.RunUntilClosed(2600));
  EXPECT_EQ(bed.State("puzzle.gears.solved"), "true");
  EXPECT_EQ(bed.State("puzzle.gears.state"), "close");
}

TEST(GearsPuzzle, TheBoardIsKeptBetweenOpeningsAndBrokenAxlesStartFromTheShelves) {
  TGearsBed bed;
  TGearsPuzzle* puzzle = bed.OpenGears();
  ASSERT_TRUE(puzzle);
  bed.Place(puzzle, 4, 0);
  bed.Place(puzzle, 2, 12);
  bed.Run(1500);
  const bool engaged = puzzle->IsEngaged(0);
  bed.CloseIt();
  const float angle = bed.State("gears.node_0.angle").ToFloat();
  EXPECT_EQ(bed.State("gears.gear_4.pos"), "0");
  EXPECT_EQ(bed.State("gears.gear_0.pos"), "-1");
  puzzle = bed.OpenGears();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(puzzle->GetGearNode(4), 0);
  EXPECT_EQ(puzzle->GetGearNode(2), 12);
  EXPECT_EQ(puzzle->IsEngaged(0), engaged);
  EXPECT_NEAR(puzzle->GetAngle(0), angle, 0.2f);  // it turns on in the ticks after the zoom-in
  bed.CloseIt();
  for (const char* broken : {"17", "23", "12"}) {  // the motor's axle, no axle, an axle held twice
    SCOPED_TRACE(broken);
    bed.SetState("gears.gear_5.pos", broken);
    puzzle = bed.OpenGears();
    ASSERT_TRUE(puzzle);
    for (int k = 0; k < TGearsPuzzle::kLoose; ++k) EXPECT_EQ(puzzle->GetGearNode(k), -1);
    bed.CloseIt();
    bed.SetState("gears.gear_4.pos", "0");
    bed.SetState("gears.gear_2.pos", "12");
  }
}

TEST(GearsPuzzle, SkipPutsEveryGearOnItsAxleAndTheWinFollows) {
  TGearsBed bed;
  TGearsPuzzle* puzzle = bed.OpenGears();
  ASSERT_TRUE(puzzle);
  bed.Place(puzzle, 4, 1);  // not its axle
  bed.SkipIt();
  for (int k = 0; k < TGearsPuzzle::kLoose; ++k) EXPECT_EQ(puzzle->GetGearNode(k), TGearsPuzzle::kSolution[k]);
  EXPECT_TRUE(bed.RunUntilClosed(20000));
  bed.Run(26);
  EXPECT_EQ(bed.State("puzzle.gears.solved"), "true");
  EXPECT_EQ(bed.State("puzzle.gears_puzzle.solved"), "true");
}

}  // namespace

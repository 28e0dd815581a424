// The rotating circles: the maze's moves, walls and checkpoints, the disc
// turning and snapping, the centre pixel, a drag through the whole maze to
// the escape (moves planned from the channel table), the disc put in from
// the hand, the slider, blockers and discs kept between openings, broken
// saves refused, the skip.
#include <gtest/gtest.h>

#include <cmath>

#include "named_puzzle_bed.h"
#include "puzzles/circles_puzzle.h"
#include "gui/puzzle_buttons.h"
#include "puzzles/puzzle_frame.h"

namespace {

const float kPi = 3.14159265f;
const float kSlot = kPi / 4;

LS50::TVec2 Dir(float degrees) {
  const float a = degrees * kPi / 180;
  return LS50::TVec2(std::sin(a), -std::cos(a));
}

TEST(CirclesMaze, ChannelMovesWallsAndExits) {
  struct {
    const char* what;
    int state;
    float radius, angle;
    int middle, outer;
    bool leftOpen, rightOpen;
    float dirDeg, length;
    int wantState;
    float wantRadius;
  } cases[] = {
      {"centre upwards", 1, 0, 0, 7, 4, false, false, 0, 10, 6, 10},
      {"centre down-left", 1, 0, 0, 7, 4, false, false, 225, 10, 7, 10},
      {"centre sideways stays", 1, 0, 0, 7, 4, false, false, 90, 10, 1, 0},
      {"inner channel 0 meets a wall", 6, 115, 0, 7, 4, false, false, 0, 10, 6, 118},
      {"inner channel 5 opens into 15", 7, 140, 5 * kSlot, 7, 4, false, false, 225, 10, 15, 150},
      {"back to the centre", 6, 5, 0, 7, 4, false, false, 180, 10, 1, 0},
      {"channel 15 reaches its turning point", 15, 175, 5 * kSlot, 7, 4, false, false, 225, 10, 20, 180},
      {"exit held at 330 with a blocker shut", 13, 325, 0, 1, 0, true, false, 0, 10, 13, 330},
      {"exit passes 370 with both open", 13, 365, 0, 1, 0, true, true, 0, 10, 23, 375},
      {"channel 9 against the outer disc's wall stays in it", 9, 228, 0, 2, 4, false, false, 180 + 90, 10, 9, 231},
      // The short channels have no wall at their rims: past one the slider
      // enters what the table names, here nothing (a disc turned while the
      // slider stood in the channel, which play cannot do).
      {"channel 16 out through a closed rim", 16, 255, 7 * kSlot, 2, 4, false, false, 315 + 90, 10, 0, 265},
      {"channel 10 into the outer disc", 10, 255, 5 * kSlot, 2, 4, true, false, 225, 10, 17, 265},
  };
  for (const auto& c : cases) {
    TCirclesMaze maze;
    maze.state = c.state;
    maze.sliderRadius = c.radius;
    maze.sliderAngle = c.angle;
    maze.PlaceDisc(1, c.middle);
    maze.PlaceDisc(2, c.outer);
    maze.leftOpen = c.leftOpen;
    maze.rightOpen = c.rightOpen;
    maze.Step(Dir(c.dirDeg) * c.length, 0);
    EXPECT_EQ(maze.state, c.wantState) << c.what;
    EXPECT_NEAR(maze.sliderRadius, c.wantRadius, 0.01f) << c.what;
  }
  // State 23 wins on the next step, not on the one that reached it.
  TCirclesMaze maze;
  maze.state = TCirclesMaze::kEscaped;
  EXPECT_EQ(maze.Step(Dir(0) * 5, 0), TCirclesMaze::kWin);
}

TEST(CirclesMaze, CheckpointsOpenTheBlockersOnceAndHoldTheSlider) {
  TCirclesMaze maze;
  maze.PlaceDisc(1, 2);
  maze.state = 10;
  maze.sliderAngle = 5 * kSlot;
  maze.sliderRadius = 200;
  EXPECT_EQ(maze.Step(Dir(225) * 10, 0), TCirclesMaze::kLeftOpened);
  EXPECT_EQ(maze.state, 10);
  EXPECT_FLOAT_EQ(maze.sliderRadius, 203.5f);
  EXPECT_TRUE(maze.leftOpen);
  // Crossing again (inwards) opens nothing more.
  maze.sliderRadius = 206;
  EXPECT_EQ(maze.Step(Dir(45) * 10, 0), TCirclesMaze::kMoved);
  // Even a step far past the checkpoint stops on it, in its channel.
  TCirclesMaze far;
  far.PlaceDisc(1, 2);
  far.state = 10, far.sliderAngle = 5 * kSlot, far.sliderRadius = 190;
  EXPECT_EQ(far.Step(Dir(225) * 100, 0), TCirclesMaze::kLeftOpened);
  EXPECT_EQ(far.state, 10);

  // The outer arc with the outer disc on slot 0: screen angle 4.32 opens the right one.
  TCirclesMaze arc;
  arc.PlaceDisc(2, 0);
  arc.state = 19, arc.sliderRadius = 320, arc.sliderAngle = 4.4f;
  EXPECT_EQ(arc.Step(Dir(180) * 5, -0.1f), TCirclesMaze::kRightOpened);
  EXPECT_FLOAT_EQ(arc.sliderAngle, 4.32f);
  // The arc ends hand the slider to their end points.
  arc.Step(Dir(0) * 5, 1.5f);
  EXPECT_EQ(arc.state, 5);
  EXPECT_NEAR(arc.sliderAngle, 5.4977875f, 1e-4f);
}

TEST(CirclesMaze, DiscsTurnWithTheSliderAndSnapNearASlot) {
  TCirclesMaze maze;
  maze.state = 20;
  maze.sliderRadius = 180;
  maze.sliderAngle = 5 * kSlot;
  maze.TurnDisc(1, kSlot + 0.05f);  // 7 -> just past slot 0
  EXPECT_EQ(maze.discPos[1], 0);
  EXPECT_TRUE(maze.snapped);
  maze.SnapDisc();
  EXPECT_FLOAT_EQ(maze.discAngle[1], 0);
  EXPECT_NEAR(maze.sliderAngle, 6 * kSlot, 1e-5f);  // local slot 6 on slot 0
  maze.TurnDisc(1, 0.3f);
  EXPECT_EQ(maze.discPos[1], -1);
  EXPECT_FALSE(maze.snapped);
  // Stored between slots, the disc goes onto its nearest slot with the slider.
  maze.SettleDiscs();
  EXPECT_EQ(maze.discPos[1], 0);
  EXPECT_NEAR(maze.sliderAngle, 6 * kSlot, 1e-5f);
  // Between slots the turning point leads nowhere: the drag turns instead.
  maze.TurnDisc(1, 0.3f);
  maze.Step(Dir(45) * 10, 0.02f);
  EXPECT_EQ(maze.state, 20);
  // The centre pixel has an angle (0), never NaN.
  EXPECT_EQ(TCirclesMaze::AngleOf(TCirclesMaze::kCentrePoint), 0);
}

// A second pointer event in the same millisecond moves the slider by
// nothing: that has no direction, so no channel takes it, but the
// pointer's turn around the centre still turns the disc under it.
TEST(CirclesMaze, AMoveOfNoLengthOnlyTurns) {
  TCirclesMaze centre;
  centre.Step(LS50::TVec2(0, 0), 0.2f);
  EXPECT_EQ(centre.state, TCirclesMaze::kCentre);
  EXPECT_EQ(centre.sliderRadius, 0);
  TCirclesMaze turning;
  turning.state = 20, turning.sliderRadius = 180, turning.sliderAngle = 5 * kSlot;
  turning.Step(LS50::TVec2(0, 0), 0.05f);
  EXPECT_EQ(turning.state, 20);
  EXPECT_NEAR(turning.discAngle[1], 7 * kSlot + 0.05f, 1e-5f);
  EXPECT_NEAR(turning.sliderAngle, 5 * kSlot + 0.05f, 1e-5f);
}

// Drags the creature by pointer moves 20 ms apart, as a player's mouse would.
struct TCirclesBed : TNamedPuzzleBed<TCircles_Puzzle> {
  TCirclesBed() : TNamedPuzzleBed("circles_puzzle") {}
  TCircles_Puzzle* p = nullptr;
  LS50::TPoint At(LS50::TVec2 v) { return LS50::TPoint(int(std::lround(v.x)), int(std::lround(v.y))); }
  void Press() {
    Run(13);
    pointer = p->Maze().SliderAt();
    p->OnMouseDown(At(pointer));
  }
  void Release() { p->OnMouseUp(At(pointer)); }
  void MoveTo(LS50::TVec2 to) {
    Run(20);
    pointer = to;
    p->OnMouseMove(At(pointer));
  }
  // Along the slider's radial line (outwards or in) until the state is reached.
  bool Pull(float dirDeg, int wantState, int limit = 80) {
    for (int k = 0; k < limit && p->Maze().state != wantState && p->IsDragging(); ++k)
      MoveTo(p->Maze().SliderAt() + Dir(dirDeg) * 12);
    return p->Maze().state == wantState;
  }
  float SliderDeg() { return p->Maze().sliderAngle * 180 / kPi; }
  // Round the centre by small steps (sign gives the sense) until done().
  template <class F>
  bool Turn(float step, F done, int limit = 200) {
    // The pointer leads; the slider may stand still for a step (entering an arc).
    float a = TCirclesMaze::AngleOf(pointer);
    for (int k = 0; k < limit && !done() && p->IsDragging(); ++k) {
      a += step;
      MoveTo(TCirclesMaze::kCentrePoint + Dir(a * 180 / kPi) * p->Maze().sliderRadius);
    }
    return done();
  }
  bool TurnDiscTo(int disc, int pos, float step) {
    const bool ok = Turn(step, [&] { return p->Maze().discPos[disc] == pos; });
    Release();
    Press();
    return ok;
  }
  void WaitBlocker() {
    Run(1100);
    Press();
  }
  bool RunUntilClosed() {
    for (int t = 0; IsOpen() && t < 8000; t += 13) Run(13);
    return !IsOpen();
  }
  LS50::TVec2 pointer;
};

TEST(CirclesPuzzle, TheDiscFromTheHandThenADragThroughTheMazeEscapes) {
  TCirclesBed bed;
  bed.p = bed.Open();
  ASSERT_TRUE(bed.p);
  TCircles_Puzzle* p = bed.p;
  EXPECT_FALSE(p->IsActive());
  EXPECT_FALSE(bed.Launcher()->GetOpenHost()->GetFrame()->GetSkipButton()->IsEnabled());
  EXPECT_EQ(bed.Launcher()->GetOpenHost()->GetFrame()->GetHelpName(), "");  // no help without the middle disc
  bed.Hold("item.knife");
  EXPECT_TRUE(p->OnMouseDown(LS50::TPoint(600, 383)));
  EXPECT_FALSE(p->IsActive());
  bed.Hold("item.bo11_key");
  EXPECT_TRUE(p->OnMouseDown(LS50::TPoint(100, 100)));
  EXPECT_TRUE(p->IsActive());
  EXPECT_EQ(bed.State("circles_puzzle.active"), "true");
  EXPECT_EQ(bed.Launcher()->GetOpenHost()->GetFrame()->GetHelpName(), "circles");
  // A press 28 pixels or more from the creature starts no drag.
  p->OnMouseDown(LS50::TPoint(600 + 28, 383));
  EXPECT_FALSE(p->IsDragging());

  // Out by channel 7 to the middle disc's turning point at local slot 6.
  bed.Press();
  ASSERT_TRUE(bed.Pull(225, 20));
  // Middle disc from slot 7 to slot 2, back in by channel 6 to the centre.
  ASSERT_TRUE(bed.TurnDiscTo(1, 2, 0.04f));
  ASSERT_TRUE(bed.Pull(180, 6));  // slot 0 now faces the inner channel
  ASSERT_TRUE(bed.Pull(180, 1));
  // Out again by channel 7: local slot 3 faces it, its checkpoint opens the left blocker.
  ASSERT_TRUE(bed.Pull(225, 10));
  bed.Pull(225, -1);
  EXPECT_TRUE(p->Maze().leftOpen);
  EXPECT_TRUE(p->IsBlockerAnimating());
  EXPECT_FALSE(p->IsDragging());
  bed.WaitBlocker();
  EXPECT_FALSE(p->IsBlockerAnimating());
  EXPECT_NEAR(p->BlockerPosition(0).x, 501, 0.01f);
  // On into the outer disc's turning point; the outer disc from 4 to 0.
  ASSERT_TRUE(bed.Pull(225, 22));
  ASSERT_TRUE(bed.TurnDiscTo(2, 0, 0.04f));
  // In by the outer disc's channel 17 to the middle disc's turning point at local 7.
  ASSERT_TRUE(bed.Pull(225, 21));
  ASSERT_TRUE(bed.TurnDiscTo(1, 0, -0.04f));
  // Out by channel 12 to the arc's clockwise end, then round the arc: the right checkpoint.
  ASSERT_TRUE(bed.Pull(315, 5));
  ASSERT_TRUE(bed.Turn(-0.04f, [&] { return p->Maze().rightOpen; }));
  EXPECT_NEAR(p->Maze().sliderAngle, 4.32f, 1e-4f);
  bed.WaitBlocker();
  EXPECT_NEAR(p->BlockerPosition(1).x, 625, 0.01f);
  // Back round to the arc's end, in to the turning point at local 7,
  // middle disc on slot 1: its channel 16 faces the exit.
  ASSERT_TRUE(bed.Turn(0.04f, [&] { return p->Maze().state == 5; }));
  ASSERT_TRUE(bed.Pull(135, 21));
  ASSERT_TRUE(bed.TurnDiscTo(1, 1, 0.04f));
  ASSERT_TRUE(bed.Pull(0, 13));
  ASSERT_TRUE(bed.Pull(0, TCirclesMaze::kEscaped));
  EXPECT_NE(bed.State("circle_puzzle.state"), "win");  // the win comes with the next step
  bed.MoveTo(p->Maze().SliderAt() + Dir(0) * 12);
  EXPECT_EQ(bed.State("circle_puzzle.state"), "win");
  EXPECT_TRUE(bed.RunUntilClosed());
}

TEST(CirclesPuzzle, SliderDiscsAndBlockersAreKeptAndBrokenSavesStartAfresh) {
  TCirclesBed bed;
  bed.SetState("circles_puzzle.active", "true");
  bed.p = bed.Open();
  ASSERT_TRUE(bed.p);
  bed.Press();
  ASSERT_TRUE(bed.Pull(225, 20));
  ASSERT_TRUE(bed.Turn(0.04f, [&] { return bed.p->Maze().discAngle[1] > 0.3f && bed.p->Maze().discAngle[1] < 0.5f; }));
  bed.Release();
  EXPECT_EQ(bed.p->Maze().discPos[1], -1);  // left between slots
  bed.CloseIt();
  EXPECT_EQ(bed.State("circles_puzzle.slider_state"), "20");
  EXPECT_EQ(bed.State("circles_puzzle.cicrle_1_pos"), "0");  // stored on its nearest slot
  EXPECT_EQ(bed.State("circles_puzzle.cicrle_2_pos"), "4");
  bed.p = bed.Open();
  ASSERT_TRUE(bed.p);
  EXPECT_EQ(bed.p->Maze().state, 20);
  EXPECT_EQ(bed.p->Maze().discPos[1], 0);
  EXPECT_NEAR(bed.p->Maze().sliderAngle, 6 * kSlot, 1e-4f);  // still on the turning point
  bed.CloseIt();

  struct {
    const char* key;
    const char* value;
  } broken[] = {{"circles_puzzle.slider_state", "99"}, {"circles_puzzle.cicrle_1_pos", "12"},
                {"circles_puzzle.slider_radius", "nan"}, {"circles_puzzle.slider_state", "-3"}};
  for (const auto& b : broken) {
    bed.SetState("circles_puzzle.slider_state", "20");
    bed.SetState("circles_puzzle.cicrle_1_pos", "0");
    bed.SetState("circles_puzzle.slider_radius", "180");
    bed.SetState(b.key, b.value);
    bed.p = bed.Open();
    ASSERT_TRUE(bed.p);
    EXPECT_EQ(bed.p->Maze().state, TCirclesMaze::kCentre) << b.key << "=" << b.value;
    EXPECT_EQ(bed.p->Maze().discPos[1], 7) << b.key;
    EXPECT_EQ(bed.p->Maze().sliderRadius, 0) << b.key;
    bed.CloseIt();
  }
  // Blockers come back open.
  bed.SetState("circles_puzzle.blocker_l", "open");
  bed.p = bed.Open();
  EXPECT_TRUE(bed.p->Maze().leftOpen);
  EXPECT_NEAR(bed.p->BlockerPosition(0).x, 501, 0.01f);
  EXPECT_NEAR(bed.p->BlockerPosition(1).x, 600, 0.01f);
  bed.CloseIt();
}

TEST(CirclesPuzzle, WithoutTheDiscClicksAskForItAndSkipWins) {
  TCirclesBed bed;
  bed.p = bed.Open();
  ASSERT_TRUE(bed.p);
  EXPECT_FALSE(bed.p->OnMouseDown(LS50::TPoint(600, 383)));
  EXPECT_FALSE(bed.p->IsDragging());
  bed.Run(13);
  // The ring of the missing disc asks for an item.
  EXPECT_TRUE(bed.p->OnMouseMove(LS50::TPoint(600 + 200, 383)));
  EXPECT_FALSE(bed.p->OnMouseMove(LS50::TPoint(600 + 300, 383)));
  bed.Launcher()->GetOpenHost()->SetSkipped(true);
  bed.p->Skip();
  EXPECT_EQ(bed.State("circle_puzzle.state"), "win");
  EXPECT_TRUE(bed.RunUntilClosed());
}

}  // namespace

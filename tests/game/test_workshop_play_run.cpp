// The real program plays the workshop's gear board and new piano by their
// rules and skips the mosaic. The gears go from their shelves onto the axles of the
// solution one drag at a time; the board is closed after the first five
// and opened again with them still on their axles; once the last one is on,
// the corner gears turn and the board leaves the wall. The mosaic is opened,
// left open for more than the skip button's charge (210 s for a player who
// has not chosen the casual mode; one long frame of the virtual clock), and
// its skip button solves it: it leaves the wall too. The new piano's hand shows its melody three, five and seven notes
// long; each stage is played back on the keys after it (closed and opened
// again after the first, which keeps the stage), and the disc that slides
// out is taken. Frames are saved along the way and their pixels
// checked.
#include <cstdlib>

#include "hall_road.h"
#include "place_roads.h"
#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

std::string At(unsigned ms, const std::string& event) { return std::to_string(ms) + ":" + event + ";"; }
std::string Point(float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
std::string Click(unsigned ms, int x, int y) {
  return At(ms, "move:" + Point(x, y)) + At(ms + 10, "down:" + Point(x, y)) + At(ms + 30, "up:" + Point(x, y));
}
// Pressed at one point, carried in four steps to the other, let go there.
std::string Drag(unsigned ms, float x0, float y0, float x1, float y1) {
  std::string s = At(ms, "move:" + Point(x0, y0)) + At(ms + 10, "down:" + Point(x0, y0));
  for (int k = 1; k <= 4; ++k)
    s += At(ms + 10 + 40 * k, "move:" + Point(x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4));
  return s + At(ms + 230, "up:" + Point(x1, y1));
}
std::string Snap(unsigned ms, const std::string& file) { return At(ms, "snap:" + file); }

// The board's axles, the loose gears' shelf places and the solution (loose
// gear k onto axle kSolution[k]), as the board is drawn.
const float kAxle[19][2] = {{562, 440}, {669, 321}, {645, 206}, {735, 128}, {448, 287}, {559, 184}, {501, 366},
                            {453, 487}, {457, 604}, {766, 567}, {662, 414}, {768, 333}, {654, 532}, {593, 607},
                            {525, 540}, {432, 394}, {462, 169}, {596, 366}, {543, 267}};
const float kShelf[12][2] = {{286, 74},  {286, 222}, {286, 370}, {286, 518}, {900, 60},  {900, 280},
                             {900, 390}, {900, 500}, {900, 610}, {900, 170}, {430, 715}, {540, 715}};
const int kSolution[12] = {16, 2, 12, 7, 4, 18, 6, 0, 10, 8, 9, 3};
const int kClose[2] = {540, 747};
// The new piano's keys (left to right) and its melody, key by key.
const int kKeyRect[7][4] = {{250, 530, 350, 670}, {370, 537, 438, 655}, {460, 540, 536, 667}, {550, 538, 625, 651},
                            {644, 535, 715, 656}, {738, 540, 810, 661}, {837, 541, 920, 658}};
const int kMelody[7] = {6, 4, 3, 5, 2, 1, 0};
std::string Key(unsigned ms, int key) {
  const int* r = kKeyRect[key];
  const std::string p = Point(float(r[0] + r[2]) / 2, float(r[1] + r[3]) / 2);
  return At(ms, "move:" + p) + At(ms + 10, "down:" + p) + At(ms + 130, "up:" + p);
}

// The two gears on the bottom shelf are taken by their upper half (the bag's
// strip covers their lower one); a gear moves with the pointer.
std::string PlaceGear(unsigned ms, int gear) {
  const float* axle = kAxle[kSolution[gear]];
  const float lift = kShelf[gear][1] > 700 ? 25.0f : 0.0f;
  return Drag(ms, kShelf[gear][0], kShelf[gear][1] - lift, axle[0] + 13.5f, axle[1] + 14 - lift);
}

bool Pixel(const std::string& file, int x, int y, uint8_t p[4]) {
  int w = 0, h = 0;
  return GameRun::ReadPixel(file, x, y, &w, &h, p);
}
int Difference(const std::string& a, const std::string& b, int x, int y) {
  uint8_t p[4], q[4];
  if (!Pixel(a, x, y, p) || !Pixel(b, x, y, q)) return -1;
  return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
}

TEST_F(GameRun, WorkshopGearsAndPianoAreSolvedByPlayAndTheMosaicBySkip) {
  mIntro = true;
  mArguments = " --menu";
  const std::string& d = mTemp;
  std::string e = game_run::HallRoad();
  e += Click(22000, 420, 370);  // the hall's side door
  e += Snap(24000, d + "/workshop.png");
  e += Click(24200, 858, 338);  // the gear board
  unsigned t = 26000;
  e += Snap(t - 100, d + "/gears.png");
  for (int gear = 0; gear < 5; ++gear, t += 800) e += PlaceGear(t, gear);
  e += Snap(t, d + "/gears_five.png");
  e += Click(t + 200, kClose[0], kClose[1]);
  e += Click(t + 1600, 858, 338);  // opened again
  t += 3400;
  e += Snap(t, d + "/gears_again.png");
  for (int gear = 5; gear < 12; ++gear, t += 800) e += PlaceGear(t, gear);
  e += Snap(t + 300, d + "/gears_all.png");
  t += 12000;  // the teeth engage, the corners turn, the board closes
  e += Snap(t, d + "/gears_solved.png");
  // The mosaic, left open past the skip button's charge, then skipped.
  e += Click(t + 200, 745, 195);
  t += 2000;
  e += Snap(t, d + "/mosaic.png");
  e += At(t + 100, "skip:211000");  // the frame after it comes 211 s later
  t += 211200;
  e += Snap(t, d + "/mosaic_charged.png");
  e += Click(t + 200, 90, 110);  // the skip button
  e += Snap(t + 1100, d + "/mosaic_skipped.png");
  t += 6600;
  e += Snap(t, d + "/mosaic_solved.png");
  // The new piano: the hand shows three notes of the melody, then five,
  // then seven; each time the player repeats them; the disc slides out
  // and is taken.
  e += Click(t + 200, 900, 450);
  e += Snap(t + 2500, d + "/piano_first.png");
  t += 8200;
  for (int length : {3, 5, 7}) {
    for (int i = 0; i < length; ++i, t += 400) e += Key(t, kMelody[i]);
    if (length == 3) {
      // The first stage played, the marker moves on; closed and opened
      // again, the piano keeps the stage and shows five notes.
      e += Snap(t, d + "/piano.png");
      e += Snap(t + 2500, d + "/piano_stage.png");
      e += Click(t + 2600, kClose[0], kClose[1]);
      e += Click(t + 4100, 900, 450);
      t += 6600;
      e += Snap(t, d + "/piano_again.png");
      t += 1700;
    }
    t += length == 7 ? 4000 : 3000 + 1400 * (length + 2);
  }
  e += Snap(t, d + "/piano_won.png");
  e += Click(t + 200, 500, 297);  // the disc
  t += 3000;
  e += Snap(t, d + "/piano_solved.png");
  e += At(t + 200, "close");
  // The hall's puzzles solved first: they open its side door.
  const TRunResult run = Start(mProgram, game_run::WithTheWorkshopOpen(e, 22000), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  // The five gears on their axles when the board opens again, none before.
  for (int gear = 0; gear < 5; ++gear) {
    const float* axle = kAxle[kSolution[gear]];
    EXPECT_GT(Difference(d + "/gears.png", d + "/gears_again.png", int(axle[0] + 13.5f), int(axle[1] + 14)), 60)
        << "gear " << gear;
  }
  // Solved: back in the workshop (the dark under the bench as before), the
  // board and then the mosaic no longer hang there.
  for (const char* frame : {"/gears_solved.png", "/mosaic_solved.png"})
    EXPECT_LT(Difference(d + "/workshop.png", d + frame, 600, 620), 30) << frame;
  EXPECT_GT(Difference(d + "/workshop.png", d + "/gears_solved.png", 858, 338), 60);
  EXPECT_GT(Difference(d + "/workshop.png", d + "/mosaic_solved.png", 745, 195), 60);
  // The piano opened again shows the marker moved on by the first stage.
  EXPECT_GT(GameRun::MeanDifference(d + "/piano_first.png", d + "/piano_again.png", 556, 101, 596, 141), 15);
  EXPECT_LT(GameRun::MeanDifference(d + "/piano_stage.png", d + "/piano_again.png", 393, 101, 596, 141), 10);
  // The piano was won (its disc out) and solved: it left the workshop too.
  EXPECT_GT(Difference(d + "/piano.png", d + "/piano_won.png", 500, 297), 60);
  EXPECT_LT(Difference(d + "/workshop.png", d + "/piano_solved.png", 600, 620), 30);
  EXPECT_GT(Difference(d + "/workshop.png", d + "/piano_solved.png", 900, 450), 60);
}

}  // namespace

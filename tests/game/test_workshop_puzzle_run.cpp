// The real program plays the workshop's puzzles (the room beyond the
// hall's small door). One run walks the chapter's road to the hall, goes
// into the workshop, picks up the clock's hour hand and the lock's ring
// from the bench, opens the clock with the hand in the hand and spends it
// with the first click; the hour hand is set to ten, the clock closed and
// opened again (the hand stays), then the minute hand is set to one and the
// clock wins and leaves the wall. Then each other machine opens from its
// place, its frame is saved, and it closes again; the photographs are
// played to the end, their two items going to the bag (closed and opened
// again after the third, which keeps the three in their frames).
#include <cstdlib>

#include "hall_road.h"
#include "place_roads.h"
#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

// The chapter walk into the hall.
const std::string kRoad = game_run::HallRoad();

std::string Click(unsigned at, int x, int y) {
  return std::to_string(at) + ":down:" + std::to_string(x) + "," + std::to_string(y) + ";" + std::to_string(at + 20) +
         ":up:" + std::to_string(x) + "," + std::to_string(y) + ";";
}
std::string Drag(unsigned at, int x0, int y0, int x1, int y1) {
  return std::to_string(at) + ":down:" + std::to_string(x0) + "," + std::to_string(y0) + ";" + std::to_string(at + 100) +
         ":move:" + std::to_string((x0 + x1) / 2) + "," + std::to_string((y0 + y1) / 2) + ";" +
         std::to_string(at + 200) + ":move:" + std::to_string(x1) + "," + std::to_string(y1) + ";" +
         std::to_string(at + 300) + ":up:" + std::to_string(x1) + "," + std::to_string(y1) + ";";
}
std::string Snap(unsigned at, const std::string& file) { return std::to_string(at) + ":snap:" + file + ";"; }

bool Pixel(const std::string& file, int x, int y, uint8_t p[4]) {
  int w = 0, h = 0;
  return GameRun::ReadPixel(file, x, y, &w, &h, p);
}
bool IsDark(const std::string& file, int x, int y) {
  uint8_t p[4];
  return Pixel(file, x, y, p) && p[0] + p[1] + p[2] < 200;
}
// The share of a 16 by 12 grid of points where two frames differ clearly.
double Changed(const std::string& a, const std::string& b) {
  int changed = 0;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 12; ++j) {
      uint8_t p[4], q[4];
      const int x = 32 + 64 * i, y = 32 + 64 * j;
      if (!Pixel(a, x, y, p) || !Pixel(b, x, y, q)) return 0;
      changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
    }
  return changed / 192.0;
}

TEST_F(GameRun, WorkshopPuzzlesOpenPlayAndKeepTheirState) {
  mIntro = true;
  mArguments = " --menu";
  const std::string& d = mTemp;
  std::string events = kRoad;
  events += Click(22000, 420, 370);  // the hall's side door
  events += Snap(24000, d + "/workshop.png");
  events += Click(24200, 660, 486);  // the hour hand on the bench
  events += Click(24500, 340, 495);  // the lock's ring
  events += Snap(25000, d + "/taken.png");
  events += Click(25300, 120, 720);  // the bag
  events += Snap(26000, d + "/bag.png");
  events += Click(26200, 406, 704);  // the hour hand (after the journal and the cabinet's key) into the hand
  events += Click(26600, 495, 345);  // used on the clock: it opens
  events += Snap(28000, d + "/clock_open.png");
  events += Click(28200, 600, 300);  // the hour hand goes in
  events += Snap(29000, d + "/clock_hands.png");
  events += Drag(29200, 689, 361, 459, 286);  // hour hand from three to ten
  events += Snap(30000, d + "/clock_hour.png");
  events += Click(30200, 540, 747);  // closed
  events += Snap(31500, d + "/closed.png");
  events += Click(31700, 495, 345);  // opened again: the hour hand stays at ten
  events += Snap(33500, d + "/clock_again.png");
  events += Drag(33700, 799, 361, 762, 261);  // minute hand from three to one
  events += Snap(34200, d + "/clock_won.png");
  events += Snap(38500, d + "/clock_solved.png");
  // Each other machine opens from its place in the workshop and closes again.
  const struct {
    const char* name;
    int x, y;
  } machines[] = {{"gears", 858, 338},  {"hospital", 295, 345}, {"magic", 623, 343}, {"mosaic", 745, 195},
                  {"oldpiano", 900, 210}, {"newpiano", 900, 450}};
  unsigned at = 39000;
  for (const auto& m : machines) {
    events += Click(at, m.x, m.y);
    events += Snap(at + 1500, d + "/" + m.name + ".png");
    events += Click(at + 1600, 540, 747);
    at += 2600;
  }
  // The photographs are played to the end: each from its place on the chest
  // to its frame on the wall (2 before 3, which it overlaps), the drawer
  // opens, the button and the butterfly go to the bag and the machine leaves.
  events += Click(at, 530, 190);
  events += Snap(at + 1500, d + "/photo.png");
  const int homes[6][2] = {{857, 336}, {717, 302}, {417, 378}, {493, 379}, {591, 269}, {597, 404}};
  const int places[6][2] = {{521, 52}, {477, 59}, {241, 60}, {254, 58}, {264, 177}, {255, 185}};
  unsigned t = at + 1600;
  for (int i : {0, 1, 2, 3, 4, 5}) {
    events += Click(t, homes[i][0] + 80, homes[i][1] + 50);
    events += Click(t + 150, places[i][0] + 80, places[i][1] + 50);
    t += 300;
    if (i == 2) {  // half way: closed and opened again, the three stay in their frames
      events += Snap(t + 200, d + "/photo_half.png");
      events += Click(t + 300, 540, 747);
      events += Click(t + 1800, 530, 190);
      t += 3300;
      events += Snap(t, d + "/photo_again.png");
      t += 200;
    }
  }
  events += Snap(t + 1300, d + "/photo_open.png");
  events += Click(t + 1400, 342, 528);  // the butterfly
  events += Click(t + 1700, 809, 406);  // the button: the second item solves
  events += Snap(t + 3000, d + "/photo_solved.png");
  events += std::to_string(t + 3200) + ":close;";
  // The hall's puzzles solved first: they open its side door.
  const TRunResult run = Start(mProgram, game_run::WithTheWorkshopOpen(events, 22000), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  // Before the hour hand goes in no hand shows; with it both stand at three.
  EXPECT_FALSE(IsDark(d + "/clock_open.png", 689, 361));
  EXPECT_TRUE(IsDark(d + "/clock_hands.png", 689, 361));
  // The hour hand set to ten is still at ten when the clock is opened again.
  EXPECT_TRUE(IsDark(d + "/clock_hour.png", 459, 286));
  EXPECT_TRUE(IsDark(d + "/clock_again.png", 459, 286));
  // Won: the workshop no longer shows the clock.
  uint8_t before[4], after[4];
  ASSERT_TRUE(Pixel(d + "/workshop.png", 495, 335, before));
  ASSERT_TRUE(Pixel(d + "/clock_solved.png", 495, 335, after));
  EXPECT_GT(std::abs(before[0] - after[0]) + std::abs(before[1] - after[1]) + std::abs(before[2] - after[2]), 60);
  // Every other machine covered the workshop with its own picture.
  for (const auto& m : machines) EXPECT_GT(Changed(d + "/workshop.png", d + "/" + m.name + ".png"), 0.4) << m.name;
  EXPECT_GT(Changed(d + "/workshop.png", d + "/photo.png"), 0.4);
  // The lock, still waiting for its ring, let its close button work: the next machine opened.
  EXPECT_GT(Changed(d + "/hospital.png", d + "/magic.png"), 0.3);
  // The photographs opened again show the three placed ones in their frames
  // on the wall, no longer on the chest.
  for (int i : {0, 1, 2}) {
    for (const int* at : {places[i], homes[i]}) {
      const int x = at[0] + 80, y = at[1] + 50;
      EXPECT_GT(GameRun::MeanDifference(d + "/photo.png", d + "/photo_again.png", x - 30, y - 20, x + 30, y + 20), 15)
          << "photo " << i << " at " << x << "," << y;
      EXPECT_LT(GameRun::MeanDifference(d + "/photo_half.png", d + "/photo_again.png", x - 30, y - 20, x + 30, y + 20), 10)
          << "photo " << i << " at " << x << "," << y;
    }
  }
  // The photographs were solved: the workshop shows no photograph on its shelf.
  ASSERT_TRUE(Pixel(d + "/workshop.png", 530, 190, before));
  ASSERT_TRUE(Pixel(d + "/photo_solved.png", 530, 190, after));
  EXPECT_GT(std::abs(before[0] - after[0]) + std::abs(before[1] - after[1]) + std::abs(before[2] - after[2]), 60);
}

}  // namespace

// The real program walks to the keeper's vault and plays three of its
// puzzles with moves derived from their rules: the safe's dials clicked to
// 8, 5, 3 (closed and opened again after the first dial, which keeps its
// digit); the snake lock's tongue pulled its three ways (the first pull
// ever, up, right); the statue's lower bands slid back by their start shifts
// (an eighth of the 400-pixel picture a band) so that they line up. Solved
// machines no longer open. Frames are saved along the way and their pixels
// checked. (The vault's other puzzles are played by their unit tests.)
#include <cstdlib>

#include "hall_road.h"
#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

// The chapter walk into the hall, then the vault's door.
const std::string kRoad = std::string(game_run::kRoadToHall) + "21500:down:730,380;21520:up:730,380;";

std::string Click(unsigned at, int x, int y) {
  const std::string p = std::to_string(x) + "," + std::to_string(y);
  return std::to_string(at) + ":move:" + p + ";" + std::to_string(at + 10) + ":down:" + p + ";" +
         std::to_string(at + 30) + ":up:" + p + ";";
}
std::string Snap(unsigned at, const std::string& file) { return std::to_string(at) + ":snap:" + file + ";"; }
// A drag from the point through the moves, the button released at the end.
std::string Drag(unsigned at, int x, int y, std::initializer_list<std::pair<int, int>> moves) {
  std::string s = std::to_string(at) + ":move:" + std::to_string(x) + "," + std::to_string(y) + ";" +
                  std::to_string(at + 10) + ":down:" + std::to_string(x) + "," + std::to_string(y) + ";";
  unsigned t = at + 60;
  std::pair<int, int> last{x, y};
  for (const auto& m : moves) {
    s += std::to_string(t) + ":move:" + std::to_string(m.first) + "," + std::to_string(m.second) + ";";
    t += 50;
    last = m;
  }
  return s + std::to_string(t + 100) + ":up:" + std::to_string(last.first) + "," + std::to_string(last.second) + ";";
}
std::string Hold(unsigned at, int x, int y, unsigned ms) {
  const std::string p = std::to_string(x) + "," + std::to_string(y);
  return std::to_string(at) + ":move:" + p + ";" + std::to_string(at + 10) + ":down:" + p + ";" +
         std::to_string(at + 10 + ms) + ":up:" + p + ";";
}

// The niches of the vault: slate, safe, snake lock, statue (upper shelf).
const int kNiche[4][2] = {{250, 190}, {430, 190}, {610, 190}, {790, 190}};
const int kClose[2] = {984, 40};

std::string Plays(const std::string& dir) {
  std::string e = kRoad;
  e += Snap(23500, dir + "/vault.png");
  // The safe: 8 clicks on the left dial; closed and opened again, it keeps
  // the 8; then 5 clicks on the middle dial and 3 on the right open it.
  e += Click(24000, kNiche[1][0], kNiche[1][1]);
  unsigned t = 25200;
  for (int k = 0; k < 8; ++k, t += 700) e += Click(t, 406, 384);
  e += Click(t + 400, kClose[0], kClose[1]);
  e += Click(t + 1500, kNiche[1][0], kNiche[1][1]);
  t += 2700;
  e += Snap(t, dir + "/safe_again.png");
  t += 200;
  for (int dial = 1; dial < 3; ++dial)
    for (int k = 0; k < (dial == 1 ? 5 : 3); ++k, t += 700) e += Click(t, 406 + 227 * dial, 384);
  e += Snap(t + 1400, dir + "/safe_open.png");
  // The snake lock: the tongue pulled up-left (the first pull ever), up and
  // right; each pull is judged while the button is down; the tongue rises
  // 30 pixels a stage.
  t += 4100;
  e += Click(t, kNiche[2][0], kNiche[2][1]);
  t += 1200;
  e += Drag(t, 512, 300, {{462, 270}, {412, 240}, {352, 200}, {300, 160}});
  e += Snap(t + 1000, dir + "/snake_lock.png");
  t += 2200;
  e += Drag(t, 512, 285, {{512, 245}, {512, 195}, {512, 135}});
  t += 2200;
  e += Drag(t, 512, 264, {{562, 264}, {632, 264}, {712, 264}});
  t += 2600;
  // The statue: the left buttons of bands 1, 2, 3 held 0.5, 1 and 1.5 s.
  e += Click(t, kNiche[3][0], kNiche[3][1]);
  t += 1200;
  e += Snap(t, dir + "/statue.png");
  e += Hold(t + 200, 313, 339, 500);
  e += Hold(t + 1000, 313, 446, 1000);
  e += Hold(t + 2300, 313, 558, 1500);
  t += 4600;
  // Solved machines no longer open.
  for (int niche : {1, 2, 3}) e += Click(t += 300, kNiche[niche][0], kNiche[niche][1]);
  e += Snap(t + 1400, dir + "/vault_after.png");
  e += std::to_string(t + 1600) + ":close;";
  return e;
}

bool Pixel(const std::string& file, int x, int y, uint8_t p[4]) {
  int w = 0, h = 0;
  return GameRun::ReadPixel(file, x, y, &w, &h, p);
}

TEST_F(GameRun, VaultPuzzlesOpenFromTheVaultAndAreSolvedByTheirRules) {
  mIntro = true;
  mArguments = " --menu";
  mTimeoutSeconds = 280;
  const std::string dir = mTemp;
  const TRunResult run = Start(mProgram, Plays(dir), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  uint8_t p[4];
  // The vault's niches before and after (the safe's grey dial, the snake
  // head's green): no puzzle opened again.
  for (const char* file : {"/vault.png", "/vault_after.png"}) {
    ASSERT_TRUE(Pixel(dir + file, 430, 190, p)) << file;
    EXPECT_GT(int(p[2]), int(p[0])) << file << " " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    ASSERT_TRUE(Pixel(dir + file, 610, 170, p)) << file;
    EXPECT_GT(int(p[1]), int(p[0]) + 20) << file << " " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
  }
  // The safe opened again: its steel door.
  ASSERT_TRUE(Pixel(dir + "/safe_again.png", 600, 620, p));
  EXPECT_TRUE(p[0] > 60 && std::abs(int(p[0]) - int(p[2])) < 30) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
  // The safe shows its handle once open.
  ASSERT_TRUE(Pixel(dir + "/safe_open.png", 230, 430, p));
  EXPECT_GT(p[0], 120);
  EXPECT_GT(p[2], 120);
}

}  // namespace

// The real program opens the carriage puzzle from the hall of the demo
// chapter. A first run walks to the hall, opens the puzzle and saves its
// frame; the pieces' orientations are read from that frame, the clicks
// that right them are worked out from the rule table (a click on piece 1
// turns 1 and 2, on 2 turns 2 and 3, on 3 only 3, on 4 turns 4 and 1, each
// a quarter turn clockwise), and a second run of the same road plays them:
// the puzzle closes and the hall hides the solved medallion.
#include <filesystem>

#include "hall_road.h"
#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

const int kCentres[4][2] = {{777, 379}, {613, 540}, {452, 370}, {613, 219}};
const int kTurns[4] = {0x3, 0x6, 0x4, 0x9};

bool IsCrown(const uint8_t p[4]) { return p[0] > 180 && p[1] > 120 && p[2] < 150; }
bool IsMedallionBlue(const uint8_t p[4]) { return p[2] > p[0] + 30; }

std::string Events(const std::string& folder, const std::string& tail) {
  return std::string(game_run::kRoadToHall) + "22000:snap:" + folder + "/hall.png;22500:down:135,195;22520:up:135,195;" +
         "24500:snap:" + folder + "/puzzle.png;" + tail;
}

TEST_F(GameRun, CarriagePuzzleOpensFromTheHallAndIsSolvedByItsRules) {
  mIntro = true;
  mArguments = " --menu";
  mTimeoutSeconds = 150;
  const TRunResult first = Start(mProgram, Events(mTemp, "25000:close;"), "");
  SCOPED_TRACE(first.log);
  ASSERT_EQ(0, first.exitCode);
  // The medallion on the hall's wall before the puzzle is opened.
  bool hallShowsMedallion = false;
  {
    int w = 0, h = 0;
    uint8_t p[4];
    ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/hall.png", 95, 195, &w, &h, p));
    hallShowsMedallion = IsMedallionBlue(p);
  }
  // Each piece's crown points up (0), right (1), down (2) or left (3).
  int quarters[4];
  for (int i = 0; i < 4; ++i) {
    quarters[i] = -1;
    const int dx[4] = {0, 80, 0, -80}, dy[4] = {-80, 0, 80, 0};
    for (int d = 0; d < 4; ++d) {
      int w = 0, h = 0;
      uint8_t pixel[4];
      ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/puzzle.png", kCentres[i][0] + dx[d], kCentres[i][1] + dy[d], &w, &h,
                                     pixel));
      if (IsCrown(pixel)) quarters[i] = d;
    }
    ASSERT_TRUE(quarters[i] == 1 || quarters[i] == 3) << "piece " << i + 1 << " reads " << quarters[i];
  }
  // The fewest clicks that bring every piece upright (counts 0..3 a piece).
  int best[4] = {}, bestTotal = 99;
  for (int code = 0; code < 256; ++code) {
    int clicks[4], q[4] = {quarters[0], quarters[1], quarters[2], quarters[3]}, total = 0;
    for (int i = 0; i < 4; ++i) total += clicks[i] = (code >> (2 * i)) & 3;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        if (kTurns[i] & (1 << j)) q[j] += clicks[i];
    if (q[0] % 4 || q[1] % 4 || q[2] % 4 || q[3] % 4 || total >= bestTotal) continue;
    bestTotal = total;
    std::copy(clicks, clicks + 4, best);
  }
  ASSERT_LT(bestTotal, 99);
  std::string plays;
  unsigned at = 25000;
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < best[i]; ++k, at += 900)
      plays += std::to_string(at) + ":down:" + std::to_string(kCentres[i][0]) + "," + std::to_string(kCentres[i][1]) +
               ";" + std::to_string(at + 20) + ":up:" + std::to_string(kCentres[i][0]) + "," +
               std::to_string(kCentres[i][1]) + ";";
  // The second run starts as the first did: no player profile, no save.
  for (const auto& entry : std::filesystem::directory_iterator(mTemp)) std::filesystem::remove_all(entry.path());
  plays += std::to_string(at + 2500) + ":snap:" + mTemp + "/solved.png;" + std::to_string(at + 3000) + ":close;";
  const TRunResult second = Start(mProgram, Events(mTemp, plays), "");
  SCOPED_TRACE(second.log);
  ASSERT_EQ(0, second.exitCode);
  // The second run walked the same road: the hall showed the medallion again.
  {
    int w = 0, h = 0;
    uint8_t p[4];
    ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/hall.png", 95, 195, &w, &h, p));
    EXPECT_TRUE(IsMedallionBlue(p)) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
  }

  EXPECT_TRUE(hallShowsMedallion);
  int w = 0, h = 0;
  uint8_t p[4];
  ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/solved.png", 95, 195, &w, &h, p));
  EXPECT_FALSE(IsMedallionBlue(p)) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
}

}  // namespace

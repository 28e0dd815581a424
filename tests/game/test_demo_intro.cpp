// The real program's start-up screens on the demo content: the splash
// sequence and the loading card hold the main script until they end, a
// press on the card's prompt leads (on the first start through the profile
// and game-mode dialogs) to the title screen, whose quit button asks before
// it ends the game.
#include <algorithm>

#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

// The card's prompt is fully shown 1 s + 8 s after the splash (about 18 s).
const char* const kPastLoading = "28000:down:500,300;28020:up:500,300;";
// The first start: the player "Ann" typed and created, chosen with OK, the
// regular mode confirmed; the title screen follows at about 32 s.
const char* const kFirstPlayer =
    "29000:text:Ann;29500:down:682,292;29520:up:682,292;30000:down:682,585;30020:up:682,585;"
    "31500:down:497,600;31520:up:497,600;";

// The title screen's first visit shows the animated loading card, whose
// prompt stands about 2 s after the title screen opened; a press goes on.
const char* const kPastMenuCard = "35000:down:500,300;35020:up:500,300;";

size_t Find(const TRunResult& run, const char* line) { return run.log.find(line); }

// Every front screen draws inside the 2D state the window tree entered.
void ExpectNoSecondBegin2d(const TRunResult& run) {
  EXPECT_EQ(std::string::npos, Find(run, "Begin2d called when already in Begin2d state"));
}

// The title screen's lights: the full moon by default (the player has
// seen no other), the lighthouse's red bands and its beam near the lamp
// room, the swinging lamp's brass somewhere under its bracket.
void ExpectNightLights(const std::string& frame) {
  const int moon[3] = {242, 238, 216}, red[3] = {168, 42, 36}, brass[3] = {220, 170, 70};
  EXPECT_TRUE(GameRun::AnyPixelNearIn(frame, 920, 150, 940, 170, moon, 40)) << "the moon";
  EXPECT_TRUE(GameRun::AnyPixelNearIn(frame, 50, 290, 90, 315, red, 50)) << "the lighthouse";
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(GameRun::ReadImage(frame, &width, &height, &pixels));
  bool beam = false;
  for (int y = 180; y < 290 && !beam; ++y)
    for (int x = 110; x < 150 && !beam; ++x) beam = pixels[size_t(y * width + x) * 4] > 120;
  EXPECT_TRUE(beam) << "the searchlight's beam";
  EXPECT_TRUE(GameRun::AnyPixelNearIn(frame, 830, 440, 1020, 560, brass, 50)) << "the lamp";
}

// The bright stars of the logo's ring draw closer together: the box around
// them shrinks between the two frames.
void ExpectStarsSpiralIn(const std::string& early, const std::string& late) {
  auto spread = [](const std::string& frame, int* count) {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    if (!GameRun::ReadImage(frame, &width, &height, &pixels)) return 0;
    int left = width, right = -1;
    *count = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = &pixels[size_t(y * width + x) * 4];
        if (p[0] < 200 || p[1] < 190 || p[2] < 140) continue;
        ++*count;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    return right - left;
  };
  int earlyCount = 0, lateCount = 0;
  const int before = spread(early, &earlyCount), after = spread(late, &lateCount);
  EXPECT_GT(earlyCount, 1000) << "stars in the first frame";
  EXPECT_GT(lateCount, 500) << "stars in the second frame";
  EXPECT_LT(after, before * 3 / 4) << before << " then " << after;
}

TEST_F(GameRun, StartUpScreensLeadToTheTitleScreenAndItsButtons) {
  mIntro = true;
  {
    const std::string snapshot = mTemp + "/menu.png";
    // The studio's movie at 2.5 s; the studio logo's stars at 9.5 s and
    // 11 s of the splash.
    const std::string stars = "2500:snap:" + mTemp + "/studio.png;9500:snap:" + mTemp + "/stars_1.png;11000:snap:" +
                              mTemp + "/stars_2.png;15000:snap:" + mTemp + "/studio_name.png;";
    const TRunResult run =
        Start(mProgram, stars + std::string(kPastLoading) + kFirstPlayer + kPastMenuCard + "36500:snap:" + snapshot + ";37000:close", "");
    SCOPED_TRACE(run.log);
    EXPECT_EQ(0, run.exitCode);
    ASSERT_NE(std::string::npos, Find(run, "mainloop: main menu"));
    EXPECT_LT(Find(run, "mainloop: splash done"), Find(run, "mainloop: loading done"));
    EXPECT_LT(Find(run, "mainloop: loading done"), Find(run, "mainloop: player chosen"));
    EXPECT_LT(Find(run, "mainloop: player chosen"), Find(run, "mainloop: game mode chosen"));
    EXPECT_LT(Find(run, "mainloop: game mode chosen"), Find(run, "MAINMENU INIT SUCCESSFULL"));
    EXPECT_EQ(std::string::npos, Find(run, "mainloop: dialog open"));
    ExpectNoSecondBegin2d(run);
    // Every asset a normal start asks for is there (the name field's typing
    // sounds among them).
    EXPECT_EQ(std::string::npos, Find(run, "Error loading"));
    // The scene's pictures: the dusk-blue background and the brown buttons.
    int width = 0, height = 0;
    uint8_t pixel[4];
    ASSERT_TRUE(GameRun::ReadPixel(snapshot, 900, 300, &width, &height, pixel));
    EXPECT_GT(pixel[2], pixel[0] + 20);
    for (int y : {310, 570}) {
      ASSERT_TRUE(GameRun::ReadPixel(snapshot, 390, y, &width, &height, pixel));
      EXPECT_GT(pixel[0], pixel[2] + 20) << y;
    }
    ExpectNightLights(snapshot);
    ExpectStarsSpiralIn(mTemp + "/stars_1.png", mTemp + "/stars_2.png");
    // The logo's plate carries the studio's name.
    const int nameInk[3] = {200, 184, 137};
    EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + "/studio_name.png", 420, 440, 610, 475, nameInk, 30)) << "the name";
    // The splash's first entry is a movie: the studio's lantern lit in the
    // middle of the screen, its glow around it.
    EXPECT_NE(std::string::npos, Find(run, "is Theora 800x608 25.00 fps video"));
    const int lantern[3] = {255, 236, 170}, glow[3] = {200, 140, 55};
    EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + "/studio.png", 500, 335, 524, 355, lantern, 30)) << "the lantern";
    EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + "/studio.png", 560, 300, 640, 390, glow, 60)) << "its glow";
  }
  {
    // Ann is known now: the title screen follows the two loading cards. She
    // has no saved story, so the Continue plate answers nothing, and the
    // engine's demo dialog never opens after the title screen.
    const TRunResult run =
        Start(mProgram, std::string(kPastLoading) + "31000:down:500,300;31020:up:500,300;"
                        "32500:down:400,358;32520:up:400,358;35500:close", "");
    EXPECT_EQ(std::string::npos, Find(run, "mainloop: player chosen"));
    SCOPED_TRACE(run.log);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_NE(std::string::npos, Find(run, "mainloop: main menu"));
    EXPECT_EQ(std::string::npos, Find(run, "mainloop: main menu chose"));
    EXPECT_EQ(std::string::npos, Find(run, "mainloop: dialog open"));
    ExpectNoSecondBegin2d(run);
  }
  {
    // The quit button asks; its Yes ends the game, long before the time-out.
    const TRunResult run = Start(mProgram, std::string(kPastLoading) + "31000:down:500,300;31020:up:500,300;"
                                           "32500:down:400,568;32520:up:400,568;33500:down:442,417;33520:up:442,417",
                                 "");
    SCOPED_TRACE(run.log);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_NE(std::string::npos, Find(run, "quit: yes"));
    EXPECT_EQ(std::string::npos, Find(run, "mainloop: dialog open"));
    EXPECT_LT(run.gameMs, 40000u);
  }
}

// The options dialog over the title screen shows its picture, the dialog
// front of the resource manager's "menu_1": the brown panel inside its gold
// edge, under the sliders.
TEST_F(GameRun, OptionsDialogShowsItsPictureFromTheResources) {
  mIntro = true;
  mArguments = " --menu";
  const std::string snapshot = mTemp + "/options.png";
  const TRunResult run =
      Start(mProgram, "4000:down:512,498;4020:up:512,498;5500:snap:" + snapshot + ";6000:close", "");
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_NE(std::string::npos, Find(run, "mainloop: main menu chose options"));
  const int panel[3] = {0x4a, 0x3a, 0x28}, edge[3] = {0xd8, 0xb0, 0x60};
  EXPECT_TRUE(GameRun::AnyPixelNearIn(snapshot, 250, 180, 400, 240, panel, 30)) << "the panel";
  EXPECT_TRUE(GameRun::AnyPixelNearIn(snapshot, 230, 300, 242, 320, edge, 40)) << "its left edge";
  EXPECT_TRUE(GameRun::AnyPixelNearIn(snapshot, 780, 300, 794, 320, edge, 40)) << "its right edge, 560 px on";
}

}  // namespace

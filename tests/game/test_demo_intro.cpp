// The real program's start-up screens on the demo content: the splash
// sequence and the loading card hold the main script until they end, a
// press on the card's prompt leads to the title screen, whose play button
// opens the demo dialog and whose quit button ends the game.
#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

// The card's prompt is fully shown 1 s + 8 s after the splash (about 18 s).
const char* const kPastLoading = "28000:down:500,300;28020:up:500,300;";

size_t Find(const TRunResult& run, const char* line) { return run.log.find(line); }

// Every front screen draws inside the 2D state the window tree entered.
void ExpectNoSecondBegin2d(const TRunResult& run) {
  EXPECT_EQ(std::string::npos, Find(run, "Begin2d called when already in Begin2d state"));
}

TEST_F(GameRun, StartUpScreensLeadToTheTitleScreenAndItsButtons) {
  mIntro = true;
  {
    const std::string snapshot = mTemp + "/menu.png";
    const TRunResult run = Start(mProgram, std::string(kPastLoading) + "31000:close", snapshot);
    SCOPED_TRACE(run.log);
    EXPECT_EQ(0, run.exitCode);
    ASSERT_NE(std::string::npos, Find(run, "mainloop: main menu"));
    EXPECT_LT(Find(run, "mainloop: splash done"), Find(run, "mainloop: loading done"));
    EXPECT_LT(Find(run, "mainloop: loading done"), Find(run, "MAINMENU INIT SUCCESSFULL"));
    EXPECT_EQ(std::string::npos, Find(run, "mainloop: dialog open"));
    ExpectNoSecondBegin2d(run);
    // The scene's pictures: the play button's green and the quit button's red.
    int width = 0, height = 0;
    uint8_t pixel[4];
    ASSERT_TRUE(GameRun::ReadPixel(snapshot, 512, 430, &width, &height, pixel));
    EXPECT_GT(pixel[1], pixel[0] + 20);
    ASSERT_TRUE(GameRun::ReadPixel(snapshot, 512, 510, &width, &height, pixel));
    EXPECT_GT(pixel[0], pixel[1] + 20);
  }
  {
    const TRunResult run =
        Start(mProgram, std::string(kPastLoading) + "31000:down:500,430;31020:up:500,430;34000:close", "");
    SCOPED_TRACE(run.log);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_NE(std::string::npos, Find(run, "mainloop: main menu chose dialog"));
    EXPECT_NE(std::string::npos, Find(run, "mainloop: dialog open"));
    ExpectNoSecondBegin2d(run);
  }
  {
    // The quit button ends the game by itself, long before the time-out.
    const TRunResult run = Start(mProgram, std::string(kPastLoading) + "31000:down:500,510;31020:up:500,510", "");
    SCOPED_TRACE(run.log);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ(std::string::npos, Find(run, "mainloop: dialog open"));
    EXPECT_LT(run.gameMs, 40000u);
  }
}

}  // namespace

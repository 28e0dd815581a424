// Runs the real program (build/bin/hoagame) headless on a virtual clock,
// with synthetic input, and looks at what it did and showed.

#include <gtest/gtest-spi.h>

#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;
namespace fs = std::filesystem;

// A sanitizer's report in a run's output fails the test whatever the test
// checks, and the report is shown; other output passes.
TEST(GameRunOutput, ASanitizerReportFailsTheTestAndIsShown) {
  static const std::string asan = "INIT\n==12==ERROR: AddressSanitizer: stack-overflow on address 0x7ffc\n#0 Parse\n";
  static const std::string ubsan =
      "INIT\nscripts_manager.cpp:112:25: runtime error: signed integer overflow: 2147483647 + 1\nmore\n";
  EXPECT_NONFATAL_FAILURE(GameRun::ExpectNoSanitizerReport(asan), "==12==ERROR: AddressSanitizer: stack-overflow");
  EXPECT_NONFATAL_FAILURE(GameRun::ExpectNoSanitizerReport(ubsan),
                          "scripts_manager.cpp:112:25: runtime error: signed integer overflow");
  GameRun::ExpectNoSanitizerReport("INIT\nLua error: scripts/mainloop.lua:2: attempt to index\n");
}

TEST_F(GameRun, SixtyFramesPerSecondClearColourAndCloseEndsWithZero) {
  mDrawEveryFrame = true;
  const std::string snapshot = mTemp + "/last.png";
  const TRunResult run = Start(mProgram,
                        "400:move:512,384;500:down:512,384;520:up:512,384;600:key:Left;700:text:x;2000:close",
                        snapshot);
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  for (const char* line : {"INIT\n", "SETTING CONFIG...\n", "INIT SUCCESSFULL\n"}) {
    EXPECT_NE(std::string::npos, run.log.find(line)) << line;
  }
  // The close at 2000 ms of game clock ends the run on the next tick.
  ASSERT_GE(run.gameMs, 2000u);
  ASSERT_LE(run.gameMs, 2040u);
  const double perSecond = run.updates * 1000.0 / run.gameMs;
  EXPECT_NEAR(60.0, perSecond, 1.0);
  EXPECT_NEAR(run.updates, run.draws, 1);
  std::printf("start-up to first frame: %.1f ms (software renderer)\n", run.firstFrameMs);
  EXPECT_GT(run.firstFrameMs, 0.0);

  // The screen's background, outside the demo dialog in the middle.
  int width = 0, height = 0;
  const int points[][2] = {{0, 0}, {100, 100}, {1023, 767}, {0, 767}};
  // Transparent black; the frame has no alpha of its own, so it reads opaque.
  const int expected[4] = {0, 0, 0, 255};
  for (const auto& p : points) {
    uint8_t pixel[4];
    ASSERT_TRUE(ReadPixel(snapshot, p[0], p[1], &width, &height, pixel));
    EXPECT_EQ(1024, width);
    EXPECT_EQ(768, height);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(expected[i], pixel[i], 1) << p[0] << "," << p[1] << " channel " << i;
  }
}

TEST_F(GameRun, StartsWithDefaultsWhenTheSettingsFileIsMissingOrBroken) {
  struct {
    const char* name;
    const char* settings;  // null: no file
  } cases[] = {{"missing", nullptr}, {"malformed", "<settings><windowed>1</windowed>"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = fs::path(mTemp) / c.name;
    WriteWaitingMainScript(folder / "assets");
    fs::copy_file(mProgram, folder / "hoagame");
    if (c.settings) std::ofstream((folder / "assets" / "settings.xml").string()) << c.settings;
    const TRunResult run = Start((folder / "hoagame").string(), "300:close", "");
    SCOPED_TRACE(run.log);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_NE(std::string::npos, run.log.find("settings.xml could not be read"));
    EXPECT_NE(std::string::npos, run.log.find("INIT SUCCESSFULL"));
    EXPECT_GE(run.updates, 17u);
  }
}

TEST_F(GameRun, OpensARealWindowUnderXvfb) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string snapshot = mTemp + "/x11.png";
  const TRunResult run = Start(mProgram, "300:key:F5;1500:close", snapshot, true);
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_NE(std::string::npos, run.log.find("INIT SUCCESSFULL"));
  std::printf("start-up to first frame under Xvfb: %.1f ms\n", run.firstFrameMs);
  int width = 0, height = 0;
  uint8_t pixel[4];
  ASSERT_TRUE(ReadPixel(snapshot, 5, 5, &width, &height, pixel));
  EXPECT_EQ(1024, width);
  EXPECT_EQ(768, height);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, pixel[i]) << "channel " << i;  // the bare screen
}

}  // namespace

// Alt+F1 switches the renderer's statistics overlay on: red text over its
// box in the top-left corner (the demo dialog opens about then, in the
// middle); without the keys there is none.
TEST_F(GameRun, AltF1ShowsTheStatisticsOverlay) {
  const int kRed[3] = {255, 0, 0};
  const struct {
    const char* events;
    bool shown;
  } cases[] = {{"400:keydown:Left Alt;420:key:F1;440:keyup:Left Alt;1000:close", true}, {"1000:close", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.events);
    const std::string snapshot = mTemp + "/overlay.png";
    const TRunResult run = Start(mProgram, c.events, snapshot);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ(c.shown, GameRun::AnyPixelNearIn(snapshot, 0, 0, 321, 65, kRed, 60));
  }
}

// A quit from the desktop or the terminal (SDL_QUIT) goes through the game's
// own quit path like the close box, and the program ends cleanly.
TEST_F(GameRun, DesktopQuitEndsTheProgramLikeTheCloseBox) {
  const TRunResult run = Start(mProgram, "300:quit", "");
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_LT(run.gameMs, 1000u);
}

// F1 shows the About box (logged in a test run, where no box is put up);
// it and the start-up line give the one version of the game.
TEST_F(GameRun, F1ShowsTheAboutBoxWithTheGamesVersion) {
  const TRunResult run = Start(mProgram, "300:key:F1;600:close", "");
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_NE(std::string::npos, run.log.find("hollow lantern, version 2.0.0.0."));
  EXPECT_NE(std::string::npos, run.log.find("About Hollow Lantern: Hollow Lantern Version 2.0.0.0 Copyright"));
}

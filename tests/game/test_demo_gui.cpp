// The in-game dialogs in the running demo: after the task demo the main
// script shows a letterbox dialogue (bars sliding in, a line that waits for
// a click and plays silently without its voice, a timed line, bars sliding
// out) and then a tip whose arrow points at the faded picture.
#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

const int kBlack[3] = {0, 0, 0};
const int kInk[3] = {255, 255, 255};
const int kPanelEdge[3] = {216, 176, 96};
const int kArrow[3] = {255, 216, 96};

// The demo dialog closes on Escape at 1.5 s; the letterbox comes about five
// seconds later.
std::string After(const char* events) { return std::string("1500:key:Escape;") + events; }

}  // namespace

TEST_F(GameRun, LetterboxLineWaitsForAClickThenTheTipPoints) {
  const std::string shown = mTemp + "/line.png", clicked = mTemp + "/clicked.png", tip = mTemp + "/tip.png";
  const TRunResult first = Start(mProgram, After("9000:close"), shown);
  SCOPED_TRACE(first.log);
  ASSERT_EQ(0, first.exitCode);
  EXPECT_NE(std::string::npos, first.log.find("Dialogue: no voice 'dlg_keeper_1'; the line plays silently"));
  EXPECT_TRUE(GameRun::AnyPixelNearIn(shown, 0, 0, 60, 20, kBlack, 2));      // top bar
  EXPECT_TRUE(GameRun::AnyPixelNearIn(shown, 0, 700, 60, 760, kBlack, 2));   // bottom bar
  EXPECT_TRUE(GameRun::AnyPixelNearIn(shown, 200, 30, 824, 70, kInk, 40));   // the line, fully shown

  const TRunResult second = Start(mProgram, After("9000:down:512,300;9020:up:512,300;9800:close"), clicked);
  ASSERT_EQ(0, second.exitCode);
  EXPECT_TRUE(GameRun::AnyPixelNearIn(clicked, 0, 0, 60, 20, kBlack, 2));
  EXPECT_FALSE(GameRun::AnyPixelNearIn(clicked, 200, 30, 824, 70, kInk, 80));  // dismissed

  const TRunResult third = Start(mProgram, After("19000:close"), tip);
  ASSERT_EQ(0, third.exitCode);
  EXPECT_TRUE(GameRun::AnyPixelNearIn(tip, 0, 0, 60, 20, kBlack, 2));  // the bars are gone: the bare screen, as black
  EXPECT_TRUE(GameRun::AnyPixelNearIn(tip, 429, 100, 434, 110, kPanelEdge, 8));
  EXPECT_TRUE(GameRun::AnyPixelNearIn(tip, 860, 95, 920, 125, kArrow, 8));
  EXPECT_TRUE(GameRun::AnyPixelNearIn(tip, 480, 150, 800, 200, kInk, 40));  // the tip's text
}

// The puzzle framework in a gameplay window on a manual clock: the frame
// panel's help fade, the host's zoom and finish, skip records, the launcher's
// reading of "Puzzle" tables and its refusals.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "../gamewindow_bed.h"
#include "play/chapter.h"
#include "core/script/lua_value.h"
#include "puzzles/puzzle.h"
#include "puzzles/puzzle_buttons.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_launcher.h"
#include "puzzles/puzzle_mode_panel.h"

namespace {

// A puzzle that counts what the host asks of it.
class TCountingPuzzle : public TPuzzle {
 public:
  void Init() override { ++inits; SetFrameSettings("", true); }
  void Start() override { ++starts; }
  void SaveState() override { ++saves; }
  void Skip() override {
    ++skips;
    Close();
  }
  void RefreshTextures() override {}
  int inits = 0, starts = 0, saves = 0, skips = 0;
};

struct TPuzzleBed : TGameBed {
  TPuzzleLauncher* Launcher() { return window->GetPuzzleLauncher(); }
  TPuzzle_base* Host() { return Launcher()->GetOpenHost(); }
  TCountingPuzzle* OpenCounting(const char* name = "test_puzzle") {
    auto* puzzle = new TCountingPuzzle;
    TPuzzleLauncher::TRequest request;
    request.name = name;
    request.large = true;
    return Launcher()->OpenWith(puzzle, request) ? puzzle : nullptr;
  }
  // Runs until the host reaches the state (at most limit ms); the time spent.
  int RunUntil(int state, int limit = 3000) {
    int t = 0;
    while (Host() && Host()->GetState() != state && t < limit) {
      Run(13);
      t += 13;
    }
    return t;
  }
  LS50::str State(const char* key) { return window->GetChapter()->GetGlobalState(key, "-"); }
};

TEST(PuzzleFrame, HelpFadesAtOneAlphaASecondAndHoldsTheHostMeanwhile) {
  TPuzzleBed bed;
  TPuzzle_Frame frame(-34, -29, true, 30.0f, "morze.help", 0);
  EXPECT_EQ(frame.GetHelpState(), "DownWait");
  EXPECT_TRUE(frame.Update(0.1f));
  frame.ShowHelp();
  frame.HideHelp();  // absorbed by the pending show
  EXPECT_EQ(frame.GetHelpState(), "Up");
  struct {
    float t;
    bool answer;
    const char* state;
  } steps[] = {{0.5f, false, "Up"}, {0.6f, false, "Up"}, {0.1f, false, "UpWait"}, {5.0f, false, "UpWait"}};
  for (const auto& s : steps) {
    EXPECT_EQ(frame.Update(s.t), s.answer);
    EXPECT_EQ(frame.GetHelpState(), s.state);
  }
  EXPECT_EQ(frame.GetHelpAlpha(), 1.0f);
  frame.HideHelp();
  EXPECT_EQ(frame.GetHelpState(), "Down");
  EXPECT_FALSE(frame.Update(0.6f));
  EXPECT_FALSE(frame.Update(0.6f));
  EXPECT_TRUE(frame.Update(0.01f));
  EXPECT_EQ(frame.GetHelpState(), "DownWait");
}

TEST(PuzzleFrame, ClicksWhileTheHelpShowsOnlyHideItAndTheCloseButtonActsOnThePress) {
  TPuzzleBed bed;
  TPuzzle_Frame frame(-34, -29, true, 0.0f, "morze.help", 2);  // style 2: both buttons at (0, 0)
  frame.GetCloseButton()->SetRect(0, 0, 40, 40);
  frame.ShowHelp();
  EXPECT_EQ(frame.OnMouseDown(LS50::TPoint(10, 10)), 3);  // absorbs the pending show only
  EXPECT_EQ(frame.OnMouseDown(LS50::TPoint(10, 10)), 3);
  EXPECT_EQ(frame.GetHelpState(), "Down");
  while (!frame.Update(0.1f)) {
  }
  EXPECT_EQ(frame.OnMouseDown(LS50::TPoint(10, 10)), 2);
  EXPECT_EQ(frame.OnMouseDown(LS50::TPoint(100, 100)), -1);
  EXPECT_FALSE(frame.GetBorder()->GetTexture());
}

TEST(PuzzleHost, WaitsZoomsRunsAndFinishesOnceOnItsOwnClock) {
  TPuzzleBed bed;
  TCountingPuzzle* puzzle = bed.OpenCounting();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(puzzle->inits, 1);
  EXPECT_EQ(bed.Host()->GetState(), TPuzzle_base::kAppearWait);
  // The first tick only reads the clock; then 0.3 s of waiting.
  const int wait = bed.RunUntil(TPuzzle_base::kZoomIn);
  EXPECT_GE(wait, 300);
  EXPECT_LE(wait, 360);
  const int zoom = bed.RunUntil(TPuzzle_base::kRunning);
  EXPECT_GE(zoom, 490);
  EXPECT_LE(zoom, 530);
  EXPECT_EQ(puzzle->starts, 1);
  // The help holds the state machine: a close asked for meanwhile waits.
  bed.Host()->GetFrame()->ShowHelp();
  bed.Run(200);
  bed.Host()->Close();
  bed.Run(1500);
  ASSERT_TRUE(bed.Host());
  EXPECT_EQ(bed.Host()->GetState(), TPuzzle_base::kZoomOut);
  EXPECT_FLOAT_EQ(bed.Host()->GetZoom(), 1.0f);
  bed.Host()->GetFrame()->HideHelp();
  bed.Host()->GetFrame()->HideHelp();
  bed.Run(1100);  // fades out
  ASSERT_TRUE(bed.Host());
  EXPECT_EQ(bed.Host()->GetState(), TPuzzle_base::kZoomOut);
  // A second close while zooming out changes nothing; the finish runs once.
  bed.Host()->Close();
  const int out = bed.RunUntil(-1, 1000);
  EXPECT_LE(out, 600);
  EXPECT_FALSE(bed.Host());
  EXPECT_EQ(bed.State("puzzle.test_puzzle.solved"), "-");
}

TEST(PuzzleHost, SkipRecordsTheLauncherNameAndCloseDuringTheZoomShortensTheWayOut) {
  TPuzzleBed bed;
  TCountingPuzzle* puzzle = bed.OpenCounting("carriage_puzzle");
  bed.RunUntil(TPuzzle_base::kZoomIn);
  bed.Run(130);
  const float reached = bed.Host()->GetZoom();
  EXPECT_GT(reached, 0.1f);
  EXPECT_LT(reached, 0.5f);
  bed.Host()->SetSkipped(true);
  bed.Host()->Skip();
  EXPECT_EQ(puzzle->skips, 1);
  EXPECT_EQ(bed.Host()->GetState(), TPuzzle_base::kZoomOut);
  const int out = bed.RunUntil(-1, 1000);
  EXPECT_LE(out, int(reached / 2.0f * 1000) + 40);
  bed.Run(26);  // messages delivered
  EXPECT_EQ(bed.State("puzzle.carriage_puzzle.solved"), "true");
  // Once the host is gone the launcher opens again.
  EXPECT_TRUE(bed.OpenCounting());
  EXPECT_FALSE(bed.OpenCounting());  // one at a time
}

TEST(PuzzleLauncher, ReadsTheScriptTable) {
  TPuzzleBed bed;
  lua_State* L = bed.Game();
  struct {
    const char* table;
    const char* name;
    bool large;
    bool appear;
    float x, y;
  } cases[] = {
      {"{name = 'case_puzzle', large = '1'}", "case_puzzle", true, false, 0, 0},
      {"{'case_puzzle'}", "case_puzzle", false, false, 0, 0},
      {"{name = 'x', large = 'true'}", "x", false, false, 0, 0},
      {"{name = 'x', appear = {100, 200}}", "x", false, true, 100, 200},
      {"{name = 'x', appear = {x = 100}}", "x", false, true, 100, 0},
      {"{'x', {7, 8}}", "x", false, true, 7, 8},
      {"{}", "", false, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    ASSERT_EQ(luaL_dostring(L, (LS50::str("return ") + c.table).c_str()), 0);
    LS50::TLuaTable table(L);
    const TPuzzleLauncher::TRequest request = TPuzzleLauncher::ReadRequest(table);
    EXPECT_EQ(request.name, c.name);
    EXPECT_EQ(request.large, c.large);
    EXPECT_EQ(request.hasAppear, c.appear);
    EXPECT_EQ(request.appear.x, c.x);
    EXPECT_EQ(request.appear.y, c.y);
  }
}

TEST(PuzzleLauncher, RefusesUnknownNamesAndClockPuzzleAndOpensFromScripts) {
  TPuzzleBed bed;
  for (const char* name : {"", "clock_puzzle", "Carriage_puzzle", "nothing"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(TPuzzleLauncher::CreatePuzzle(name));
    TPuzzleLauncher::TRequest request;
    request.name = name;
    EXPECT_FALSE(bed.Launcher()->Open(request));
  }
  bed.RunGame("Puzzle({name = 'carriage_puzzle', large = '1'})");
  ASSERT_TRUE(bed.Host());
  EXPECT_TRUE(bed.Host()->IsLarge());
  EXPECT_EQ(bed.Host()->GetPuzzleName(), "carriage_puzzle");
}

}  // namespace

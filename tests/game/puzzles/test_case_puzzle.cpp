// The suitcase lock: halves roll through eight pictures, the code opens
// the lock only with its hint found, the opening's timing and its record.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "../gamewindow_bed.h"
#include "scene/chapter.h"
#include "puzzles/case_puzzle.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_launcher.h"

namespace {

struct TCaseBed : TGameBed {
  // Returns null if the launcher refuses the request. Otherwise the clock runs a second before the
  // puzzle is fetched from its host; the cast relies on the name requested above.
  TCasePuzzle* Open() {
    TPuzzleLauncher::TRequest request;
    request.name = "case_puzzle";
    request.large = true;
    if (!Launcher()->Open(request)) return nullptr;
    Run(1000);
    return static_cast<TCasePuzzle*>(Launcher()->GetOpenHost()->GetPuzzle());
  }
  TPuzzleLauncher* Launcher() { return window->GetPuzzleLauncher(); }
  // An unset key reads as "-", which is how the tests check that nothing has been recorded yet.
  LS50::str State(const LS50::str& key) { return window->GetChapter()->GetGlobalState(key, "-"); }
  // Clicks each half to the code's picture (C, A, T: 1, 0, 6 on both halves).
  void Enter(TCasePuzzle* puzzle) {
    for (int cell = 0; cell < TCasePuzzle::kCells; ++cell)
      while (puzzle->GetValue(cell) != TCasePuzzle::kCode[cell / 2]) {
        // The value changes at the click itself, but the half ignores clicks while it rolls, hence
        // the 520 ms wait. Cells go in pairs: 0 and 1 share kCode[0], 4 and 5 share kCode[2].
        puzzle->ClickCell(cell);
        if (puzzle->IsSolved()) return;  // the opening runs from this click
        Run(520);
      }
  }
};

TEST(CaseRules, OnlyTheCodeOnBothHalvesOfEveryPlaceIsTheCode) {
  const int code[3] = {1, 0, 6};
  const int near[3] = {1, 0, 7};
  EXPECT_TRUE(TCasePuzzle::IsCode(code, code));
  EXPECT_FALSE(TCasePuzzle::IsCode(code, near));
  EXPECT_FALSE(TCasePuzzle::IsCode(near, code));
}

TEST(CasePuzzle, HalvesRollOnAndARollingHalfIgnoresClicks) {
  TCaseBed bed;
  TCasePuzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  // Compared relative to the starting picture, so the test does not depend on which one that is.
  const int before = puzzle->GetValue(3);
  puzzle->ClickCell(3);
  EXPECT_TRUE(puzzle->IsRolling(3));
  puzzle->ClickCell(3);
  EXPECT_EQ(puzzle->GetValue(3), (before + 1) % 8);
  bed.Run(520);
  EXPECT_FALSE(puzzle->IsRolling(3));
  // With the click above this makes eight, a full round of the pictures.
  for (int i = 0; i < 7; ++i) {
    puzzle->ClickCell(3);
    bed.Run(520);
  }
  EXPECT_EQ(puzzle->GetValue(3), before);  // 7 goes on to 0
}

TEST(CasePuzzle, WithoutTheHintTheCodeDoesNotOpen) {
  TCaseBed bed;
  TCasePuzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  bed.Enter(puzzle);
  // Longer than the two seconds an opening needs to be recorded, so one started by mistake would
  // show.
  bed.Run(3000);
  EXPECT_FALSE(puzzle->IsSolved());
  EXPECT_TRUE(bed.Launcher()->GetOpenHost());
  EXPECT_EQ(bed.State("case_puzzle.state"), "-");
}

TEST(CasePuzzle, WithTheHintTheCodeOpensTheLockAfterASecondAndClosesAfterTwo) {
  TCaseBed bed;
  bed.window->GetChapter()->SetGlobalState("case_puzzle.hint_found", "found");
  TCasePuzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  bed.Enter(puzzle);
  ASSERT_TRUE(puzzle->IsSolved());
  // Enter returns right at the solving click, so the times add up from there: still shut at 900
  // ms, open at 1100, recorded by 2100.
  bed.Run(900);
  EXPECT_FALSE(puzzle->IsLockOpen());
  bed.Run(200);
  EXPECT_TRUE(puzzle->IsLockOpen());
  EXPECT_EQ(bed.State("case_puzzle.state"), "-");
  bed.Run(1000);
  EXPECT_EQ(bed.State("case_puzzle.state"), "win");
  bed.Run(800);
  EXPECT_FALSE(bed.Launcher()->GetOpenHost());
}

TEST(CasePuzzle, SkipOpensTheLockLikeTheCode) {
  TCaseBed bed;
  TCasePuzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  // No hint is set here: the skip opens the lock without it, and the win is still recorded on the
  // opening's usual timing.
  bed.Launcher()->GetOpenHost()->SetSkipped(true);
  bed.Launcher()->GetOpenHost()->Skip();
  EXPECT_TRUE(puzzle->IsSolved());
  bed.Run(2100);
  EXPECT_EQ(bed.State("case_puzzle.state"), "win");
}

}  // namespace

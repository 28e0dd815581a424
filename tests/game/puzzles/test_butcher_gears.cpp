// The butcher's gears: the bolt rules and the click sequence, the intro and
// turn locks, the solved wait and the skip's auto-solve.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "../gamewindow_bed.h"
#include "scene/chapter.h"
#include "puzzles/butcher_gears.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_launcher.h"

namespace {

TEST(ButcherGearsRules, OnlyTheThreeClickSequenceMakesAnOddCount) {
  struct {
    std::vector<int> clicks;
    bool allOn;
  } cases[] = {
      {{0, 1, 0, 2, 1}, true},   // top, centre, top, bottom, centre
      {{1, 0, 2}, false},        // centre on at 0, then top on, then bottom on: not the sequence
      {{0, 0}, false},           // the same gear twice undoes itself
      {{1, 0, 2, 1, 0}, false},
  };
  for (const auto& c : cases) {
    TButcherGears::TRules rules;
    int on = 0;
    for (int k : c.clicks) {
      rules.Click(k);
      on = rules.bTriggerOn[0] + rules.bTriggerOn[1] + rules.bTriggerOn[2];
    }
    EXPECT_EQ(rules.AllOn(), c.allOn) << c.clicks.size() << " clicks, " << on << " on";
  }
  // Without the sequence every click keeps the count even.
  TButcherGears::TRules rules;
  for (int k : {1, 2, 0, 2, 1, 0, 0, 2}) {
    rules.Click(k);
    if (rules.mSequence != 2) {
      EXPECT_EQ((rules.bTriggerOn[0] + rules.bTriggerOn[1] + rules.bTriggerOn[2]) % 2, 0);
    }
  }
}

struct TGearsBed : TGameBed {
  TButcherGears* Open() {
    TPuzzleLauncher::TRequest request;
    request.name = "butcher_gears";
    request.large = true;
    if (!Launcher()->Open(request)) return nullptr;
    Run(1000);
    return static_cast<TButcherGears*>(Launcher()->GetOpenHost()->GetPuzzle());
  }
  TPuzzleLauncher* Launcher() { return window->GetPuzzleLauncher(); }
  LS50::str Solved() { return window->GetChapter()->GetGlobalState("butcher_gears.solved", "-"); }
};

TEST(ButcherGears, ClicksWaitForTheIntroAndTheTurnAndTheSequenceSolvesAfterTwoSeconds) {
  TGearsBed bed;
  TButcherGears* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_FALSE(puzzle->ClickGear(0));  // the intro's two seconds
  bed.Run(1800);
  ASSERT_TRUE(puzzle->IsInputEnabled());
  for (int k : {0, 1, 0, 2, 1}) {
    ASSERT_TRUE(puzzle->ClickGear(k));
    bed.Run(13);
    EXPECT_FALSE(puzzle->ClickGear(k));  // turning
    bed.Run(400);
  }
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(puzzle->IsTriggerOn(k));
  bed.Run(400);  // the bolts slide home (238 px at about 667 px a second)
  for (int k = 0; k < 3; ++k) EXPECT_LE(puzzle->TriggerX(k), 532.0f);
  EXPECT_EQ(bed.Solved(), "-");
  bed.Run(1700);
  EXPECT_EQ(bed.Solved(), "true");
  bed.Run(800);
  EXPECT_FALSE(bed.Launcher()->GetOpenHost());
}

TEST(ButcherGears, SkipSlidesTheBoltsInAndClosesAfterOneAndAHalfSeconds) {
  TGearsBed bed;
  TButcherGears* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  bed.Run(1800);  // the intro shares the timer with the auto-solve
  bed.Launcher()->GetOpenHost()->Skip();
  bed.Run(600);
  for (int k = 0; k < 3; ++k) EXPECT_LE(puzzle->TriggerX(k), 532.0f);
  EXPECT_EQ(bed.Solved(), "-");
  bed.Run(1000);
  EXPECT_EQ(bed.Solved(), "true");
}

}  // namespace

// The dice pairs puzzle: the deal, pair timing, the solved record, and the
// deal and found pairs kept between openings (a broken saved deal is dealt
// again).
#include <gtest/gtest.h>

#include <lua.hpp>

#include "../gamewindow_bed.h"
#include "scene/chapter.h"
#include "puzzles/dices_puzzle.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_launcher.h"

namespace {

using TPos = std::pair<int, int>;

struct TDiceBed : TGameBed {
  TDices_Puzzle* Open(const char* name = "dices_puzzle") {
    TPuzzleLauncher::TRequest request;
    request.name = name;
    request.large = true;
    if (!Launcher()->Open(request)) return nullptr;
    Run(1000);
    return static_cast<TDices_Puzzle*>(Launcher()->GetOpenHost()->GetPuzzle());
  }
  void CloseIt() {
    Launcher()->GetOpenHost()->Close();
    Run(800);
  }
  TPuzzleLauncher* Launcher() { return window->GetPuzzleLauncher(); }
  LS50::str State(const LS50::str& key) { return window->GetChapter()->GetGlobalState(key, "-"); }
  void Set(const LS50::str& key, const LS50::str& value) { window->GetChapter()->SetGlobalState(key, value); }
  // The two dice of each symbol, as the deal laid them.
  std::vector<std::vector<TPos>> Pairs(TDices_Puzzle* puzzle) {
    std::vector<std::vector<TPos>> pairs(TDices_Puzzle::kSymbols);
    for (int i = 0; i < TDices_Puzzle::kColumns; ++i)
      for (int j = 0; j < TDices_Puzzle::kRows; ++j) pairs[puzzle->GetSymbolIndex(i, j)].push_back({i, j});
    return pairs;
  }
  // Turns up the pairs of the symbols [from, to), each waited out.
  void PlayPairs(TDices_Puzzle* puzzle, const std::vector<std::vector<TPos>>& pairs, int from, int to) {
    for (int k = from; k < to; ++k) {
      puzzle->Pick(pairs[k][0].first, pairs[k][0].second);
      puzzle->Pick(pairs[k][1].first, pairs[k][1].second);
      Run(1100);
    }
  }
};

TEST(DicesPuzzle, DealsEachSymbolOnTwoDiceAndKeepsTheDeal) {
  TDiceBed bed;
  TDices_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(bed.State("dices_puzzle.first_run.state"), "false");
  const auto pairs = bed.Pairs(puzzle);
  for (int k = 0; k < TDices_Puzzle::kSymbols; ++k) {
    ASSERT_EQ(pairs[k].size(), 2u) << "symbol " << k;
    EXPECT_EQ(bed.State(LS50::str::Printf("dices_puzzle.%d_%d_category", pairs[k][0].first, pairs[k][0].second)),
              LS50::str::Printf("%d", k));
  }
}

TEST(DicesPuzzle, WrongPairsTurnDownAfterHalfASecondRightOnesVanishAfterOne) {
  TDiceBed bed;
  TDices_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  const auto pairs = bed.Pairs(puzzle);
  const TPos a = pairs[0][0], b = pairs[1][0], a2 = pairs[0][1];
  EXPECT_TRUE(puzzle->Pick(a.first, a.second));
  EXPECT_FALSE(puzzle->Pick(a.first, a.second));  // already up
  EXPECT_TRUE(puzzle->Pick(b.first, b.second));
  EXPECT_FALSE(puzzle->Pick(a2.first, a2.second));  // a third die waits
  bed.Run(455);
  EXPECT_TRUE(puzzle->IsFaceUp(a.first, a.second));
  bed.Run(65);
  EXPECT_FALSE(puzzle->IsFaceUp(a.first, a.second));
  EXPECT_FALSE(puzzle->IsFaceUp(b.first, b.second));
  EXPECT_TRUE(puzzle->Pick(a.first, a.second));
  EXPECT_TRUE(puzzle->Pick(a2.first, a2.second));
  bed.Run(960);
  EXPECT_TRUE(puzzle->IsActive(a.first, a.second));
  bed.Run(65);
  EXPECT_FALSE(puzzle->IsActive(a.first, a.second));
  EXPECT_FALSE(puzzle->Pick(a.first, a.second));  // removed
  EXPECT_EQ(bed.State("dices_puzzle.dragon.category"), "complete");
}

TEST(DicesPuzzle, ReopeningKeepsFoundPairsAndSixPairsSolveAfterTwoSeconds) {
  TDiceBed bed;
  TDices_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  auto pairs = bed.Pairs(puzzle);
  bed.PlayPairs(puzzle, pairs, 0, 2);
  bed.CloseIt();
  ASSERT_FALSE(bed.Launcher()->GetOpenHost());
  puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(bed.Pairs(puzzle), pairs);
  for (int k = 0; k < TDices_Puzzle::kSymbols; ++k) {
    EXPECT_EQ(puzzle->IsComplete(k), k < 2);
    EXPECT_EQ(puzzle->IsActive(pairs[k][0].first, pairs[k][0].second), k >= 2);
  }
  bed.PlayPairs(puzzle, pairs, 2, TDices_Puzzle::kSymbols);
  EXPECT_EQ(bed.State("g.dices_puzzle.state"), "-");
  bed.Run(2000);
  EXPECT_EQ(bed.State("g.dices_puzzle.state"), "solved");
  bed.Run(800);
  EXPECT_FALSE(bed.Launcher()->GetOpenHost());
}

// A die state that is missing or no number reads as symbol 0: on a dragon
// die the deal and its found pairs stay.
TEST(DicesPuzzle, AnEmptyOrNonNumericDieStateReadsAsTheFirstSymbol) {
  for (const char* value : {"", "x"}) {
    SCOPED_TRACE(value);
    TDiceBed bed;
    TDices_Puzzle* puzzle = bed.Open();
    ASSERT_TRUE(puzzle);
    const auto pairs = bed.Pairs(puzzle);
    bed.PlayPairs(puzzle, pairs, 1, 2);
    bed.CloseIt();
    const LS50::str key = LS50::str::Printf("dices_puzzle.%d_%d_category", pairs[0][0].first, pairs[0][0].second);
    bed.Set(key, value);
    puzzle = bed.Open();
    ASSERT_TRUE(puzzle);
    EXPECT_EQ(bed.Pairs(puzzle), pairs);
    EXPECT_EQ(bed.State(key), LS50::str(value));
    EXPECT_TRUE(puzzle->IsComplete(1));
  }
}

TEST(DicesPuzzle, ABrokenSavedDealIsDealtAgain) {
  // "x" and "" read as 0, which puts a third die on the dragon unless the
  // die was one.
  const char* broken[] = {"9", "-1", "x", ""};
  for (const char* value : broken) {
    SCOPED_TRACE(value);
    TDiceBed bed;
    bed.Set("dices_puzzle.first_run.state", "false");
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j) bed.Set(LS50::str::Printf("dices_puzzle.%d_%d_category", i, j), "0");
    TDices_Puzzle* puzzle = bed.Open();  // "0" on all twelve is itself broken
    ASSERT_TRUE(puzzle);
    for (const auto& pair : bed.Pairs(puzzle)) EXPECT_EQ(pair.size(), 2u);
    const bool dragon = puzzle->GetSymbolIndex(2, 1) == 0;
    bed.CloseIt();
    if (dragon && (*value == 'x' || !*value)) continue;
    bed.Set("dices_puzzle.2_1_category", value);
    puzzle = bed.Open();
    ASSERT_TRUE(puzzle);
    for (const auto& pair : bed.Pairs(puzzle)) EXPECT_EQ(pair.size(), 2u);
    EXPECT_NE(bed.State("dices_puzzle.2_1_category"), value);
  }
}

// The bonus chapter's altar plays the same game under a name of its own: it
// takes the deal its scene laid in its own states, keeps its pairs and its
// solved record apart from the hall's dice, and shows its own help page.
TEST(DicesPuzzle, TheAltarsBoardPlaysTheDealItsSceneLaidUnderItsOwnStates) {
  TDiceBed bed;
  const int deal[4][3] = {{0, 1, 2}, {3, 4, 5}, {5, 4, 3}, {2, 1, 0}};
  bed.Set("altar_runes.first_run.state", "false");
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      bed.Set(LS50::str::Printf("altar_runes.%d_%d_category", i, j), LS50::str::Printf("%d", deal[i][j]));
  TDices_Puzzle* puzzle = bed.Open("altar_runes");
  ASSERT_TRUE(puzzle);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(puzzle->GetSymbolIndex(i, j), deal[i][j]) << i << "," << j;
  EXPECT_EQ(bed.State("dices_puzzle.first_run.state"), "-");
  EXPECT_EQ(bed.Launcher()->GetOpenHost()->GetFrame()->GetHelpName(), "altar_runes");
  bed.PlayPairs(puzzle, bed.Pairs(puzzle), 0, TDices_Puzzle::kSymbols);
  EXPECT_EQ(bed.State("altar_runes.bird.category"), "complete");
  bed.Run(2000);
  EXPECT_EQ(bed.State("g.altar_runes.state"), "solved");
  EXPECT_EQ(bed.State("g.dices_puzzle.state"), "-");
  EXPECT_EQ(bed.State("dices_puzzle.bird.category"), "-");
}

TEST(DicesPuzzle, SkipRecordsTheSolvedState) {
  TDiceBed bed;
  ASSERT_TRUE(bed.Open());
  bed.Launcher()->GetOpenHost()->Skip();
  EXPECT_EQ(bed.State("g.dices_puzzle.state"), "solved");
}

}  // namespace

// The carriage puzzle's rule table, its turning on the puzzle clock and the
// record of a win or a skip.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "../gamewindow_bed.h"
#include "scene/chapter.h"
#include "puzzles/carriage_puzzle.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_launcher.h"

namespace {

TEST(CarriageRules, ClicksTurnTheTabledPiecesAndEveryStartCanBeSolved) {
  struct {
    int piece;
    int before[4];
    int after[4];
  } cases[] = {
      {0, {3, 0, 0, 0}, {0, 1, 0, 0}},  // piece 1 from 3 is upright, and piece 2 turns too
      {1, {0, 3, 1, 0}, {0, 0, 2, 0}},
      {2, {1, 1, 1, 1}, {1, 1, 2, 1}},  // piece 3 alone
      {3, {0, 0, 0, 3}, {1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    int q[4] = {c.before[0], c.before[1], c.before[2], c.before[3]};
    TCarriagePuzzle::ApplyClick(q, c.piece);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q[i], c.after[i]) << "click " << c.piece << " piece " << i;
  }
  int all3[4] = {3, 3, 3, 3};
  TCarriagePuzzle::ApplyClick(all3, 1);
  TCarriagePuzzle::ApplyClick(all3, 3);
  EXPECT_TRUE(TCarriagePuzzle::IsSolved(all3));
  // Every start of quarter turns 1 or 3 has a solution of at most 3 clicks a piece.
  for (int start = 0; start < 16; ++start) {
    bool solved = false;
    for (int code = 0; code < 256 && !solved; ++code) {
      int q[4];
      for (int i = 0; i < 4; ++i) q[i] = (start >> i) & 1 ? 3 : 1;
      for (int i = 0; i < 4; ++i)
        for (int k = 0; k < ((code >> (2 * i)) & 3); ++k) TCarriagePuzzle::ApplyClick(q, i);
      solved = TCarriagePuzzle::IsSolved(q);
    }
    EXPECT_TRUE(solved) << "start " << start;
  }
}

struct TCarriageBed : TGameBed {
  TCarriagePuzzle* Open() {
    TPuzzleLauncher::TRequest request;
    request.name = "carriage_puzzle";
    request.large = true;
    if (!window->GetPuzzleLauncher()->Open(request)) return nullptr;
    Run(1000);  // wait and zoom-in
    return static_cast<TCarriagePuzzle*>(window->GetPuzzleLauncher()->GetOpenHost()->GetPuzzle());
  }
  bool Open_() { return window->GetPuzzleLauncher()->GetOpenHost() != nullptr; }
  LS50::str Win() { return window->GetChapter()->GetGlobalState("bg13.puzzle.state", "-"); }
};

TEST(CarriagePuzzle, TurnsTakeAboutHalfASecondAndSolvingRecordsTheWin) {
  TCarriageBed bed;
  TCarriagePuzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  ASSERT_EQ(bed.window->GetPuzzleLauncher()->GetOpenHost()->GetState(), TPuzzle_base::kRunning);
  int q[4];
  for (int i = 0; i < 4; ++i) {
    q[i] = puzzle->GetQuarters(i);
    EXPECT_TRUE(q[i] == 1 || q[i] == 3);
  }
  // Turn piece 3 once: a second click while it turns is refused.
  EXPECT_TRUE(puzzle->StartTurn(2));
  EXPECT_FALSE(puzzle->StartTurn(0));
  bed.Run(390);
  EXPECT_EQ(puzzle->GetQuarters(2), q[2]);
  bed.Run(260);
  EXPECT_EQ(puzzle->GetQuarters(2), (q[2] + 1) % 4);
  q[2] = (q[2] + 1) % 4;
  // The fewest clicks the table says right every piece, played one by one.
  int best = -1, bestTotal = 99;
  for (int code = 0; code < 256; ++code) {
    int t[4] = {q[0], q[1], q[2], q[3]}, total = 0;
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < ((code >> (2 * i)) & 3); ++k, ++total) TCarriagePuzzle::ApplyClick(t, i);
    if (TCarriagePuzzle::IsSolved(t) && total < bestTotal) {
      best = code;
      bestTotal = total;
    }
  }
  ASSERT_GE(best, 0);
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < ((best >> (2 * i)) & 3); ++k) {
      EXPECT_EQ(bed.Win(), "-");
      ASSERT_TRUE(puzzle->StartTurn(i));
      bed.Run(700);
    }
  EXPECT_EQ(bed.Win(), "win");
  bed.Run(700);
  EXPECT_FALSE(bed.Open_());
}

TEST(CarriagePuzzle, SkipRecordsTheWinLikeSolving) {
  TCarriageBed bed;
  TCarriagePuzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  bed.window->GetPuzzleLauncher()->GetOpenHost()->SetSkipped(true);
  bed.window->GetPuzzleLauncher()->GetOpenHost()->Skip();
  EXPECT_EQ(bed.Win(), "win");
  bed.Run(700);
  EXPECT_FALSE(bed.Open_());
  EXPECT_EQ(bed.window->GetChapter()->GetGlobalState("puzzle.carriage_puzzle.solved", "-"), "true");
}

}  // namespace

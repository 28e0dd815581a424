// The tic-tac-toe match on a manual clock: the intro, a move and the
// computer's reply, a won game and its tally, the third win (key, solved,
// nothing counted again), the third loss, skip, and the board kept across
// openings.
#include "gui/gui.h"
#include <gtest/gtest.h>

#include "platform/event.h"
#include "puzzle_bed.h"
#include "gui/puzzle_buttons.h"
#include "gui/puzzle_mode_panel.h"
#include "puzzles/tictactoes_puzzle.h"

namespace {

struct TTicBed : TPuzzleKitBed {
  // Seeds the board ('x', 'o', '.'; rows top to bottom) and the counts of a
  // later opening.
  void Seed(const char* r0, const char* r1, const char* r2, int wins, int losses, int turns) {
    SetState("tictactoes_puzzle.first_run.state", "false");
    const char* rows[3] = {r0, r1, r2};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        SetState(LS50::str::Printf("tictactoes_puzzle.%d_%d_category", c, r),
            rows[r][c] == 'x' ? "1" : rows[r][c] == 'o' ? "2" : "0");
    SetState("tictactoes_puzzle.wins", LS50::str::Printf("%d", wins));
    SetState("tictactoes_puzzle.loses", LS50::str::Printf("%d", losses));
    SetState("tictactoes_puzzle.turns", LS50::str::Printf("%d", turns));
  }
  LS50::str Cell(int c, int r) { return State(LS50::str::Printf("tictactoes_puzzle.%d_%d_category", c, r)); }
  TTicTacToes_Puzzle* Open() { return TPuzzleKitBed::Open<TTicTacToes_Puzzle>("tictactoes_puzzle"); }
};

TEST(TicTacToesPuzzle, FirstOpeningDrawsTheGridForFiveSecondsBeforeAnyMove) {
  TTicBed bed;
  TTicTacToes_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(bed.State("tictactoes_puzzle.first_run.state"), "false");
  EXPECT_EQ(bed.Cell(2, 0), "0");
  EXPECT_TRUE(puzzle->IsIntroRunning());
  puzzle->ClickCell(1, 1);
  EXPECT_TRUE(puzzle->mCells[1][1].bFree);
  // One step a second: the board fades in, then the lines one by one.
  const int phases[] = {1, 2, 3, 4};
  for (int phase : phases) {
    bed.Run(1000);
    EXPECT_EQ(puzzle->GetIntroPhase(), phase);
  }
  bed.Run(1000);
  EXPECT_FALSE(puzzle->IsIntroRunning());
  puzzle->ClickCell(1, 1);
  EXPECT_FALSE(puzzle->mCells[1][1].bFree);
}

TEST(TicTacToesPuzzle, AMoveIsKeptAndTheNoughtFollowsAfterOneAndAHalfSeconds) {
  TTicBed bed;
  bed.Seed("...", "...", "...", 0, 0, 0);
  TTicTacToes_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->ClickCell(2, 0);  // top right: column 2, row 0
  EXPECT_EQ(bed.Cell(2, 0), "1");
  EXPECT_EQ(bed.State("tictactoes_puzzle.turns"), "1");
  EXPECT_FALSE(puzzle->IsPlayerTurn());
  puzzle->ClickCell(0, 2);  // not the player's turn
  EXPECT_EQ(bed.Cell(0, 2), "0");
  bed.Run(1400);
  int noughts = 0;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) noughts += bed.Cell(c, r) == "2";
  EXPECT_EQ(noughts, 0);
  bed.Run(200);
  const TCellRef reply = puzzle->mComputerCell;
  EXPECT_EQ(bed.Cell(reply.column, reply.row), "2");
  EXPECT_NE(reply.column, 2);  // the first reply shares neither column nor row
  EXPECT_NE(reply.row, 0);
  EXPECT_FALSE(puzzle->IsPlayerTurn());
  bed.Run(1000);
  EXPECT_TRUE(puzzle->IsPlayerTurn());
  EXPECT_FLOAT_EQ(puzzle->GetCellAlpha(reply.column, reply.row), 1.0f);
}

TEST(TicTacToesPuzzle, AWonGameAddsAGrowingTallyAndANewBoard) {
  TTicBed bed;
  bed.Seed("xx.", "oo.", "...", 0, 1, 2);
  TTicTacToes_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_TRUE(puzzle->IsPointShown(3));  // the loss of the restored match
  puzzle->ClickCell(2, 0);
  bed.Run(1000);
  EXPECT_TRUE(puzzle->IsPointShown(0));
  EXPECT_LE(puzzle->GetPointHeight(0), TTicTacToes_Puzzle::kPointHeight);
  EXPECT_LT(puzzle->GetCellAlpha(0, 0), 0.5f);
  bed.Run(1100);
  EXPECT_EQ(bed.State("tictactoes_puzzle.wins"), "1");
  EXPECT_EQ(bed.State("tictactoes_puzzle.turns"), "0");
  EXPECT_EQ(bed.Cell(0, 0), "0");
  EXPECT_TRUE(puzzle->IsPlayerTurn());
  bed.Run(1000);
  EXPECT_EQ(puzzle->GetPointHeight(0), TTicTacToes_Puzzle::kPointHeight);  // clamped to the texture
}

TEST(TicTacToesPuzzle, TheThirdWinDropsTheKeyAndNothingCountsAgainLater) {
  TTicBed bed;
  bed.Seed("xx.", "oo.", "...", 2, 0, 2);
  TTicTacToes_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->ClickCell(2, 0);
  bed.Run(2100);
  EXPECT_EQ(bed.State("tictactoes_puzzle.ready.state"), "true");
  EXPECT_EQ(bed.State("tictactoes_puzzle.wins"), "2");
  bed.Run(1000);
  EXPECT_LT(puzzle->GetBlindX(), -50.0f);
  bed.Run(1200);
  EXPECT_EQ(bed.State("g.tictactoes_puzzle.state"), "solved");
  bed.Run(1500);
  EXPECT_FALSE(bed.Host());
  // A later opening: the key waits, three tallies stand, and replaying the
  // won board never counts a fourth win.
  bed.SetState("g.tictactoes_puzzle.state", "-");
  puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_TRUE(puzzle->IsReady());
  EXPECT_FLOAT_EQ(puzzle->GetBlindX(), -120.0f);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(puzzle->IsPointShown(i));
  // Beside the key the normal cursor is held against the cursor's own reset.
  OverlayCursor* cursor = OverlayCursor::Instance();
  cursor->SetCursor("cur_take", true, true);
  puzzle->OnMouseMove(LS50::TPoint(900, 700));
  EXPECT_EQ(cursor->GetKind(), 0);
  EXPECT_TRUE(cursor->IsKindKept());
  bed.Run(6000);
  EXPECT_EQ(bed.State("tictactoes_puzzle.wins"), "2");
  EXPECT_EQ(puzzle->mWins, 3);
  EXPECT_TRUE(bed.Host());
}

TEST(TicTacToesPuzzle, TheThirdLossWipesTheTalliesAndCloses) {
  TTicBed bed;
  bed.Seed("oo.", "x..", "..x", 2, 2, 2);
  TTicTacToes_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->ClickCell(1, 2);  // threatens (0, 2); the computer wins at (2, 0)
  bed.Run(1600);
  EXPECT_EQ(bed.Cell(2, 0), "2");
  bed.Run(3200);
  EXPECT_EQ(bed.State("tictactoes_puzzle.try_again"), "true");
  EXPECT_EQ(bed.State("tictactoes_puzzle.wins"), "0");
  EXPECT_EQ(bed.State("tictactoes_puzzle.loses"), "0");
  EXPECT_EQ(bed.Cell(0, 0), "0");
  bed.Run(1500);
  EXPECT_FALSE(bed.Host());
}

TEST(TicTacToesPuzzle, ClosingBeforeTheReplyKeepsTheBoardAndGivesThePlayerTheMove) {
  TTicBed bed;
  bed.Seed("...", "...", "...", 1, 0, 0);
  TTicTacToes_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->ClickCell(1, 1);
  bed.CloseIt();
  ASSERT_FALSE(bed.Host());
  puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_FALSE(puzzle->mCells[1][1].bFree);
  EXPECT_TRUE(puzzle->mCells[1][1].bOwnerX);
  EXPECT_EQ(puzzle->mTurns, 1);
  EXPECT_EQ(puzzle->mWins, 1);
  EXPECT_TRUE(puzzle->IsPointShown(0));
  EXPECT_TRUE(puzzle->IsPlayerTurn());
}

TEST(TicTacToesPuzzle, DamagedCountsStartTheMatchAgain) {
  TTicBed bed;
  bed.Seed("...", "...", "...", 4, 0, 0);
  TTicTacToes_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(puzzle->mWins, 0);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(puzzle->IsPointShown(i));
}

TEST(TicTacToesPuzzle, SkipOpensTheBlindDropsTheKeyAndSolvesAfterTwoSeconds) {
  TTicBed bed;
  bed.Seed("...", "...", "...", 0, 0, 0);
  TTicTacToes_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  bed.SkipIt();
  bed.Run(700);
  EXPECT_FLOAT_EQ(puzzle->GetBlindX(), -120.0f);
  EXPECT_EQ(bed.State("g.tictactoes_puzzle.state"), "-");
  bed.Run(1400);
  EXPECT_EQ(bed.State("g.tictactoes_puzzle.state"), "solved");
  bed.Run(1500);
  EXPECT_FALSE(bed.Host());
  EXPECT_EQ(bed.State("puzzle.tictactoes_puzzle.solved"), "true");
}

// The slate takes every click; the display's controls lie over it, so its
// charged skip button still skips through the window tree.
TEST(TicTacToesPuzzle, TheDisplaysSkipButtonIsReachedOverAPuzzleThatTakesEveryClick) {
  TTicBed bed;
  bed.Seed("...", "...", "...", 0, 0, 0);
  ASSERT_TRUE(bed.Open());
  auto* display = static_cast<TGui*>(bed.Host()->GetGui())->GetPuzzleModePanel();
  ASSERT_TRUE(display);
  TPuzzle_Skip_Button_Large* skip = display->GetSkipButton();
  skip->SetRect(0, 0, 150, 150);
  bed.Run(210000);
  ASSERT_TRUE(skip->IsReady());
  bed.manager->HandleEvent(LS50::MakeTEvent(1, 0, LS50::TPoint(83, 73), 0));
  EXPECT_TRUE(bed.Host()->IsSkipped());
  bed.Run(2100);
  EXPECT_EQ(bed.State("g.tictactoes_puzzle.state"), "solved");
}

}  // namespace

// The chip board: the first layout, picking up, exchanging and returning
// chips with their 0.25 s flights, the gemstone from the hand, the cells
// kept between openings.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "../gamewindow_bed.h"
#include "scene/chapter.h"
#include "puzzles/dicegame_puzzle.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_launcher.h"

namespace {

struct TChipBed : TGameBed {
  TDiceGame_Puzzle* Open() {
    TPuzzleLauncher::TRequest request;
    request.name = "dicegame_puzzle";
    request.large = true;
    if (!Launcher()->Open(request)) return nullptr;
    Run(1000);
    return static_cast<TDiceGame_Puzzle*>(Launcher()->GetOpenHost()->GetPuzzle());
  }
  void CloseIt() {
    Launcher()->GetOpenHost()->Close();
    Run(800);
  }
  TPuzzleLauncher* Launcher() { return window->GetPuzzleLauncher(); }
  LS50::str State(const LS50::str& key) { return window->GetChapter()->GetGlobalState(key, "-"); }
  LS50::str Cell(int i, int j) { return State(LS50::str::Printf("dicegame_puzzle.chip_%d_%d", i, j)); }
};

const LS50::TPoint kAnywhere(10, 10);

TEST(DiceGamePuzzle, FirstLayoutAndMoveLegality) {
  TChipBed bed;
  TDiceGame_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(bed.Cell(0, 0), "1");
  EXPECT_EQ(bed.Cell(2, 2), "2");
  EXPECT_EQ(bed.Cell(5, 5), "3");
  EXPECT_EQ(bed.Cell(7, 7), "0");
  // An empty cell with nothing held is passed over.
  EXPECT_FALSE(puzzle->ClickCell(4, 4, kAnywhere));
  EXPECT_FALSE(puzzle->IsHolding());
  // Pick up, then the chip's own cell is passed over and off the board it flies back.
  EXPECT_TRUE(puzzle->ClickCell(0, 0, kAnywhere));
  EXPECT_TRUE(puzzle->IsHolding());
  EXPECT_FALSE(puzzle->IsShown(0, 0));
  EXPECT_FALSE(puzzle->ClickCell(0, 0, kAnywhere));
  puzzle->ClickOff(kAnywhere);
  EXPECT_TRUE(puzzle->IsMoving());
  EXPECT_TRUE(puzzle->ClickCell(2, 2, kAnywhere));  // ignored while moving
  EXPECT_FALSE(puzzle->IsHolding());
  bed.Run(260);
  EXPECT_FALSE(puzzle->IsMoving());
  EXPECT_TRUE(puzzle->IsShown(0, 0));
  EXPECT_EQ(bed.Cell(0, 0), "1");
  // Onto an empty cell: both states at the click, only the target shows after the flight.
  puzzle->ClickCell(0, 0, kAnywhere);
  EXPECT_TRUE(puzzle->ClickCell(7, 7, kAnywhere));
  EXPECT_EQ(bed.Cell(0, 0), "0");
  EXPECT_EQ(bed.Cell(7, 7), "1");
  bed.Run(260);
  EXPECT_TRUE(puzzle->IsShown(7, 7));
  EXPECT_FALSE(puzzle->IsShown(0, 0));
  // Onto an occupied cell: the chips exchange.
  puzzle->ClickCell(7, 7, kAnywhere);
  puzzle->ClickCell(2, 2, kAnywhere);
  bed.Run(260);
  EXPECT_EQ(puzzle->GetKind(2, 2), 1);
  EXPECT_EQ(puzzle->GetKind(7, 7), 2);
  EXPECT_TRUE(puzzle->IsShown(2, 2) && puzzle->IsShown(7, 7));
  // Kept for the next opening.
  bed.CloseIt();
  puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(puzzle->GetKind(2, 2), 1);
  EXPECT_EQ(puzzle->GetKind(7, 7), 2);
  EXPECT_EQ(puzzle->GetKind(0, 0), 0);
}

TEST(DiceGamePuzzle, OnlyTheGemstoneInTheHandPlacesTheGemstoneChipAndOnlyOnce) {
  TChipBed bed;
  TDiceGame_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  OverlayCursor* cursor = OverlayCursor::Instance();
  cursor->SetItemInHand("bg1.other", LS50::TSprite::Create(0, LS50::TTexturePtr()));
  EXPECT_FALSE(puzzle->ClickCell(4, 4, kAnywhere));
  cursor->SetItemInHand("bg1.gemstone", LS50::TSprite::Create(0, LS50::TTexturePtr()));
  EXPECT_TRUE(puzzle->ClickCell(4, 4, kAnywhere));
  EXPECT_EQ(puzzle->GetKind(4, 4), 3);
  EXPECT_EQ(bed.Cell(4, 4), "3");
  EXPECT_EQ(bed.State("dicegame_puzzle.chip_placed.state"), "placed");
  EXPECT_FALSE(cursor->IsItemInHand());
  cursor->SetItemInHand("bg1.gemstone", LS50::TSprite::Create(0, LS50::TTexturePtr()));
  EXPECT_FALSE(puzzle->ClickCell(3, 3, kAnywhere));
  EXPECT_EQ(puzzle->GetKind(3, 3), 0);
}

// Whatever number a cell was saved with is the chip that lies there; the
// rest of the board is kept as it was.
TEST(DiceGamePuzzle, ASavedCellIsRestoredAsTheChipOfItsNumber) {
  const struct {
    const char* value;
    int kind;
  } kCases[] = {{"2", 2}, {"4", 4}, {"-1", -1}, {"x", 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    TChipBed bed;
    ASSERT_TRUE(bed.Open());
    bed.CloseIt();
    bed.window->GetChapter()->SetGlobalState("dicegame_puzzle.chip_6_6", c.value);
    TDiceGame_Puzzle* puzzle = bed.Open();
    ASSERT_TRUE(puzzle);
    EXPECT_EQ(puzzle->GetKind(6, 6), c.kind);
    EXPECT_EQ(puzzle->IsShown(6, 6), c.kind != 0);
    EXPECT_EQ(puzzle->GetKind(0, 0), 1);
    EXPECT_EQ(puzzle->GetKind(2, 2), 2);
  }
}

TEST(DiceGamePuzzle, SkipRecordsTheSolvedState) {
  TChipBed bed;
  ASSERT_TRUE(bed.Open());
  bed.Launcher()->GetOpenHost()->Skip();
  EXPECT_EQ(bed.State("g.dicegame_puzzle.state"), "solved");
}

}  // namespace

// The cash register: the "H" that opens it, the plate's squares and bars,
// a key press's timings and record, the keys from the bag, the drawer's
// opening, taking the gear and the ruby, reopening, the skip and the close
// plate.
#include <gtest/gtest.h>

#include "named_puzzle_bed.h"
#include "puzzles/cash_register.h"
#include "puzzles/puzzle_frame.h"

namespace {

using TBed = TNamedPuzzleBed<TCashRegister_Puzzle>;

// Keys written row by row from the top: 'x' down, '.' up; [column][row].
void Keys(const char* rows, bool pressed[3][3]) {
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) pressed[i][j] = rows[j * 4 + i] == 'x';
}

TEST(CashRegisterRules, OnlyTheSevenKeysOfAnHOpenTheDrawer) {
  struct {
    const char* keys;
    bool opens;
  } cases[] = {{"x.x xxx x.x", true},  {"xxx xxx x.x", false}, {"x.x xxx xxx", false}, {"x.x x.x x.x", false},
               {"xxx xxx xxx", false}, {"... ... ...", false}, {"xxx x.x xxx", false}, {"x.x xxx .xx", false}};
  for (const auto& c : cases) {
    bool pressed[3][3];
    Keys(c.keys, pressed);
    EXPECT_EQ(TCashRegister_Puzzle::IsOpeningPattern(pressed), c.opens) << c.keys;
  }
}

TEST(CashRegisterRules, BarsJoinNeighbouringPressedKeys) {
  bool pressed[3][3], rowBars[2][3], columnBars[3][2];
  Keys("x.x xxx x.x", pressed);
  TCashRegister_Puzzle::Pattern(pressed, rowBars, columnBars);
  // The "H": the cross bar on the middle row, both uprights whole.
  const bool wantRow[2][3] = {{false, true, false}, {false, true, false}};
  const bool wantColumn[3][2] = {{true, true}, {false, false}, {true, true}};
  for (int m = 0; m < 2; ++m)
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(rowBars[m][k], wantRow[m][k]) << "row bar " << m << "," << k;
      EXPECT_EQ(columnBars[k][m], wantColumn[k][m]) << "column bar " << k << "," << m;
    }
  Keys("xx. ... ..x", pressed);
  TCashRegister_Puzzle::Pattern(pressed, rowBars, columnBars);
  EXPECT_TRUE(rowBars[0][0]);
  EXPECT_FALSE(rowBars[1][0] || rowBars[1][2] || columnBars[2][1]);
}

void PlaceBothKeys(TBed& bed) {
  bed.SetState("cashregister_puzzle.placed.state", "placed");
  bed.SetState("cashregister_puzzle.placed2.state", "placed");
}

// Presses each key whose state differs from the H's, one press at a time.
void EnterH(TBed& bed, TCashRegister_Puzzle* puzzle) {
  bool h[3][3];
  Keys("x.x xxx x.x", h);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (puzzle->IsPressed(i, j) != h[i][j]) {
        puzzle->ClickKey(i, j);
        bed.Run(800);
      }
}

TEST(CashRegisterPuzzle, AKeyPressTogglesAfterAQuarterSecondAndThePlateShowsItAfterTheSlide) {
  TBed bed("cashregister_puzzle");
  PlaceBothKeys(bed);
  TCashRegister_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(bed.State("cashregister_puzzle.first_run.state"), "false");
  puzzle->ClickKey(1, 1);
  puzzle->ClickKey(0, 1);  // a second key while the first is under way is not taken
  bed.Run(208);
  EXPECT_FALSE(puzzle->IsPressed(1, 1));
  bed.Run(52);
  EXPECT_TRUE(puzzle->IsPressed(1, 1));
  EXPECT_FALSE(puzzle->IsPressed(0, 1));
  EXPECT_EQ(bed.State("cashregister_puzzle.1_1_category"), "true");
  EXPECT_FALSE(puzzle->IsSquareShown(1, 1));  // the figure changes behind the cover
  EXPECT_TRUE(puzzle->IsBusy());
  bed.Run(520);
  EXPECT_TRUE(puzzle->IsSquareShown(1, 1));
  EXPECT_FALSE(puzzle->IsBusy());
  puzzle->ClickKey(1, 1);
  bed.Run(800);
  EXPECT_FALSE(puzzle->IsPressed(1, 1));
  EXPECT_EQ(bed.State("cashregister_puzzle.1_1_category"), "false");
}

TEST(CashRegisterPuzzle, TheHOpensTheDrawerAndTakingGearAndRubySolvesIt) {
  TBed bed("cashregister_puzzle");
  PlaceBothKeys(bed);
  TCashRegister_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->ClickKey(1, 0);
  bed.Run(800);
  puzzle->PullHandle();  // one key down: stuck
  EXPECT_FALSE(puzzle->IsOpen());
  EnterH(bed, puzzle);
  puzzle->PullHandle();
  EXPECT_TRUE(puzzle->IsOpen());
  bed.Run(260);
  EXPECT_FALSE(puzzle->IsOpened());
  bed.Run(65);
  EXPECT_TRUE(puzzle->IsOpened());
  EXPECT_EQ(bed.State("cashregister_puzzle.open.state"), "true");
  puzzle->ClickKey(0, 0);  // the keys are blocked for good
  bed.Run(300);
  EXPECT_TRUE(puzzle->IsPressed(0, 0));
  puzzle->TakeGear();
  EXPECT_EQ(bed.State("item.missing_gear.grobj"), "found");
  EXPECT_EQ(bed.State("g.cashregister_puzzle.state"), "-");
  puzzle->TakeRuby();
  EXPECT_EQ(bed.State("g.cashregister_puzzle.state"), "solved");
  bed.Run(1500);
  EXPECT_FALSE(bed.IsOpen());
}

TEST(CashRegisterPuzzle, GearAndRubyCanBeTakenWhileTheDrawerSlidesOut) {
  TBed bed("cashregister_puzzle");
  PlaceBothKeys(bed);
  TCashRegister_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EnterH(bed, puzzle);
  puzzle->PullHandle();
  bed.Run(130);
  ASSERT_FALSE(puzzle->IsOpened());
  puzzle->TakeGear();
  EXPECT_EQ(bed.State("item.missing_gear.grobj"), "found");
  puzzle->TakeRuby();
  EXPECT_EQ(bed.State("g.cashregister_puzzle.state"), "solved");
}

TEST(CashRegisterPuzzle, ReopeningRestoresPressedKeysTheOpenDrawerAndTakenItems) {
  TBed bed("cashregister_puzzle");
  PlaceBothKeys(bed);
  TCashRegister_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->ClickKey(2, 1);
  bed.Run(800);
  bed.CloseIt();
  ASSERT_FALSE(bed.IsOpen());
  puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_TRUE(puzzle->IsPressed(2, 1));
  EXPECT_TRUE(puzzle->IsSquareShown(2, 1));
  EnterH(bed, puzzle);
  puzzle->PullHandle();
  bed.Run(400);
  puzzle->TakeGear();
  bed.CloseIt();
  puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_TRUE(puzzle->IsOpened());
  puzzle->TakeGear();  // taken before: hidden, nothing happens
  EXPECT_EQ(bed.State("g.cashregister_puzzle.state"), "-");
  puzzle->TakeRuby();
  EXPECT_EQ(bed.State("g.cashregister_puzzle.state"), "solved");
}

TEST(CashRegisterPuzzle, MissingKeysComeFromTheHandAndOnlyTheRightItemFits) {
  TBed bed("cashregister_puzzle");
  TCashRegister_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(bed.Launcher()->GetOpenHost()->GetFrame()->GetHelpName(), "");  // no help while keys are missing
  EXPECT_FALSE(puzzle->UseKeyItem(1));  // empty hand
  bed.Hold("item.coin");
  EXPECT_TRUE(puzzle->UseKeyItem(1));
  EXPECT_FALSE(puzzle->IsKeyPlaced(1));
  EXPECT_EQ(OverlayCursor::Instance()->GetItemInHand(), "item.coin");
  bed.Hold("item.cash_register_button2");
  EXPECT_TRUE(puzzle->UseKeyItem(1));  // either key fits either slot
  EXPECT_TRUE(puzzle->IsKeyPlaced(1));
  EXPECT_EQ(bed.State("cashregister_puzzle.placed.state"), "placed");
  EXPECT_EQ(OverlayCursor::Instance()->GetItemInHand(), "");
  bed.Hold("item.cash_register_button");
  EXPECT_TRUE(puzzle->UseKeyItem(2));
  EXPECT_EQ(bed.State("cashregister_puzzle.placed2.state"), "placed");
  EXPECT_EQ(bed.Launcher()->GetOpenHost()->GetFrame()->GetHelpName(), "cashreg");
}

TEST(CashRegisterPuzzle, SkipOpensTheDrawerAndTheItemsStillHaveToBeTaken) {
  TBed bed("cashregister_puzzle");
  PlaceBothKeys(bed);
  TCashRegister_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  bed.Launcher()->GetOpenHost()->Skip();
  EXPECT_EQ(bed.State("cashregister_puzzle.open.state"), "true");
  bed.Run(400);
  ASSERT_TRUE(bed.IsOpen());
  EXPECT_TRUE(puzzle->IsOpened());
  puzzle->TakeRuby();
  puzzle->TakeGear();
  EXPECT_EQ(bed.State("g.cashregister_puzzle.state"), "solved");
}

}  // namespace

namespace {

// The close plate lies above the display's bottom bar (which takes every
// click from y 704 down): a click on it closes the register, one beside it
// does not.
TEST(CashRegisterPuzzle, TheClosePlateAboveTheBottomBarClosesIt) {
  TBed bed("cashregister_puzzle");
  TCashRegister_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  for (LS50::TPoint beside : {LS50::TPoint(469, 660), LS50::TPoint(569, 619), LS50::TPoint(670, 660)}) {
    puzzle->OnMouseDown(beside);
    bed.Run(800);
    ASSERT_TRUE(bed.IsOpen()) << beside.x << "," << beside.y;
  }
  EXPECT_TRUE(puzzle->OnMouseDown(LS50::TPoint(569, 660)));
  bed.Run(800);
  EXPECT_FALSE(bed.IsOpen());
}

}  // namespace

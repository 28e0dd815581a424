// The slot machine: the winning offsets, spins that always stop at 0, 6
// and 0, drum steps, sticking and taking off sevens, the win and the
// prize, saved stickers and frames (broken ones refused), offsets of
// stickers not stuck in this opening, the skip.
#include <gtest/gtest.h>

#include "named_puzzle_bed.h"
#include "puzzles/slot_machine.h"

namespace {

using TBed = TNamedPuzzleBed<TAvtomat>;

TEST(SlotMachineRules, OneSevenAtSixOnAnyStickerAndTheOthersAtZeroWin) {
  struct {
    int offsets[3];
    bool wins;
  } cases[] = {{{6, 0, 0}, true},   {{0, 6, 0}, true},  {{0, 0, 6}, true},  {{0, 0, 0}, false},
               {{6, 6, 0}, false},  {{-1, 6, 0}, false}, {{6, 0, -1}, false}, {{-1, -1, -1}, false}};
  for (const auto& c : cases)
    EXPECT_EQ(TAvtomat::IsWinningOffsets(c.offsets), c.wins) << c.offsets[0] << "," << c.offsets[1] << "," << c.offsets[2];
  // A seven is at its window (frame 0) exactly when its drum is back where it was stuck.
  for (int offset = 0; offset < 18; ++offset)
    for (int frame = 0; frame < 18; ++frame) EXPECT_EQ(TAvtomat::SevenFrame(frame, offset) == 0, frame == offset);
}

TEST(SlotMachinePuzzle, ASpinTakesThreeAndAHalfSecondsAndStopsAtZeroSixZero) {
  TBed bed("automat_puzzle");
  bed.SetState("avtomat_coin_paid", "true");
  bed.SetState("avtomat.current_baraban_frame_0", "5");
  TAvtomat* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(puzzle->GetDrumFrame(0), 5);
  EXPECT_EQ(puzzle->GetDrumFrame(1), 15);
  puzzle->PullHandle();
  EXPECT_TRUE(puzzle->IsAnimating());
  bed.Run(3380);
  EXPECT_TRUE(puzzle->IsAnimating());
  bed.Run(260);
  EXPECT_FALSE(puzzle->IsAnimating());
  EXPECT_EQ(puzzle->GetDrumFrame(0), 0);
  EXPECT_EQ(puzzle->GetDrumFrame(1), 6);
  EXPECT_EQ(puzzle->GetDrumFrame(2), 0);
  EXPECT_FALSE(puzzle->IsWon());  // no sevens: nothing stuck in this opening counts
}

TEST(SlotMachinePuzzle, DrumStepsMoveThreeFramesAndSevensComeAndGoThroughTheWindows) {
  TBed bed("automat_puzzle");
  OverlayCursor::Instance();
  TAvtomat* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->PullHandle();  // not paid: nothing spins
  EXPECT_FALSE(puzzle->IsAnimating());
  puzzle->ClickCaseButton();
  ASSERT_TRUE(puzzle->IsCaseOpen());
  const int start = puzzle->GetDrumFrame(1);
  EXPECT_EQ(start % 3, 0);
  puzzle->StepDrum(1, true);
  bed.Run(130);
  EXPECT_EQ(puzzle->GetDrumFrame(1), (start + 15) % 18);
  puzzle->StepDrum(1, false);
  bed.Run(130);
  puzzle->StepDrum(1, false);
  bed.Run(130);
  EXPECT_EQ(puzzle->GetDrumFrame(1), (start + 3) % 18);
  puzzle->PickSticker(2);
  EXPECT_EQ(OverlayCursor::Instance()->GetItemInHand(), "item.bo2_sticker_2");
  EXPECT_EQ(bed.State("avtomat_sticker_2"), "true");
  puzzle->ClickDrumWindow(1);
  const int at = puzzle->GetDrumFrame(1);
  EXPECT_TRUE(puzzle->IsStuck(2));
  EXPECT_EQ(puzzle->GetOffset(2), at);
  EXPECT_EQ(bed.State("avtomat.7_sticked_offset_2"), LS50::str::Printf("%d", 18 + at));
  EXPECT_EQ(OverlayCursor::Instance()->GetItemInHand(), "");
  puzzle->StepDrum(1, false);
  bed.Run(130);
  EXPECT_EQ(puzzle->GetSevenFrame(2, 1), 3);  // the seven turns with its drum
  puzzle->ClickDrumWindow(1);  // empty hand, but the seven is not at the window
  EXPECT_TRUE(puzzle->IsStuck(2));
  puzzle->StepDrum(1, true);
  bed.Run(130);
  puzzle->ClickDrumWindow(1);
  EXPECT_FALSE(puzzle->IsStuck(2));
  EXPECT_EQ(OverlayCursor::Instance()->GetItemInHand(), "item.bo2_sticker_2");
  EXPECT_EQ(bed.State("avtomat.7_sticked_offset_2"), "-1");
  EXPECT_EQ(puzzle->GetOffset(2), at);  // the latest sticking still counts
}

TEST(SlotMachinePuzzle, SavedSevensThatMatchTheStopsWinAndTakingTheCheeseSolvesIt) {
  TBed bed("automat_puzzle");
  for (int s = 0; s < 3; ++s) bed.SetState(LS50::str::Printf("avtomat_sticker_%d", s), "true");
  bed.SetState("avtomat.7_sticked_offset_0", "24");  // drum 1 at frame 6
  bed.SetState("avtomat.7_sticked_offset_1", "0");   // drum 0 at frame 0
  bed.SetState("avtomat.7_sticked_offset_2", "36");  // drum 2 at frame 0
  bed.SetState("avtomat_coin_paid", "true");
  TAvtomat* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(puzzle->GetStuckDrum(0), 1);
  EXPECT_EQ(puzzle->GetOffset(0), 6);
  EXPECT_EQ(puzzle->GetSevenFrame(0, 1), (15 - 6 + 18) % 18);
  puzzle->PullHandle();
  bed.Run(3640);
  EXPECT_EQ(bed.State("avtomat.win"), "true");
  EXPECT_FALSE(puzzle->IsWon());  // the cheese slides out over a second
  bed.Run(1040);
  EXPECT_TRUE(puzzle->IsWon());
  puzzle->ClickCaseButton();  // after the win only the cheese is taken
  EXPECT_FALSE(puzzle->IsCaseOpen());
  puzzle->TakePrize();
  bed.Run(26);
  EXPECT_EQ(bed.State("avtomat.solved"), "true");
  bed.Run(1000);
  EXPECT_FALSE(bed.IsOpen());
  EXPECT_EQ(bed.State("avtomat.current_baraban_frame_1"), "6");
  EXPECT_EQ(bed.State("avtomat.puzzle.closed"), "true");
}

TEST(SlotMachinePuzzle, ReopeningKeepsFramesAndStickersAndBrokenSavesAreRefused) {
  TBed bed("automat_puzzle");
  bed.SetState("avtomat_coin_paid", "true");
  TAvtomat* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->PullHandle();
  bed.Run(3700);
  bed.CloseIt();
  puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(puzzle->GetDrumFrame(0), 0);
  EXPECT_EQ(puzzle->GetDrumFrame(1), 6);
  bed.CloseIt();
  struct {
    const char* key;
    const char* value;
  } broken[] = {{"avtomat.current_baraban_frame_2", "25"}, {"avtomat.current_baraban_frame_0", "-3"},
                {"avtomat.current_baraban_frame_1", "six"}};
  for (const auto& b : broken) {
    for (int d = 0; d < 3; ++d) bed.SetState(LS50::str::Printf("avtomat.current_baraban_frame_%d", d), "12");
    bed.SetState(b.key, b.value);
    puzzle = bed.Open();
    ASSERT_TRUE(puzzle);
    EXPECT_EQ(puzzle->GetDrumFrame(0), 9) << b.key << "=" << b.value;
    EXPECT_EQ(puzzle->GetDrumFrame(1), 15);
    EXPECT_EQ(puzzle->GetDrumFrame(2), 3);
    bed.CloseIt();
  }
  bed.SetState("avtomat_sticker_1", "true");
  bed.SetState("avtomat.7_sticked_offset_1", "54");  // drum 3 does not exist
  puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_FALSE(puzzle->IsStuck(1));
  EXPECT_EQ(puzzle->GetOffset(1), -1);
  EXPECT_TRUE(puzzle->IsStickerTaken(1));
}

TEST(SlotMachinePuzzle, SkipSetsSolvedAndClosesWithoutDroppingTheCheese) {
  TBed bed("automat_puzzle");
  bed.SetState("avtomat_coin_paid", "true");
  TAvtomat* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  bed.Launcher()->GetOpenHost()->Skip();
  EXPECT_EQ(bed.State("avtomat.solved"), "true");
  EXPECT_EQ(bed.State("avtomat.win"), "-");
  bed.Run(1000);
  EXPECT_FALSE(bed.IsOpen());
}

}  // namespace

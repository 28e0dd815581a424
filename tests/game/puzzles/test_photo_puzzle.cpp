// The photographs: picked up, swapped, put in their places or dropped
// back; all six open the drawer over a second; the button and the
// butterfly handed out (the second solves); the state kept between
// openings; the skip hands out what is left.
#include <gtest/gtest.h>

#include "puzzle_bed.h"
#include "puzzles/photo_puzzle.h"

namespace {

using EItem = TPhoto_Puzzle::EItem;

TEST(PhotoPuzzle, PhotographsGoToTheirPlacesAndTheDrawerOpens) {
  TPuzzleKitBed bed;
  auto* photo = bed.Open<TPhoto_Puzzle>("photo_puzzle");
  ASSERT_TRUE(photo);
  EXPECT_TRUE(bed.SkipEnabled());
  EXPECT_EQ(bed.HelpName(), "photo_puzzle");
  // The butterfly lies in the drawer and shows only once that has opened; the button can be taken
  // from the start.
  EXPECT_FALSE(photo->IsItemShown(EItem::kButterfly));
  EXPECT_TRUE(photo->IsItemShown(EItem::kButton));
  photo->Click(2, false, EItem::kNone);
  EXPECT_TRUE(photo->IsHolding());
  // Number 4 is in hand after this and 2 is not, so one click both puts down the old photograph
  // and picks up the new one.
  photo->Click(4, false, EItem::kNone);  // another photograph swaps
  EXPECT_EQ(photo->GetHeld(), 4);
  photo->Click(-1, false, EItem::kNone);  // elsewhere: back on the chest
  EXPECT_FALSE(photo->IsHolding());
  EXPECT_FALSE(photo->IsPlaced(4));
  photo->Click(4, false, EItem::kNone);
  // The second argument says that the click falls on the held photograph's place. The same click
  // with false, a few lines up, dropped it unplaced.
  photo->Click(-1, true, EItem::kNone);
  EXPECT_TRUE(photo->IsPlaced(4));
  // The placing is saved at once, which is what lets the reopened puzzle below find photograph 4
  // in its place.
  EXPECT_EQ(bed.State("photo_part_4_placed"), "true");
  photo->Click(4, false, EItem::kNone);  // a placed photograph stays
  EXPECT_FALSE(photo->IsHolding());
  bed.CloseIt();
  photo = bed.Open<TPhoto_Puzzle>("photo_puzzle");
  ASSERT_TRUE(photo);
  EXPECT_TRUE(photo->IsPlaced(4));
  // Number 4 is left out because it is placed already. The fifth photograph of this loop is the
  // sixth in all and starts the drawer.
  for (int i : {0, 1, 2, 3, 5}) {
    photo->Click(i, false, EItem::kNone);
    photo->Click(-1, true, EItem::kNone);
  }
  EXPECT_TRUE(photo->IsOpening());
  // The win is saved as the drawer starts to open, while commode_open.state is checked after it
  // has finished.
  EXPECT_EQ(bed.State("photo_puzzle_win"), "true");
  photo->Click(0, false, EItem::kButton);  // swallowed while the drawer opens
  EXPECT_TRUE(photo->IsItemShown(EItem::kButton));
  bed.Run(500);
  // Half of the one-second opening gives an alpha of about 0.5; the tolerance allows for the
  // length of a frame step.
  EXPECT_NEAR(photo->GetDrawerAlpha(), 0.5f, 0.05f);
  bed.Run(600);
  EXPECT_FALSE(photo->IsOpening());
  EXPECT_EQ(bed.State("commode_open.state"), "true");
  EXPECT_TRUE(photo->IsItemShown(EItem::kButterfly));
}

// Any first-run state but "false" (a damaged one too) is a first run, which
// writes "false".
TEST(PhotoPuzzle, AnythingButFalseIsTheFirstRun) {
  for (const char* before : {"", "true", "yes", "false"}) {
    SCOPED_TRACE(before);
    TPuzzleKitBed bed;
    // An empty entry is not written, so that case opens with the state never set.
    if (*before) bed.SetState("photo_puzzle.first_run.state", before);
    auto* photo = bed.Open<TPhoto_Puzzle>("photo_puzzle");
    ASSERT_TRUE(photo);
    EXPECT_EQ(bed.State("photo_puzzle.first_run.state"), "false");
    // Opening has already written "false", so the puzzle must answer from the value it found
    // before that write.
    EXPECT_EQ(photo->IsFirstRun(), std::string(before) != "false");
  }
}

TEST(PhotoPuzzle, TheSecondItemTakenSolvesAndReopeningRemembersTheFirst) {
  TPuzzleKitBed bed;
  // These states stand for a finished board with an open drawer, so both items can be taken
  // without placing any photograph.
  bed.SetState("photo_puzzle_win", "true");
  for (int i = 0; i < 6; ++i) bed.SetState(LS50::str::Printf("photo_part_%i_placed", i), "true");
  auto* photo = bed.Open<TPhoto_Puzzle>("photo_puzzle");
  ASSERT_TRUE(photo);
  // The recorder is made just before the click, so that the count below is about the click and not
  // about the opening.
  TMessageRecorder recorder(bed.manager);
  photo->Click(-1, false, EItem::kButterfly);
  std::vector<TPosted> posted = TakePosted(recorder, "GreenObjectClicked1");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].params->GetStr("name"), "item.butterfly.grobj");
  EXPECT_DOUBLE_EQ(posted[0].params->GetDouble("y", 0), 626);
  EXPECT_EQ(bed.State("item.butterfly.grobj"), "found");
  EXPECT_FALSE(photo->IsItemShown(EItem::kButterfly));
  // One item of two is not enough to solve the puzzle.
  EXPECT_EQ(bed.State("photo_puzzle.state"), "-");
  bed.CloseIt();
  photo = bed.Open<TPhoto_Puzzle>("photo_puzzle");
  ASSERT_TRUE(photo);
  EXPECT_FALSE(photo->IsItemShown(EItem::kButterfly));
  photo->Click(-1, false, EItem::kButton);
  EXPECT_EQ(bed.State("item.cash_register_button2.grobj"), "found");
  EXPECT_EQ(bed.State("photo_puzzle.state"), "solved");
  EXPECT_TRUE(bed.RunUntilClosed(1000));
}

TEST(PhotoPuzzle, SkipHandsOutWhatIsLeft) {
  TPuzzleKitBed bed;
  // With the button already found, the skip must hand out the butterfly alone, hence exactly one
  // message.
  bed.SetState("item.cash_register_button2.grobj", "found");
  ASSERT_TRUE(bed.Open<TPhoto_Puzzle>("photo_puzzle"));
  TMessageRecorder recorder(bed.manager);
  bed.SkipIt();
  std::vector<TPosted> posted = TakePosted(recorder, "GreenObjectClicked1");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].params->GetStr("inv_name"), "item.butterfly");
  // A clicked butterfly is posted with y 626 and a skipped one with 739, so the two ways use
  // different positions.
  EXPECT_DOUBLE_EQ(posted[0].params->GetDouble("y", 0), 739);
  EXPECT_EQ(bed.State("photo_puzzle.state"), "solved");
  // The skip solves the puzzle without saving the photographs as won.
  EXPECT_EQ(bed.State("photo_puzzle_win"), "-");
}

}  // namespace

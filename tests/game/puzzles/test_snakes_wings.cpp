// The snakes (rune stones into any slot, the snakes in the order 3, 2, 1,
// the glass) and the wings (the bat wing, swaps of one side, the finale).
#include <gtest/gtest.h>

#include "puzzle_bed.h"
#include "puzzles/snakes_puzzle.h"
#include "puzzles/wings_puzzle.h"

namespace {

// ---- snakes

struct TSnakesBed : TPuzzleKitBed {
  TSnakesPuzzle* Open() { return TPuzzleKitBed::Open<TSnakesPuzzle>("snakes_puzzle"); }
  // Marks all three slots as filled, with keys counted from 1. The tests call it before Open, so
  // the puzzle finds the stones in place when it opens.
  void PlaceAll() {
    for (int k = 1; k <= 3; ++k) SetState(LS50::str::Printf("bg15.rune_%d_placed.state", k), "true");
  }
};

// One point well inside each drop rectangle, indexed by slot from 0.
const LS50::TPoint kSlotPoints[3] = {{560, 200}, {800, 400}, {400, 420}};

// The left and top edges belong to a slot, the right and bottom ones do not: for slot 0, (480,
// 140) and (639, 259) are inside and (640, 200) is out. A miss gives -1.
TEST(SnakesRules, DropRectanglesAreHalfOpen) {
  const struct {
    int x, y, slot;
  } cases[] = {{640, 200, -1}, {639, 259, 0}, {480, 140, 0}, {720, 479, 1}, {880, 400, -1}, {499, 499, 2}, {10, 10, -1}};
  for (const auto& c : cases) EXPECT_EQ(TSnakesPuzzle::SlotAt(LS50::TPoint(c.x, c.y)), c.slot) << c.x << "," << c.y;
}

TEST(SnakesPuzzle, AnyStoneGoesIntoAnySlotAndTheThirdWakesTheSnakes) {
  TSnakesBed bed;
  TSnakesPuzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_FALSE(bed.SkipEnabled());
  bed.Hold("item.rune_stone_3");
  // Stone and slot are saved under separate keys. Stone 3 dropped into slot 0 sets the key of
  // stone 3 and the key of rune 1, as the slot keys count from 1.
  puzzle->OnMouseDown(kSlotPoints[0]);
  EXPECT_EQ(bed.State("bg16.stone_3_placed.state"), "true");
  EXPECT_EQ(bed.State("bg15.rune_1_placed.state"), "true");
  EXPECT_TRUE(puzzle->IsStoneFlying());
  bed.Hold("item.rune_stone_1");
  puzzle->OnMouseDown(kSlotPoints[1]);  // ignored while a stone flies
  EXPECT_TRUE(bed.Holding());
  bed.Run(400);
  // 400 ms into a fade of 750 ms is about 0.53, so the bounds leave room for the tick length and
  // the shape of the fade.
  EXPECT_GT(puzzle->GetStoneAlpha(0), 0.4f);
  EXPECT_LT(puzzle->GetStoneAlpha(0), 0.7f);
  bed.Run(1000);  // fade-in 0.75 s and the swing about 0.4 s
  EXPECT_FALSE(puzzle->IsStoneFlying());
  EXPECT_FLOAT_EQ(puzzle->GetStoneAlpha(0), 1.0f);
  // The hand still holds stone 1 from the ignored click, so this tries a free stone on a filled
  // slot.
  puzzle->OnMouseDown(kSlotPoints[0]);  // taken slot: nothing
  EXPECT_TRUE(bed.Holding());
  puzzle->OnMouseDown(kSlotPoints[1]);
  bed.Run(1500);
  bed.Hold("item.rune_stone_2");
  puzzle->OnMouseDown(kSlotPoints[2]);
  // No time runs after the third drop: the snakes wake, the state is written and the skip opens in
  // the same call, not when the stone has landed.
  EXPECT_TRUE(puzzle->AreSnakesActive());
  EXPECT_EQ(bed.State("bg15.runes.plased"), "true");
  EXPECT_TRUE(bed.SkipEnabled());
  EXPECT_EQ(bed.HelpName(), "snakes");
}

TEST(SnakesPuzzle, SnakeTable) {
  // Each row: clicks in order, then the count and the open keys of 3, 2, 1.
  struct {
    std::vector<int> clicks;
    int count;
    // A "-" is what the bed reads for a key without a state. It differs from "false", which the
    // puzzle writes when a wrong snake closes the open ones: {3, 1} resets 3 and 2, while {2}
    // alone has nothing to close and writes nothing.
    const char *open3, *open2, *open1;
  } cases[] = {
      {{3}, 1, "true", "-", "-"},
      {{2}, 0, "-", "-", "-"},
      {{3, 2}, 2, "true", "true", "-"},
      {{3, 1}, 0, "false", "false", "-"},
      {{3, 2, 2}, 2, "true", "true", "-"},  // snake 2 stays unclickable once open
      {{3, 2, 1}, 3, "true", "true", "true"},
  };
  for (const auto& c : cases) {
    TSnakesBed bed;
    bed.PlaceAll();
    TSnakesPuzzle* puzzle = bed.Open();
    ASSERT_TRUE(puzzle);
    for (int snake : c.clicks) {
      puzzle->ClickSnake(snake);
      // Much shorter than the second a refused snake waits, so the count must follow from the
      // clicks and not from finished animations.
      bed.Run(100);
    }
    EXPECT_EQ(puzzle->GetOpenCount(), c.count);
    EXPECT_EQ(bed.State("snake3.open"), c.open3);
    EXPECT_EQ(bed.State("snake2.open"), c.open2);
    EXPECT_EQ(bed.State("snake1.open"), c.open1);
  }
}

TEST(SnakesPuzzle, ARefusedSnakeWaitsASecondAndTheGlassWinsAfterSnakeOne) {
  TSnakesBed bed;
  bed.PlaceAll();
  TSnakesPuzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->ClickSnake(2);
  EXPECT_EQ(puzzle->GetSnakeAnimation(2), "wrong");
  EXPECT_FALSE(puzzle->IsSnakeClickable(2));
  // Just over the one-second wait of a refused snake.
  bed.Run(1100);
  EXPECT_TRUE(puzzle->IsSnakeClickable(2));
  puzzle->ClickGlass();  // not before the pre-win
  EXPECT_TRUE(bed.Host());
  // The three clicks come with no time between them, so a snake counts as open from its click on.
  // The third one starts the pre-win at once.
  for (int snake : {3, 2, 1}) puzzle->ClickSnake(snake);
  EXPECT_TRUE(puzzle->IsPreWin());
  EXPECT_EQ(bed.State("bg15.game.state"), "pre_win");
  EXPECT_FALSE(puzzle->AreSnakesActive());
  puzzle->ClickGlass();
  EXPECT_EQ(bed.State("bg15.game.state"), "win");
  EXPECT_TRUE(bed.RunUntilClosed());
}

TEST(SnakesPuzzle, ReopeningRestoresStonesOpenSnakesAndThePreWin) {
  TSnakesBed bed;
  bed.PlaceAll();
  bed.SetState("snakes_puzzle.first_run.state", "false");
  // Only snake 2 is saved as open. As the order is 3, 2, 1, snake 3 must have been opened before
  // it, so the count is 2 and snake 1 is the next one to click.
  bed.SetState("snake2.open", "true");
  TSnakesPuzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(puzzle->GetOpenCount(), 2);
  EXPECT_EQ(puzzle->GetSnakeAnimation(3), "open");
  EXPECT_FALSE(puzzle->IsSnakeClickable(3));
  EXPECT_TRUE(puzzle->IsSnakeClickable(1));
  EXPECT_FLOAT_EQ(puzzle->GetStoneAlpha(2), 1.0f);
  bed.CloseIt();
  // Written between two openings, so the puzzle has to come up in the pre-win from the saved state
  // alone, with the snakes asleep. The skip then writes the same "win" as a click on the glass.
  bed.SetState("bg15.game.state", "pre_win");
  puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_TRUE(puzzle->IsPreWin());
  EXPECT_FALSE(puzzle->AreSnakesActive());
  bed.SkipIt();
  EXPECT_EQ(bed.State("bg15.game.state"), "win");
  EXPECT_TRUE(bed.RunUntilClosed());
}

// ---- wings

struct TWingsBed : TPuzzleKitBed {
  TWings_Puzzle* Open() { return TPuzzleKitBed::Open<TWings_Puzzle>("wings_puzzle"); }
};

TEST(WingsPuzzle, DefaultPlacesAndTheBatWing) {
  TWingsBed bed;
  TWings_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  // Birds count from 1, so entry 0 only fills the place.
  const float highlights[5] = {0, 0.5f, 0, 0.5f, 0};
  for (int bird = 1; bird <= 4; ++bird) EXPECT_FLOAT_EQ(puzzle->GetHighlight(bird), highlights[bird]);
  EXPECT_FALSE(puzzle->IsWingShown(7));
  EXPECT_FALSE(bed.SkipEnabled());
  {
    // The recorder lives in its own block and is gone before the right item is used.
    TMessageRecorder recorder(bed.manager);
    puzzle->OnMouseDown(LS50::TPoint(10, 10));
    bed.Hold("item.key");
    puzzle->OnMouseDown(LS50::TPoint(10, 10));
    puzzle->OnMouseUp(LS50::TPoint(10, 10));
    std::vector<std::string> texts;
    // Copied into std::string so that the whole list is compared at once: the three mouse events
    // must post these four messages in this order, with none lost or repeated.
    for (const TPosted& p : TakePosted(recorder, "Overlay_Message")) texts.push_back(p.params->GetStr("text").c_str());
    EXPECT_EQ(texts, (std::vector<std::string>{"ch1.bg14.message.no_bat_wing", "universal.wrong",
                                               "ch1.bg14.message.bat_wing_placed", "universal.wrong"}));
  }
  bed.Hold("item.bat_wing");
  // The release alone places the wing; no press on the puzzle comes before it.
  puzzle->OnMouseUp(LS50::TPoint(10, 10));  // dropped from the bag onto the puzzle
  EXPECT_FALSE(bed.Holding());
  EXPECT_TRUE(puzzle->IsWingShown(7));
  EXPECT_FLOAT_EQ(puzzle->GetHighlight(4), 0.5f);
  EXPECT_EQ(bed.State("wing_puzzle.wing_placed.state"), "placed");
  EXPECT_TRUE(bed.SkipEnabled());
  EXPECT_EQ(bed.HelpName(), "wings2");
}

TEST(WingsPuzzle, SwapsOfOneSideAreSavedAndWholeBirdsPlayTheFinale) {
  TWingsBed bed;
  bed.SetState("wing_puzzle.wing_placed.state", "placed");
  TWings_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->ClickWing(1);
  // Odd wings are one side and even wings the other. Wing 2 does not become the new choice either:
  // the selection goes back to 0, which means none.
  puzzle->ClickWing(2);  // the other side: only drops wing 1
  EXPECT_EQ(puzzle->GetSelected(), 0);
  EXPECT_EQ(puzzle->GetBird(1), 2);
  puzzle->ClickWing(1);
  // Wings trade birds: 1 goes from bird 2 to bird 1, and 3 takes bird 2. Both places are saved
  // right away, which the reopening below relies on.
  puzzle->ClickWing(3);
  EXPECT_EQ(puzzle->GetBird(1), 1);
  EXPECT_EQ(puzzle->GetBird(3), 2);
  EXPECT_EQ(bed.State("wing_puzzle.wing_1_place"), "1");
  EXPECT_EQ(bed.State("wing_puzzle.wing_3_place"), "2");
  EXPECT_FLOAT_EQ(puzzle->GetHighlight(1), 1.0f);
  bed.CloseIt();
  puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(puzzle->GetBird(3), 2);
  // Wing 8 moves twice, so these two swaps pass the birds of 4, 6 and 8 round. Together with the
  // restored swap of 1 and 3 they make all birds whole.
  const int swaps[2][2] = {{4, 8}, {8, 6}};
  for (const auto& s : swaps) {
    puzzle->ClickWing(s[0]);
    puzzle->ClickWing(s[1]);
  }
  EXPECT_TRUE(puzzle->IsFinale());
  puzzle->ClickWing(1);  // clicks do nothing now
  EXPECT_EQ(puzzle->GetSelected(), 0);
  {
    // A wrong item let go over the movie is still answered.
    TMessageRecorder recorder(bed.manager);
    bed.Hold("item.key");
    puzzle->OnMouseUp(LS50::TPoint(10, 10));
    const std::vector<TPosted> posted = TakePosted(recorder, "Overlay_Message");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].params->GetStr("text"), "universal.wrong");
    EXPECT_TRUE(bed.Holding());
    // The refused key stays in the hand, and the cursor is a shared instance, so it is emptied
    // before the test goes on.
    OverlayCursor::Instance()->ClearHand();
  }
  bed.Run(1000);
  EXPECT_NEAR(puzzle->GetMovieAlpha(), 0.5f, 0.05f);
  // Single ticks stop right at the one on which the movie ends, which the exact count below needs.
  // The limit of 10000 ms turns a movie that never ends into a failed assert, not a hang.
  for (int t = 0; puzzle->IsMoviePlaying() && t < 10000; t += 13) bed.Run(13);
  ASSERT_FALSE(puzzle->IsMoviePlaying());
  // The second before closing counts from the clock reading before the
  // movie's last tick: 76 more ticks of 13 ms (77 x 13 ms > 1 s).
  int ticks = 0;
  for (; bed.State("g.wing_puzzle.state") != "solved" && ticks < 200; ++ticks) bed.Run(13);
  EXPECT_EQ(ticks, 76);
  EXPECT_TRUE(bed.RunUntilClosed(10000));
  EXPECT_EQ(bed.State("g.wing_puzzle.state"), "solved");
}

TEST(WingsPuzzle, DamagedPlacesFallBackAndSkipSolvesAtOnce) {
  TWingsBed bed;
  // Birds run from 1 to 4, so "9" is refused and wing 2 gets its default place, bird 1.
  bed.SetState("wing_puzzle.wing_2_place", "9");
  TWings_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(puzzle->GetBird(2), 1);
  bed.SkipIt();
  // Checked before any time runs: the skip writes the solved state itself and does not wait for
  // the finale.
  EXPECT_EQ(bed.State("g.wing_puzzle.state"), "solved");
  EXPECT_TRUE(bed.RunUntilClosed(1500));
}

}  // namespace

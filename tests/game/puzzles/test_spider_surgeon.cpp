// The spider lock (chips slid along grooves, the stages, skip and the kept
// win) and the surgeon (the four locks, the progress code, the kept solve).
#include <gtest/gtest.h>

#include <map>
#include <queue>

#include "puzzle_bed.h"
#include "puzzles/spider_lock.h"
#include "puzzles/surgeon_puzzle.h"

namespace {

// ---- spider lock

struct TSpiderBed : TPuzzleKitBed {
  TSpiderLock* Open() { return TPuzzleKitBed::Open<TSpiderLock>("spider_lock"); }
};

// The shortest run of chip clicks (by the grooves) that reaches the goal
// slots; only the shown chips move.
std::vector<int> SolveBoard(TSpiderLock* lock, const std::map<int, int>& goal) {
  using Slots = std::vector<int>;  // chip -> slot
  // A board is the list of slots by chip number, which also serves as the key of the map below.
  Slots start(TSpiderLock::kChips);
  for (int c = 0; c < TSpiderLock::kChips; ++c) start[c] = lock->GetChipSlot(c);
  // For each board reached: the board before it and the chip that was moved. It doubles as the set
  // of boards already seen.
  std::map<Slots, std::pair<Slots, int>> came;
  std::queue<Slots> open;
  open.push(start);
  // Chip -1 marks the start, where the walk back from the goal stops.
  came[start] = {start, -1};
  while (!open.empty()) {
    // A copy, because pop destroys the element that front refers to.
    const Slots at = open.front();
    open.pop();
    bool done = true;
    // Only the chips named in the goal count; the others may stand anywhere.
    for (const auto& g : goal) done = done && at[g.first] == g.second;
    if (done) {
      std::vector<int> clicks;
      // Walks from the goal back to the start, so each chip goes in at the front to put the clicks
      // in playing order. A board that already meets the goal gives an empty list.
      for (Slots s = at; came[s].second >= 0; s = came[s].first) clicks.insert(clicks.begin(), came[s].second);
      return clicks;
    }
    // The slot no chip stands on, and the only place a chip can slide to.
    int empty = 0;
    for (int s = 0; s < TSpiderLock::kSlots; ++s)
      if (std::find(at.begin(), at.end(), s) == at.end()) empty = s;
    for (int c = 0; c < TSpiderLock::kChips; ++c) {
      // A hidden chip still fills its slot but can't be moved, and a negative path means no groove
      // joins the two slots.
      if (!lock->IsChipShown(c) || TSpiderLock::PathBetween(at[c], empty) < 0) continue;
      Slots next = at;
      next[c] = empty;
      // The search goes breadth first, so the first way to a board is a shortest one and later
      // ways are dropped. Without this check chips would slide back and forth for ever.
      if (came.count(next)) continue;
      came[next] = {at, c};
      open.push(next);
    }
  }
  // No chip has the number -1, so a goal out of reach fails the caller's check and can't be taken
  // for the empty list of a solved board.
  return {-1};
}

TEST(SpiderLockRules, GroovesJoinNeighboursBothWays) {
  // Rows are from, to and the expected groove. Slot 6 is the centre, and it is not joined to every
  // slot: 5 to 6 gives -1, like 3 to 0.
  const int pairs[][3] = {{0, 6, 0}, {6, 2, 2}, {1, 0, 3}, {5, 1, 7}, {4, 0, 11}, {3, 2, 9}, {3, 0, -1}, {5, 6, -1}};
  for (const auto& p : pairs) EXPECT_EQ(TSpiderLock::PathBetween(p[0], p[1]), p[2]) << p[0] << "-" << p[1];
}

TEST(SpiderLockPuzzle, FirstOpeningDropsAPanelThenTheChipsAreSlidToTheWin) {
  TSpiderBed bed;
  TSpiderLock* lock = bed.Open();
  ASSERT_TRUE(lock);
  EXPECT_EQ(lock->GetStage(), 1);
  EXPECT_EQ(lock->GetAnim(), 2);
  bed.Run(2000);
  EXPECT_EQ(lock->GetAnim(), 0);
  {
    TMessageRecorder recorder(bed.manager);
    // Both calls come with an empty hand and must give different hints; the third, with the wrong
    // chip, gives the refusal and leaves the item in the hand.
    lock->UseItem();
    lock->UseItem();
    bed.Hold("item.chip_2");
    lock->UseItem();
    const std::vector<TPosted> posted = TakePosted(recorder, "Overlay_Message");
    ASSERT_EQ(posted.size(), 3u);
    const LS50::str first = posted[0].params->GetStr("text");
    EXPECT_NE(first, posted[1].params->GetStr("text"));  // the hints cycle
    EXPECT_EQ(posted[2].params->GetStr("text"), "universal.wrong");
    EXPECT_TRUE(bed.Holding());
  }
  // The number of the item is not that of the chip on the board: "item.chip_1" brings chip 3 into
  // view.
  bed.Hold("item.chip_1");
  lock->UseItem();
  EXPECT_EQ(lock->GetStage(), 2);
  EXPECT_TRUE(lock->IsChipShown(3));
  EXPECT_EQ(bed.State("spider_lock.chip1.placed"), "true");
  EXPECT_TRUE(bed.SkipEnabled());
  // Only the centre is free: chip 3 cannot move yet, chip 0 slides in 0.3 s.
  EXPECT_FALSE(lock->ClickChip(3));
  EXPECT_TRUE(lock->ClickChip(0));
  // The new slot is saved on the click, before the slide has run.
  EXPECT_EQ(bed.State("spider_lock.chip_0"), "6");
  EXPECT_FALSE(lock->ClickChip(1));  // a click during a slide changes nothing
  bed.Run(320);
  EXPECT_EQ(lock->GetAnim(), 0);
  EXPECT_NEAR(lock->GetChipPosition(0).x, 608, 0.5);
  // Planned once from the board as it stands after chip 0 has moved. The goal is chip 3 on slot 0.
  for (int chip : SolveBoard(lock, {{3, 0}})) {
    ASSERT_GE(chip, 0);
    ASSERT_TRUE(lock->ClickChip(chip));
    // Long enough for a slide to end, as a click during one is refused and would fail the assert.
    bed.Run(800);
  }
  EXPECT_EQ(lock->GetStage(), 3);
  bed.Run(2500);  // the cover swells and falls
  // What is taken depends on the stage: the arrow here at stage 3, the clock detail at stage 9 in
  // a later test.
  lock->TakeObject();
  EXPECT_EQ(bed.State("spider_lock.arrow.picked"), "true");
  EXPECT_EQ(lock->GetStage(), 4);
  bed.Run(2500);
  bed.CloseIt();
  EXPECT_EQ(bed.State("spider_lock.state"), "4");
  lock = bed.Open();  // the board and the stage come back
  ASSERT_TRUE(lock);
  EXPECT_EQ(lock->GetStage(), 4);
  EXPECT_EQ(lock->GetChipSlot(3), 0);
}

TEST(SpiderLockPuzzle, SkipTableAndTheWinIsKeptAfterTheFinish) {
  struct {
    int stage;
    // Indexed by chip: in the first row the skip puts chip 0 on slot 3, chip 1 on slot 4 and
    // leaves chip 2 on slot 2.
    int slots[6];
    int after;
    bool closes;
  } cases[] = {{5, {3, 4, 2, 0, 1, 5}, 7, false}, {8, {3, 4, 5, 0, 1, 2}, 8, true}};
  for (const auto& c : cases) {
    TSpiderBed bed;
    bed.SetState("spider_lock.state", LS50::str::Printf("%d", c.stage));
    TSpiderLock* lock = bed.Open();
    ASSERT_TRUE(lock);
    EXPECT_TRUE(bed.SkipEnabled());
    bed.SkipIt();
    for (int chip = 0; chip < 6; ++chip) {
      EXPECT_EQ(lock->GetChipSlot(chip), c.slots[chip]);
      EXPECT_EQ(bed.State(LS50::str::Printf("spider_lock.chip_%d", chip)), LS50::str::Printf("%d", c.slots[chip]));
    }
    EXPECT_EQ(lock->GetStage(), c.after);
    // The skip from stage 5 only gets past the chips, to stage 7 with the key picked, and the lock
    // stays open. From stage 8 it finishes the lock.
    if (!c.closes) {
      EXPECT_EQ(bed.State("spider_lock.key.picked"), "true");
      EXPECT_FALSE(bed.SkipEnabled());
      continue;
    }
    EXPECT_TRUE(bed.RunUntilClosed());
    EXPECT_EQ(bed.State("spider_lock.state"), "win");
    EXPECT_EQ(bed.State("spider_lock.clock_detail.picked"), "true");
  }
}

TEST(SpiderLockPuzzle, SkipDuringASlideLeavesTheChipOnItsSkippedSlot) {
  TSpiderBed bed;
  bed.SetState("spider_lock.state", "2");
  TSpiderLock* lock = bed.Open();
  ASSERT_TRUE(lock);
  ASSERT_TRUE(lock->ClickChip(0));  // slot 0 to the centre
  bed.SkipIt();
  // Time for the cut-off slide to run out: if it were still alive, it would carry the chip on to
  // the centre, away from slot 3.
  bed.Run(800);
  EXPECT_EQ(lock->GetChipSlot(0), 3);
  EXPECT_NEAR(lock->GetChipPosition(0).x, TSpiderLock::kSlotPoints[3].x, 0.5);
  EXPECT_NEAR(lock->GetChipPosition(0).y, TSpiderLock::kSlotPoints[3].y, 0.5);
  EXPECT_EQ(lock->GetAnim(), 0);
}

TEST(SpiderLockPuzzle, TakingTheClockDetailWinsASecondLaterAndDamagedSlotsStartAfresh) {
  TSpiderBed bed;
  bed.SetState("spider_lock.state", "9");
  // There is no slot 9. One bad slot sets all six chips back to the slot of their own number,
  // while the saved stage 9 is kept.
  bed.SetState("spider_lock.chip_0", "9");
  TSpiderLock* lock = bed.Open();
  ASSERT_TRUE(lock);
  for (int chip = 0; chip < 6; ++chip) EXPECT_EQ(lock->GetChipSlot(chip), chip);
  lock->TakeObject();
  // The win comes one second after the take: still "9" at 900 ms, "win" at 1100 ms.
  bed.Run(900);
  EXPECT_EQ(bed.State("spider_lock.state"), "9");
  bed.Run(200);
  EXPECT_EQ(bed.State("spider_lock.state"), "win");
  EXPECT_TRUE(bed.RunUntilClosed());
  // Closing normally saves the stage number, as the "4" in the first test shows, so the finish
  // must leave "win" alone.
  EXPECT_EQ(bed.State("spider_lock.state"), "win");
  lock = bed.Open();
  ASSERT_TRUE(lock);
  EXPECT_TRUE(lock->IsWon());
  EXPECT_EQ(lock->GetStage(), 9);
}

// ---- surgeon

struct TSurgeonBed : TPuzzleKitBed {
  // The code has to be written before the opening, which reads it. Null leaves the state as it is,
  // so a reopening sees what the puzzle saved.
  TSurgeonPuzzle* Open(const char* code = nullptr) {
    if (code) SetState("g.surgeon_puzzle.state", code);
    return TPuzzleKitBed::Open<TSurgeonPuzzle>("surgeon_puzzle");
  }
};

TEST(SurgeonPuzzle, ProgressCodesRestoreTheirStage) {
  struct {
    const char* code;
    int stage;
    bool help;
    // Codes below 16 hold the bolts as bits: 4 is bit 2, so bolt 2 is out. 259 is 256 + 3, stage 1
    // with three signs pressed. 300 is 256 + 44, no valid count of signs, and starts afresh just
    // as "abc" does.
    int bolts, signs;  // bolts: bits of the bolts out
  } cases[] = {{"4", 0, false, 0x4, 0}, {"259", 1, false, 0, 3}, {"1807", 3, true, 0, 0}, {"300", 0, false, 0, 0},
               {"abc", 0, false, 0, 0}};
  for (const auto& c : cases) {
    TSurgeonBed bed;
    TSurgeonPuzzle* puzzle = bed.Open(c.code);
    ASSERT_TRUE(puzzle);
    SCOPED_TRACE(c.code);
    EXPECT_EQ(puzzle->GetStage(), c.stage);
    EXPECT_EQ(bed.SkipEnabled(), c.help);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(puzzle->IsBoltOut(k), bool(c.bolts & (1 << k)));
    EXPECT_EQ(puzzle->GetSignProgress(), c.signs);
    // Panels before the restored stage must look finished. At stage 0 the loop has nothing to
    // check, at stage 3 it goes through panels 0, 1 and 2.
    for (int panel = 0; panel < c.stage && panel < 3; ++panel) EXPECT_TRUE(puzzle->FingerShowsSecond(panel, 3));
  }
}

TEST(SurgeonPuzzle, SignsInOrderLightsToGreenAndSlidersOnTheirSecondSideFreeTheScalpel) {
  TSurgeonBed bed;
  TSurgeonPuzzle* puzzle = bed.Open("256");
  ASSERT_TRUE(puzzle);
  puzzle->PressSign(2);
  // The order is 2, 1, 0, 3. A wrong sign drops the whole progress, not just one step, so the run
  // below starts again from 2.
  puzzle->PressSign(0);  // wrong: both fingers back, the lights out
  EXPECT_EQ(puzzle->GetSignProgress(), 0);
  EXPECT_FALSE(puzzle->FingerShowsSecond(1, 2));
  for (int sign : {2, 1, 0, 3}) puzzle->PressSign(sign);
  EXPECT_TRUE(puzzle->IsBusy());
  bed.Run(3100);
  EXPECT_EQ(puzzle->GetStage(), 2);
  EXPECT_EQ(bed.State("g.surgeon_puzzle.state"), "2");
  EXPECT_EQ(bed.State("surgeon.handmove.state"), "0");
  // A light goes one state up per step and wraps after 3, and state 0 is the goal: 3 needs one
  // click, 2 needs two, 0 needs none.
  const int clicks[4] = {1, 2, 0, 2};  // from the start states 3, 2, 0, 2
  for (int light = 0; light < 4; ++light)
    for (int n = 0; n < clicks[light]; ++n) puzzle->StepLight(light);
  for (int light = 0; light < 4; ++light) EXPECT_EQ(puzzle->GetColorState(light), 0);
  bed.Run(3100);
  EXPECT_EQ(puzzle->GetStage(), 3);
  puzzle->SwitchSlider(1);  // moves 0, 1 and 2
  bed.Run(600);
  EXPECT_TRUE(puzzle->IsSliderSide(0) && puzzle->IsSliderSide(1) && puzzle->IsSliderSide(2));
  EXPECT_FALSE(puzzle->IsSliderSide(3));
  // The same slider twice cancels itself, so the solving clicks below start from the untouched
  // row.
  puzzle->SwitchSlider(1);  // back again
  bed.Run(600);
  for (int slider : {0, 2, 3}) {
    puzzle->SwitchSlider(slider);
    bed.Run(600);
  }
  EXPECT_TRUE(puzzle->IsWon());
  EXPECT_EQ(bed.State("surgeon.win.state"), "1");
  EXPECT_EQ(bed.State("surgeon.slider.state"), "0");
  puzzle->TakeScalpel();
  EXPECT_TRUE(bed.RunUntilClosed());
  EXPECT_EQ(bed.State("g.surgeon_puzzle.state"), "solved");  // not overwritten at the finish
}

// With all four bolts out the first panel slides out, also for a code with
// stray higher bits (a damaged save would otherwise stick with every bolt out).
TEST(SurgeonPuzzle, AllBoltsOutSlideTheFirstPanelOnOpening) {
  // 31 is 15 plus a stray 16; the low four bits are the bolts.
  for (const char* code : {"15", "31"}) {
    SCOPED_TRACE(code);
    TSurgeonBed bed;
    TSurgeonPuzzle* puzzle = bed.Open(code);
    ASSERT_TRUE(puzzle);
    EXPECT_TRUE(puzzle->IsBusy());
    bed.Run(3100);
    EXPECT_EQ(puzzle->GetStage(), 1);
  }
}

TEST(SurgeonPuzzle, EachBoltTurnsOutInASecondAndTheFourthSlidesThePanel) {
  TSurgeonBed bed;
  // 7 sets bits 0, 1 and 2, which leaves only bolt 3 in.
  TSurgeonPuzzle* puzzle = bed.Open("7");
  ASSERT_TRUE(puzzle);
  puzzle->UnscrewBolt(3);
  bed.Run(900);
  EXPECT_TRUE(puzzle->IsBusy());
  // 1100 ms in all: the bolt is out and its finger has turned, but the puzzle stays busy, now with
  // the panel.
  bed.Run(200);
  EXPECT_TRUE(puzzle->FingerShowsSecond(0, 3));
  EXPECT_TRUE(puzzle->IsBusy());  // the panel slides out
  bed.Run(3100);
  EXPECT_EQ(puzzle->GetStage(), 1);
  EXPECT_EQ(bed.State("g.surgeon_puzzle.state"), "1");
  // The key has two forms: the plain stage number "1" during play, and on closing the progress
  // code, 256 for stage 1 with no sign pressed.
  bed.CloseIt();
  EXPECT_EQ(bed.State("g.surgeon_puzzle.state"), "256");
}

TEST(SurgeonPuzzle, SkipWritesSolvedAndTheFinishKeepsIt) {
  TSurgeonBed bed;
  ASSERT_TRUE(bed.Open("1024"));
  bed.SkipIt();
  EXPECT_TRUE(bed.RunUntilClosed());
  // Closing would otherwise write a progress code here, and the solve would be lost.
  EXPECT_EQ(bed.State("g.surgeon_puzzle.state"), "solved");
}

}  // namespace

// The safe lock, the snake lock and the statue on a manual clock: their
// rules as tables, the items they take, their wins, skips and what a later
// opening restores.
#include <gtest/gtest.h>

#include "puzzle_bed.h"
#include "puzzles/safelock_puzzle.h"
#include "puzzles/snake_lock.h"
#include "puzzles/statue_puzzle.h"

namespace {

// Copies the texts of the recorded overlay messages into std::string, in posting order, so that
// EXPECT_EQ can compare a whole list at once.
std::vector<std::string> Texts(TMessageRecorder& recorder) {
  std::vector<std::string> texts;
  for (const TPosted& p : TakePosted(recorder, "Overlay_Message")) texts.push_back(p.params->GetStr("text").c_str());
  return texts;
}

// ---- safe lock

struct TSafeBed : TPuzzleKitBed {
  // This name hides the base's Open template, so the call inside has to be qualified; a plain
  // Open<...> would find this method instead.
  TSafeLock_Puzzle* Open() { return TPuzzleKitBed::Open<TSafeLock_Puzzle>("safelock_puzzle"); }
  // Turns the dial to the digit, one click and turn at a time.
  void Dial(TSafeLock_Puzzle* puzzle, int dial, int digit) {
    // The opened check ends the loop if a turn opens the safe first. A lower digit is reached by
    // wrapping: from 9 to 1 takes two clicks.
    while (puzzle->GetDigit(dial) != digit && !puzzle->IsOpened()) {
      puzzle->ClickDial(dial);
      // Clicks during a turn are ignored, so the turn has to be over before the next one; 650 ms
      // outlasts it.
      Run(650);
    }
  }
};

TEST(SafeLockPuzzle, WithoutTheMiddleDialClicksAskForItAndOnlyTheHandleFitsIt) {
  TSafeBed bed;
  TSafeLock_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(bed.State("safelock_puzzle.digit.1"), "0");  // the first opening writes all three
  EXPECT_FALSE(bed.SkipEnabled());
  {
    TMessageRecorder recorder(bed.manager);
    puzzle->OnMouseDown(LS50::TPoint(500, 400));
    bed.Hold("item.key");
    puzzle->OnMouseDown(LS50::TPoint(500, 400));
    EXPECT_EQ(Texts(recorder), (std::vector<std::string>{"ch1.bg22.message_no_handle", "universal.wrong"}));
    EXPECT_TRUE(bed.Holding());
  }
  bed.Hold("item.safe_handle");
  puzzle->OnMouseDown(LS50::TPoint(500, 400));
  EXPECT_FALSE(bed.Holding());
  EXPECT_TRUE(puzzle->IsTunerPlaced());
  EXPECT_EQ(bed.State("safelock.tuner.state"), "placed");
  EXPECT_FALSE(bed.SkipEnabled());  // the code's hint is still missing
}

TEST(SafeLockPuzzle, DialsTurnOneDigitAClickAreSavedAndWrapFromNineToZero) {
  TSafeBed bed;
  bed.SetState("safelock.tuner.state", "placed");
  // With the first opening marked as done, the puzzle does not write its starting digits over the
  // saved 9.
  bed.SetState("safelock_puzzle.first_run.state", "false");
  bed.SetState("safelock_puzzle.digit.2", "9");
  TSafeLock_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  puzzle->ClickDial(0);
  puzzle->ClickDial(2);  // one turn at a time: ignored
  EXPECT_TRUE(puzzle->IsTurning());
  // "-" is what State gives for a state not yet written: dial 0 is turning, but its digit is saved
  // only when the turn ends.
  EXPECT_EQ(bed.State("safelock_puzzle.digit.0"), "-");
  bed.Run(650);
  EXPECT_FALSE(puzzle->IsTurning());
  EXPECT_EQ(bed.State("safelock_puzzle.digit.0"), "1");
  // Dial 2 still stands at 9, so this click gives 0. Had the earlier click been queued rather than
  // dropped, the result would be 1.
  puzzle->ClickDial(2);
  bed.Run(650);
  EXPECT_EQ(bed.State("safelock_puzzle.digit.2"), "0");
}

TEST(SafeLockPuzzle, TheCodeOpensOnlyWithTheHintAndOnlyAtTheEndOfATurn) {
  struct {
    const char* hint;
    bool opens;
  } cases[] = {{"not_found", false}, {"found", true}};
  for (const auto& c : cases) {
    TSafeBed bed;
    bed.SetState("safelock.tuner.state", "placed");
    bed.SetState("safelock_puzzle.hint_found", c.hint);
    TSafeLock_Puzzle* puzzle = bed.Open();
    ASSERT_TRUE(puzzle);
    for (int dial = 0; dial < 3; ++dial) bed.Dial(puzzle, dial, TSafeLock_Puzzle::kCode[dial]);
    EXPECT_EQ(puzzle->IsOpened(), c.opens) << c.hint;
    if (!c.opens) continue;
    // The handle appears between 900 and 1100 ms after the last Dial returns, and the solved state
    // is written later still. Part of Dial's own wait may already have counted towards this.
    bed.Run(900);
    EXPECT_FALSE(puzzle->IsHandleShown());
    bed.Run(200);
    EXPECT_TRUE(puzzle->IsHandleShown());
    EXPECT_EQ(bed.State("g.safelock_puzzle.state"), "-");
    bed.Run(2000);
    EXPECT_EQ(bed.State("g.safelock_puzzle.state"), "solved");
    EXPECT_TRUE(bed.RunUntilClosed());
  }
}

TEST(SafeLockPuzzle, ASkipDuringATurnStandsAndClosingEarlyStillRecordsIt) {
  TSafeBed bed;
  bed.SetState("safelock.tuner.state", "placed");
  bed.SetState("safelock_puzzle.hint_found", "found");
  TSafeLock_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_TRUE(bed.SkipEnabled());
  puzzle->ClickDial(1);
  bed.SkipIt();
  bed.Run(650);  // the turn ends with a wrong combination
  // Kept open: the host has taken the skip, so a safe shut again would leave the puzzle skipped but never solved.
  EXPECT_TRUE(puzzle->IsOpened());
  // A played win, as in the test above, has still not written its state 1100 ms after its last
  // Dial. Here the puzzle is closed 650 ms after the skip, so closing must not lose a win whose
  // ending is cut short.
  bed.CloseIt();
  EXPECT_FALSE(bed.Host());
  EXPECT_EQ(bed.State("g.safelock_puzzle.state"), "solved");
}

TEST(SafeLockPuzzle, SavedDigitsAreRestoredWrappedAsTheDialsTurn) {
  TSafeBed bed;
  bed.SetState("safelock_puzzle.first_run.state", "false");
  // Digits wrap modulo ten into 0 to 9, negative ones included: 13 gives 3, -2 gives 8, and text
  // that is no number counts as 0.
  const char* saved[3] = {"13", "-2", "x"};
  for (int i = 0; i < 3; ++i) bed.SetState(LS50::str::Printf("safelock_puzzle.digit.%d", i), saved[i]);
  TSafeLock_Puzzle* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(puzzle->GetDigit(0), 3);
  EXPECT_EQ(puzzle->GetDigit(1), 8);
  EXPECT_EQ(puzzle->GetDigit(2), 0);
}

// ---- snake lock

TEST(SnakeLockRules, PullLengthsAndFramesByDirection) {
  // A pull's frame is direction * 3 + length, with directions counted clockwise from up as 0 and y
  // growing downwards: full left is 6 * 3 + 3 = 21, and (90, -90) is 1 * 3 + 2 = 5. Length 0 gives
  // frame 0. Length is not the straight-line distance: (90, -90) spans about 127 pixels and yields
  // 2, yet (0, -101) yields 3.
  struct {
    float x, y;
    int length, frame;
  } cases[] = {
      {0, 0, 0, 0},      {20, 15, 0, 0},    {0, -21, 1, 1},  {0, -61, 2, 2},   {0, -101, 3, 3},
      {171, 0, 3, 9},    {0, 101, 3, 15},   {-171, 0, 3, 21}, {-171, -101, 3, 24}, {171, 101, 3, 12},
      {30, -90, 2, 2},   {90, -90, 2, 5},   {-26, 0, 1, 19},
  };
  for (const auto& c : cases) {
    const LS50::TVec2 v(c.x, c.y);
    EXPECT_EQ(TSnakeLock::PullLength(v), c.length) << c.x << "," << c.y;
    EXPECT_EQ(TSnakeLock::PullFrame(v), c.frame) << c.x << "," << c.y;
  }
  EXPECT_FLOAT_EQ(TSnakeLock::GlowEnvelope(0.25f), 1.0f);
  EXPECT_FLOAT_EQ(TSnakeLock::GlowEnvelope(0.5f), 0.5f);
}

struct TSnakeBed : TPuzzleKitBed {
  TSnakeLock* Open() { return TPuzzleKitBed::Open<TSnakeLock>("snake_lock"); }
  // Takes the tongue and drags it by (dx, dy) in steps until it is judged.
  void Pull(TSnakeLock* lock, int dx, int dy) {
    lock->OnMouseMove(LS50::TPoint(500, 300));
    lock->Grab();
    // A full pull is judged while the button is still down, which ends the drag and this loop. By
    // the table above, (-200, -120) is full by step 9 at the latest, at (-180, -108).
    for (int i = 1; i <= 10 && lock->IsDragging(); ++i) {
      lock->OnMouseMove(LS50::TPoint(500 + dx * i / 10, 300 + dy * i / 10));
      Run(13);
    }
    lock->OnMouseUp(LS50::TPoint(500 + dx, 300 + dy));
  }
};

// The first full pull is accepted and its frame saved as the right answer for stage 0; up and
// right are then wanted at stages 1 and 2. A wrong pull drops the stage to 0 but keeps that frame,
// so the final run can start with up-left again.
TEST(SnakeLockPuzzle, TheFirstPullThenUpThenRightOpenTheLockAndAWrongPullStartsAgain) {
  TSnakeBed bed;
  TSnakeLock* lock = bed.Open();
  ASSERT_TRUE(lock);
  bed.Pull(lock, -200, -120);  // up-left, the first full pull ever: right
  EXPECT_EQ(lock->GetFirstFrameToWin(), 24);
  EXPECT_EQ(bed.State("snake_lock.firstFrameToWin"), "24");
  bed.Run(2000);
  EXPECT_EQ(lock->GetStage(), 1);
  EXPECT_FLOAT_EQ(lock->GetTongueY(), -30.0f);
  bed.Pull(lock, 200, 0);  // right at stage 1: wrong
  EXPECT_EQ(lock->GetMode(), 2);
  bed.Run(2000);
  EXPECT_EQ(lock->GetStage(), 0);
  EXPECT_FLOAT_EQ(lock->GetTongueY(), -0.0f);
  bed.Pull(lock, 0, -150);  // up at stage 0: wrong, the first pull stays
  bed.Run(2000);
  EXPECT_EQ(lock->GetStage(), 0);
  const int pulls[3][2] = {{-200, -120}, {0, -150}, {200, 0}};
  for (const auto& pull : pulls) {
    bed.Pull(lock, pull[0], pull[1]);
    bed.Run(2000);
  }
  EXPECT_EQ(bed.State("snake_lock.solved"), "true");
  EXPECT_TRUE(bed.RunUntilClosed());
  EXPECT_EQ(bed.State("snake_lock.state"), "4");
}

// One move of 100 pixels to the right is short of a full pull, so the release leads through mode
// 1, not the mode 2 of a wrong pull, and no first frame is recorded.
TEST(SnakeLockPuzzle, AReleaseBeforeAFullPullJudgesNothing) {
  TSnakeBed bed;
  TSnakeLock* lock = bed.Open();
  ASSERT_TRUE(lock);
  lock->OnMouseMove(LS50::TPoint(500, 300));
  lock->Grab();
  lock->OnMouseMove(LS50::TPoint(600, 300));
  lock->OnMouseUp(LS50::TPoint(600, 300));
  EXPECT_EQ(lock->GetMode(), 1);
  bed.Run(300);
  EXPECT_EQ(lock->GetMode(), 0);
  EXPECT_EQ(lock->GetFirstFrameToWin(), -1);
}

TEST(SnakeLockPuzzle, ReopeningRestoresTheStageAndDamagedStatesStartAgain) {
  // The two states are checked separately: stage 7 is out of range and becomes 0 while frame 9
  // stays, and frame 10 is dropped while stage 1 stays. A full pull has length 3, so its frame is
  // a multiple of three, which 10 = 3 * 3 + 1 is not. The tongue stands 30 pixels higher per
  // stage.
  struct {
    const char *stage, *first;
    int expectStage, expectFirst;
    float tongue;
  } cases[] = {{"2", "9", 2, 9, -60}, {"7", "9", 0, 9, 0}, {"1", "10", 1, -1, -30}};
  for (const auto& c : cases) {
    TSnakeBed bed;
    bed.SetState("snake_lock.state", c.stage);
    bed.SetState("snake_lock.firstFrameToWin", c.first);
    TSnakeLock* lock = bed.Open();
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->GetStage(), c.expectStage) << c.stage;
    EXPECT_EQ(lock->GetFirstFrameToWin(), c.expectFirst) << c.first;
    EXPECT_FLOAT_EQ(lock->GetTongueY(), c.tongue);
  }
}

TEST(SnakeLockPuzzle, AnOpenLockShowsItsTongueRaisedAndClosesAtOnce) {
  TSnakeBed bed;
  bed.SetState("snake_lock.state", "4");
  bed.SetState("snake_lock.firstFrameToWin", "9");
  TPuzzleLauncher::TRequest request;
  request.name = "snake_lock";
  request.large = true;
  ASSERT_TRUE(bed.Launcher()->Open(request));
  auto* lock = bed.Host() ? dynamic_cast<TSnakeLock*>(bed.Host()->GetPuzzle()) : nullptr;
  ASSERT_TRUE(lock);
  // Three right pulls raised it 30 pixels each above the first pull's 30.
  EXPECT_FLOAT_EQ(lock->GetTongueY(), -120.0f);
  EXPECT_TRUE(bed.RunUntilClosed(3000));
  EXPECT_EQ(bed.State("snake_lock.solved"), "true");
}

TEST(SnakeLockPuzzle, SkipSolvesAtOnceAndKeepsTheStage) {
  TSnakeBed bed;
  bed.SetState("snake_lock.state", "1");
  ASSERT_TRUE(bed.Open());
  bed.SkipIt();
  EXPECT_EQ(bed.State("snake_lock.solved"), "true");
  EXPECT_TRUE(bed.RunUntilClosed());
  // Unlike a played win, which ends at state 4, the skip leaves the saved stage at 1; the solved
  // state alone marks the win.
  EXPECT_EQ(bed.State("snake_lock.state"), "1");
}

// ---- statue

TEST(StatueRules, LinedUpTableAndTheEndlessBand) {
  // a and b hold two copies of each band, one picture width of 200 apart. The total spread is not
  // what counts: the first row runs from 8 to 14 and passes, as no band is more than 4 from the
  // first, while 5 away fails.
  struct {
    float a[4], b[4];
    bool lined;
  } cases[] = {
      {{10, 12, 8, 14}, {-190, -188, -192, -186}, true},
      {{10, 15, 8, 12}, {-190, -185, -192, -188}, false},  // 15 is not strictly within
      {{10, 210, 8, 12}, {-190, 10, -192, -188}, true},    // one picture width away counts
      {{0, 25, 50, 75}, {-200, -175, -150, -125}, false},  // the start shifts
  };
  for (const auto& c : cases) EXPECT_EQ(TStatuePuzzle::IsLinedUp(c.a, c.b), c.lined);
  float a = 190, b = -10;
  // a moves to 210, past 200, and becomes 210 - 400 = -190, while b moves to 10. The copies stay
  // 200 apart with their order swapped, so the band shows no gap.
  TStatuePuzzle::SlideBand(a, b, 20, 200);
  EXPECT_FLOAT_EQ(a, -190);  // past the width: jumps back by two
  EXPECT_FLOAT_EQ(b, 10);
}

TEST(StatuePuzzle, TheOrnamentActivatesItAndHeldButtonsSlideBandsThatAreKept) {
  TPuzzleKitBed bed;
  TStatuePuzzle* statue = bed.Open<TStatuePuzzle>("statue_puzzle");
  ASSERT_TRUE(statue);
  EXPECT_FALSE(bed.SkipEnabled());
  {
    TMessageRecorder recorder(bed.manager);
    statue->OnMouseDown(LS50::TPoint(10, 10));
    EXPECT_EQ(Texts(recorder), std::vector<std::string>{"statue_puzzle_need_piece"});
  }
  statue->Press(5);  // not active: nothing moves
  bed.Run(500);
  EXPECT_FLOAT_EQ(statue->GetOffsetA(1), float(statue->GetWidth(1)) / 8);
  bed.Hold("item.uzor");
  statue->OnMouseDown(LS50::TPoint(10, 10));
  EXPECT_TRUE(statue->IsActive());
  EXPECT_EQ(bed.State("statue_puzzle.active"), "true");
  EXPECT_TRUE(bed.SkipEnabled());
  EXPECT_EQ(bed.HelpName(), "statue_puzzle");
  statue->Press(5);  // band 1 to the right
  bed.Run(1001);
  EXPECT_NEAR(statue->GetOffsetA(1) - float(statue->GetWidth(1)) / 8, 100.0f, 2.0f);
  bed.CloseIt();  // the band moves on while the button is held
  const int saved = bed.State("statue_puzzle_shift1_x").ToInt();
  EXPECT_GE(saved, 100);
  statue = bed.Open<TStatuePuzzle>("statue_puzzle");
  ASSERT_TRUE(statue);
  EXPECT_FLOAT_EQ(statue->GetOffsetA(1), float(saved));
  bed.SkipIt();
  EXPECT_EQ(bed.State("statue_puzzle.state"), "solved");
  EXPECT_TRUE(bed.RunUntilClosed());
}

}  // namespace

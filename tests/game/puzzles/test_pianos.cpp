// The two pianos: the demonstrated melodies (keys 7, 5, 4, then 6, 3,
// then 2, 1), repeating them stage by stage, a wrong key replaying the
// stage, the stage and the win kept between openings (a saved length that
// is not 3, 5 or 7 starts at three), the disc and the skip.
#include <gtest/gtest.h>

#include <vector>

#include "puzzle_bed.h"
#include "puzzles/new_piano.h"
#include "puzzles/old_piano.h"

namespace {

// Keys are counted from 0 here, so the first note, key 7, is index 6. Each stage is a prefix of
// this array: 3 notes, then 5, then all 7.
const int kMelody[7] = {6, 4, 3, 5, 2, 1, 0};

// The overloads of Ready, Down and Play hide the differences between the two pianos, so that
// WatchDemo and the tests can treat both alike.
struct TPianoBed : TPuzzleKitBed {
  // Ticks until the player may play (at most limit ms); the keys the
  // piano pressed meanwhile, in order.
  template <class P>
  std::vector<int> WatchDemo(P* piano, int limit = 15000) {
    std::vector<int> keys;
    bool wasDown[7];
    // A key counts only when it goes from up to down. Without this first reading, a key still down
    // from the player would be taken for the first note of the demonstration.
    for (int k = 0; k < 7; ++k) wasDown[k] = Down(piano, k);  // keys the player left down
    // The limit makes a piano that never becomes ready fail the comparison instead of hanging the
    // test. A piano that is ready at the call gives an empty list at once.
    for (int t = 0; t < limit && !Ready(piano); t += 13) {
      Run(13);
      for (int k = 0; k < 7; ++k) {
        const bool down = Down(piano, k);
        if (down && !wasDown[k]) keys.push_back(k);
        wasDown[k] = down;
      }
    }
    return keys;
  }
  // Waiting for the key to rise as well keeps the player's first press from meeting the last key
  // of the demonstration.
  static bool Ready(TNewPiano_Puzzle* p) { return p->IsInputEnabled() && !p->IsKeyDown(); }
  // The pending check counts as not ready because a replay or the next stage may follow it.
  // WatchDemo can therefore be called straight after the last played key.
  static bool Ready(TOldPiano_Puzzle* p) { return !p->IsDemoRunning() && !p->IsCheckPending(); }
  // This piano has one pressed key at a time, while the old one below can keep several down.
  static bool Down(TNewPiano_Puzzle* p, int k) { return p->IsKeyDown() && p->GetPressedKey() == k; }
  static bool Down(TOldPiano_Puzzle* p, int k) { return p->IsPressed(k); }
  // This piano takes real mouse presses and needs the release too; the run after it gives the key
  // time to come up before the next press.
  void Play(TNewPiano_Puzzle* piano, int key) {
    piano->OnMouseDown(TNewPiano_Puzzle::KeyPoint(key));
    Run(100);
    piano->OnMouseUp(TNewPiano_Puzzle::KeyPoint(key));
    Run(200);
  }
  void Play(TOldPiano_Puzzle* piano, int key) {
    piano->ClickKey(key);
    Run(100);
  }
};

TEST(NewPiano, TheHandShowsEachStageAndThePlayerRepeatsItToTheDisc) {
  TPianoBed bed;
  auto* piano = bed.Open<TNewPiano_Puzzle>("newpiano_puzzle");
  ASSERT_TRUE(piano);
  EXPECT_EQ(bed.State("newpiano_puzzle.sequence"), "3");
  EXPECT_EQ(bed.HelpName(), "piano");
  EXPECT_EQ(bed.WatchDemo(piano), (std::vector<int>{6, 4, 3}));
  // Between keys nothing happens; a wrong key replays the stage.
  piano->OnMouseDown(LS50::TPoint(360, 600));
  EXPECT_FALSE(piano->IsKeyDown());
  bed.Play(piano, 6);
  // The second note should be 4, so 0 is wrong. The stage starts over, and the 6 already played
  // does not count: all three keys are played again below.
  bed.Play(piano, 0);
  EXPECT_FALSE(piano->IsInputEnabled());
  EXPECT_EQ(bed.WatchDemo(piano), (std::vector<int>{6, 4, 3}));
  for (int i = 0; i < 3; ++i) bed.Play(piano, kMelody[i]);
  // The state counts finished stages and the sequence holds the length of the next one: 1 and 5
  // after three notes.
  EXPECT_EQ(bed.State("newpiano_puzzle.state"), "1");
  EXPECT_EQ(bed.State("newpiano_puzzle.sequence"), "5");
  EXPECT_EQ(bed.WatchDemo(piano), (std::vector<int>{6, 4, 3, 5, 2}));
  EXPECT_FLOAT_EQ(piano->GetMarkerPos().x, 576);
  EXPECT_FLOAT_EQ(piano->GetMarkerScale(), 0.8f);
  // Closed here and opened again: the five-note stage, the marker in place 2.
  bed.CloseIt();
  piano = bed.Open<TNewPiano_Puzzle>("newpiano_puzzle");
  ASSERT_TRUE(piano);
  EXPECT_EQ(piano->GetSequenceLength(), 5);
  EXPECT_EQ(piano->GetMarkerState(), 1);
  EXPECT_EQ(bed.WatchDemo(piano), (std::vector<int>{6, 4, 3, 5, 2}));
  for (int i = 0; i < 5; ++i) bed.Play(piano, kMelody[i]);
  EXPECT_EQ(bed.State("newpiano_puzzle.state"), "2");
  EXPECT_EQ(bed.WatchDemo(piano), (std::vector<int>{6, 4, 3, 5, 2, 1, 0}));
  for (int i = 0; i < 7; ++i) bed.Play(piano, kMelody[i]);
  // The win is set by the last key, but the puzzle is solved only when the disc has been taken.
  EXPECT_TRUE(piano->IsWon());
  EXPECT_EQ(bed.State("newpiano_puzzle.win.state"), "true");
  bed.Run(3100);
  EXPECT_FLOAT_EQ(piano->GetStage().GetDiscPos().y, 227);
  EXPECT_FALSE(piano->IsDemoRunning());
  piano->TakeDisc();
  EXPECT_TRUE(bed.RunUntilClosed(1000));
  EXPECT_EQ(bed.State("g.newpiano_puzzle.state"), "solved");
}

TEST(NewPiano, SkipSlidesTheDiscOutAndABrokenStageStartsAtThree) {
  TPianoBed bed;
  bed.SetState("newpiano_puzzle.first_run.state", "false");
  // Only 3, 5 and 7 are stages, so a saved 4 falls back to 3.
  bed.SetState("newpiano_puzzle.sequence", "4");
  auto* piano = bed.Open<TNewPiano_Puzzle>("newpiano_puzzle");
  ASSERT_TRUE(piano);
  EXPECT_EQ(piano->GetSequenceLength(), 3);
  bed.SkipIt();
  EXPECT_TRUE(piano->IsWon());
  // The skip also moves the marker to its last state, as if the earlier stages had been played.
  EXPECT_EQ(piano->GetMarkerState(), 2);
  EXPECT_TRUE(piano->GetStage().IsDiscSliding());
  bed.Run(1500);
  // The disc slides to y 227 in three seconds at an even speed, so at 1.5 seconds it is near 227 /
  // 2 = 113.5.
  EXPECT_NEAR(piano->GetStage().GetDiscPos().y, 113, 10);
  // Closed in the middle of the slide: the reopened piano shows the disc at its end position at
  // once, with no skip and no demonstration.
  bed.CloseIt();
  piano = bed.Open<TNewPiano_Puzzle>("newpiano_puzzle");
  ASSERT_TRUE(piano);
  EXPECT_FALSE(bed.SkipEnabled());
  EXPECT_FLOAT_EQ(piano->GetStage().GetDiscPos().y, 227);
  EXPECT_TRUE(bed.WatchDemo(piano, 2000).empty());
}

TEST(NewPiano, ASkipRightAfterAWrongKeyDemonstratesNothing) {
  TPianoBed bed;
  auto* piano = bed.Open<TNewPiano_Puzzle>("newpiano_puzzle");
  ASSERT_TRUE(piano);
  bed.WatchDemo(piano);
  piano->OnMouseDown(TNewPiano_Puzzle::KeyPoint(0));  // wrong: the melody starts with 7
  // The skip comes while the replay for the wrong key is still due. It must cancel that replay, or
  // the won piano would start to play.
  bed.Run(100);
  bed.SkipIt();
  EXPECT_TRUE(piano->IsWon());
  bed.Run(1000);
  EXPECT_FALSE(piano->IsDemoRunning());
  EXPECT_TRUE(bed.WatchDemo(piano, 3000).empty());
}

TEST(OldPiano, ThePianoPlaysEachStageAndThePlayerRepeatsItToTheDisc) {
  TPianoBed bed;
  auto* piano = bed.Open<TOldPiano_Puzzle>("oldpiano_puzzle");
  ASSERT_TRUE(piano);
  EXPECT_EQ(bed.State("oldpiano_puzzle.sequence"), "3");
  EXPECT_EQ(bed.WatchDemo(piano), (std::vector<int>{6, 4, 3}));
  // A right first note waits; a wrong second note shows its wrong bubble and replays.
  bed.Play(piano, 6);
  EXPECT_FALSE(piano->IsCheckPending());
  EXPECT_TRUE(piano->IsPressed(6));
  // The melody wants 4 here. The bubble is at full alpha at once, before the delayed check brings
  // the replay.
  piano->ClickKey(2);
  EXPECT_TRUE(piano->IsCheckPending());
  EXPECT_FLOAT_EQ(piano->GetBubbleAlpha(2), 1);
  // Key 6 is still down from the player, so the demonstration's own 6 is counted only after the
  // key has been seen up.
  EXPECT_EQ(bed.WatchDemo(piano), (std::vector<int>{6, 4, 3}));
  for (int i = 0; i < 3; ++i) bed.Play(piano, kMelody[i]);
  EXPECT_EQ(bed.WatchDemo(piano), (std::vector<int>{6, 4, 3, 5, 2}));
  EXPECT_EQ(bed.State("oldpiano_puzzle.sequence"), "5");
  bed.CloseIt();
  piano = bed.Open<TOldPiano_Puzzle>("oldpiano_puzzle");
  ASSERT_TRUE(piano);
  EXPECT_EQ(bed.WatchDemo(piano), (std::vector<int>{6, 4, 3, 5, 2}));
  for (int i = 0; i < 5; ++i) bed.Play(piano, kMelody[i]);
  EXPECT_EQ(bed.WatchDemo(piano), (std::vector<int>{6, 4, 3, 5, 2, 1, 0}));
  for (int i = 0; i < 7; ++i) bed.Play(piano, kMelody[i]);
  // The win is read after a wait here, since this piano checks the played keys with a delay.
  bed.Run(1800);
  EXPECT_TRUE(piano->IsWon());
  EXPECT_EQ(bed.State("oldpiano_puzzle.win.state"), "true");
  // A won piano takes no more keys.
  piano->ClickKey(0);
  EXPECT_FALSE(piano->IsPressed(0));
  TMessageRecorder recorder(bed.manager);
  piano->TakeDisc();
  bool sceneClick = false;
  // Taking the disc may post other messages too, so the test looks for the scene click anywhere
  // among them.
  for (const TPosted& p : recorder.Take()) sceneClick = sceneClick || (p.command == "MouseClick" && p.param1 == "item.glass1.grobj");
  EXPECT_TRUE(sceneClick);
  EXPECT_EQ(bed.State("g.oldpiano_puzzle.state"), "solved");
}

TEST(OldPiano, SkipLetsTheDemonstrationEndAndSlidesTheDisc) {
  TPianoBed bed;
  bed.SetState("oldpiano_puzzle.first_run.state", "false");
  bed.SetState("oldpiano_puzzle.sequence", "9");
  auto* piano = bed.Open<TOldPiano_Puzzle>("oldpiano_puzzle");
  ASSERT_TRUE(piano);
  EXPECT_EQ(piano->GetSequenceLength(), 3);
  EXPECT_TRUE(bed.SkipEnabled());
  bed.SkipIt();
  EXPECT_TRUE(piano->IsWon());
  // Unlike the new piano, this one counts as won at once and still plays its three notes to the
  // end.
  EXPECT_EQ(bed.WatchDemo(piano), (std::vector<int>{6, 4, 3}));
  // Three seconds after the demonstration the disc has reached its end position.
  bed.Run(3000);
  EXPECT_FLOAT_EQ(piano->GetStage().GetDiscPos().y, 227);
}

}  // namespace

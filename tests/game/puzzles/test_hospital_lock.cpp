// The hospital lock: the first deal (each ring at 5 or 10), the missing
// ring and its item, hint messages in turn, ring turns of five steps of
// 0.06 s written as they end, the win after a second, saved positions
// wrapped into the fifteen, and the skip, which leaves the lock solved.
#include <gtest/gtest.h>

#include "puzzle_bed.h"
#include "puzzles/hospital_lock.h"

namespace {

LS50::TPoint RingPoint(int ring) { return LS50::TPoint(600, 100 + 100 * ring); }

struct TLockBed : TPuzzleKitBed {
  THospital_Lock* OpenLock() { return Open<THospital_Lock>("hospital_lock"); }
  void Turn(THospital_Lock* lock, int ring) {
    lock->OnMouseDown(RingPoint(ring));
    for (int t = 0; lock->IsTurning() && t < 2000; t += 13) Run(13);
  }
  LS50::str Frame(int ring) { return State(LS50::str::Printf("hospital_lock.frame_%i", ring)); }
};

TEST(HospitalLock, FirstDealMissingRingAndItsItem) {
  TLockBed bed;
  THospital_Lock* lock = bed.OpenLock();
  ASSERT_TRUE(lock);
  EXPECT_EQ(bed.State("hospital_lock.first_run.state"), "false");
  for (int i = 0; i < THospital_Lock::kRings; ++i) {
    EXPECT_TRUE(bed.Frame(i) == "5" || bed.Frame(i) == "10") << bed.Frame(i).c_str();
    EXPECT_EQ(LS50::str::Printf("%d", lock->GetRingPos(i)), bed.Frame(i));
  }
  EXPECT_FLOAT_EQ(lock->GetRingAlpha(3), 0);
  EXPECT_FALSE(bed.SkipEnabled());
  EXPECT_EQ(bed.HelpName(), "");  // no help page while a ring is missing
  for (int ring : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(lock->RingAt(RingPoint(ring)), ring);
  EXPECT_EQ(lock->RingAt(LS50::TPoint(770, 100)), -1);
  EXPECT_EQ(lock->RingAt(LS50::TPoint(600, 185)), -1);

  TMessageRecorder recorder(bed.manager);
  const int before = lock->GetRingPos(0);
  for (const char* text : {"ch1.bg39.puzzle_message_2", "ch1.bg39.puzzle_message_1", "ch1.bg39.puzzle_message_2"}) {
    lock->OnMouseDown(RingPoint(0));
    std::vector<TPosted> posted = TakePosted(recorder, "Overlay_Message");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].params->GetStr("text"), text);
  }
  EXPECT_FALSE(lock->IsTurning());
  EXPECT_EQ(lock->GetRingPos(0), before);
  bed.Hold("item.key");
  lock->OnMouseDown(RingPoint(0));
  EXPECT_EQ(TakePosted(recorder, "Overlay_Message")[0].params->GetStr("text"), "universal.wrong");
  EXPECT_TRUE(bed.Holding());
  bed.Hold("item.hospital_pzzl_piece");
  lock->OnMouseDown(RingPoint(0));
  EXPECT_FALSE(bed.Holding());
  EXPECT_TRUE(lock->IsInserting());
  EXPECT_FALSE(lock->IsPieceFound());
  bed.Run(500);
  EXPECT_GT(lock->GetRingAlpha(3), 0.3f);
  EXPECT_LT(lock->GetRingAlpha(3), 0.7f);
  bed.Run(600);
  EXPECT_TRUE(lock->IsPieceFound());
  EXPECT_FLOAT_EQ(lock->GetRingAlpha(3), 1);
  EXPECT_EQ(bed.State("hospital_lock.piece.state"), "found");
  EXPECT_TRUE(bed.SkipEnabled());
  EXPECT_EQ(bed.HelpName(), "hospital_lock");
  lock->TakeChip();
  EXPECT_FALSE(lock->IsChipShown());
  EXPECT_EQ(bed.State("hospital_lock.object.clicked"), "true");
}

TEST(HospitalLock, TurnsAreFiveStepsAndAllHomeWins) {
  TLockBed bed;
  bed.SetState("hospital_lock.first_run.state", "false");
  bed.SetState("hospital_lock.piece.state", "found");
  const char* start[6] = {"5", "10", "0", "10", "5", "10"};
  for (int i = 0; i < 6; ++i) bed.SetState(LS50::str::Printf("hospital_lock.frame_%i", i), start[i]);
  THospital_Lock* lock = bed.OpenLock();
  ASSERT_TRUE(lock);
  // One turn: five steps, each after more than 0.06 s; the state at the end.
  lock->OnMouseDown(RingPoint(1));
  EXPECT_TRUE(lock->IsTurning());
  lock->OnMouseDown(RingPoint(0));  // ignored while a ring turns
  bed.Run(4 * 65);
  EXPECT_TRUE(lock->IsTurning());
  EXPECT_EQ(bed.Frame(1), "10");
  bed.Run(200);
  EXPECT_FALSE(lock->IsTurning());
  EXPECT_EQ(lock->GetRingPos(1), 0);
  EXPECT_EQ(lock->GetRingFrame(1), 0);
  EXPECT_EQ(bed.Frame(1), "0");
  EXPECT_EQ(lock->GetRingPos(0), 5);
  // 5 -> 10 -> 0 takes two clicks; 10 -> 0 one.
  for (int ring : {0, 0, 3, 4, 4, 5}) bed.Turn(lock, ring);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lock->GetRingPos(i), 0) << i;
  EXPECT_TRUE(lock->IsSolved());
  bed.Run(900);
  EXPECT_EQ(bed.State("hospital_lock.solved"), "-");
  EXPECT_TRUE(bed.RunUntilClosed(1500));
  EXPECT_EQ(bed.State("hospital_lock.solved"), "true");
  EXPECT_EQ(bed.State("hospital_lock.object.clicked"), "true");  // even with the chip never clicked
}

TEST(HospitalLock, SavedPositionsWrapAndSkipEndsSolved) {
  TLockBed bed;
  bed.SetState("hospital_lock.first_run.state", "false");
  bed.SetState("hospital_lock.piece.state", "found");
  const struct {
    const char* saved;
    int pos;
  } cases[] = {{"16", 1}, {"-5", 10}, {"x", 0}, {"14", 14}, {"30", 0}, {"7", 7}};
  for (int i = 0; i < 6; ++i) bed.SetState(LS50::str::Printf("hospital_lock.frame_%i", i), cases[i].saved);
  THospital_Lock* lock = bed.OpenLock();
  ASSERT_TRUE(lock);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lock->GetRingPos(i), cases[i].pos) << cases[i].saved;
  bed.SkipIt();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lock->GetRingFrame(i), 0);
  EXPECT_TRUE(bed.RunUntilClosed(2000));
  bed.Run(26);
  EXPECT_EQ(bed.State("hospital_lock.solved"), "true");
  EXPECT_EQ(bed.State("puzzle.hospital_lock.solved"), "true");
  // Every ring is kept home, as a solved lock's: opened again, it shows so.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bed.Frame(i), "0") << i;
  THospital_Lock* again = bed.OpenLock();
  ASSERT_TRUE(again);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(again->GetRingPos(i), 0) << i;
}

// Skipped before its missing ring is put in (a charged skip in the relaxed
// mode), the lock still ends with all six rings showing, the ring kept.
TEST(HospitalLock, SkipBeforeTheRingEndsWithTheRingIn) {
  TLockBed bed;
  THospital_Lock* lock = bed.OpenLock();
  ASSERT_TRUE(lock);
  EXPECT_FLOAT_EQ(lock->GetRingAlpha(3), 0);
  bed.SkipIt();
  EXPECT_FLOAT_EQ(lock->GetRingAlpha(3), 1);
  EXPECT_TRUE(lock->IsPieceFound());
  EXPECT_TRUE(bed.RunUntilClosed(2000));
  EXPECT_EQ(bed.State("hospital_lock.piece.state"), "found");
  EXPECT_EQ(bed.State("hospital_lock.solved"), "true");
}

}  // namespace

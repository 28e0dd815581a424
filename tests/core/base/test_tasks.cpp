/*
 * Tests pausable clocks, timed tasks and the list that runs them, all on a time source that moves
 * only through Advance(). A task measures its due time on a clock; DoAll(0) runs the update pass
 * and DoAll(1) the draw pass over tasks that are ready. A step that returns false ends its task,
 * which the list then deletes. The later tests change the list from inside a running step, where
 * removal and deletion have to wait for the end of the pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/base/clock.h"
#include "core/base/task.h"
#include "core/base/task_list.h"
#include "core/base/time_source.h"

using namespace LS50;

namespace {

// Every test runs on a manual engine timer: no real time passes.
class TaskTest : public testing::Test {
 protected:
  // mTime is declared before mScope, so it exists when its address is passed on and is destroyed
  // after the scope that uses it.
  TaskTest() : mScope(&mTime) {}
  TManualTimeSource mTime{100000};
  TScopedTimeSource mScope;
};

// A task whose action is a callback; counts its steps and its deletion.
class Probe : public TAnimTask {
 public:
  // Without an action each step returns true and the task keeps running. The deaths counter
  // belongs to the test and must outlive the task.
  explicit Probe(TClockPtr clock = TClockPtr(), std::function<bool(Probe&)> action = nullptr,
                 int* deaths = nullptr)
      : TAnimTask(clock), mAction(std::move(action)), mDeaths(deaths) {}
  ~Probe() override {
    if (mDeaths) ++*mDeaths;
  }
  bool Animate() override {
    ++mSteps;
    return mAction ? mAction(*this) : true;
  }
  std::function<bool(Probe&)> mAction;
  int* mDeaths;
  int mSteps = 0;
};

}  // namespace

using ClockTest = TaskTest;

TEST_F(ClockTest, PausesResumesResetsAndSets) {
  TClockPtr clock = TClock::Create();
  EXPECT_TRUE(clock->IsKindOf(&TClock::ClassId));
  EXPECT_EQ(clock->GetTime(), 0);
  mTime.Advance(300);
  EXPECT_EQ(clock->GetTime(), 0);  // new clocks are paused
  clock->Resume();
  mTime.Advance(500);
  EXPECT_EQ(clock->GetTime(), 500);
  // Pause() returns whether the clock was already paused: false on the first call, true on the
  // second.
  EXPECT_FALSE(clock->Pause());
  EXPECT_TRUE(clock->Pause());
  mTime.Advance(2000);
  EXPECT_EQ(clock->GetTime(), 500);
  clock->Resume();
  EXPECT_EQ(clock->GetTime(), 500);
  mTime.Advance(40);
  EXPECT_EQ(clock->GetTime(), 540);
  // A second pause and resume adds to the first.
  clock->Pause();
  mTime.Advance(1000);
  clock->Resume();
  mTime.Advance(10);
  // 540 plus the last 10 ms; the 1000 ms spent paused do not count.
  EXPECT_EQ(clock->GetTime(), 550);

  clock->Reset();
  mTime.Advance(100);
  // Reset() also stops the clock, which had been running: 100 ms later it still reads 0.
  EXPECT_EQ(clock->GetTime(), 0);
  clock->Resume();
  mTime.Advance(70);
  EXPECT_EQ(clock->GetTime(), 70);

  // Setting the time leaves a running clock running, hence 5000 + 5.
  clock->SetTime(5000);
  mTime.Advance(5);
  EXPECT_EQ(clock->GetTime(), 5005);
}

TEST_F(TaskTest, TimerModesWhenLate) {
  struct Case {
    int mode, period, lateMs;
    std::vector<int> stepsPerPass;  // steps taken in each of five update passes
  };
  // With a period of 100 and a lateness of 350, the pass happens at 450 and the steps due at 100,
  // 200, 300 and 400 are missed. kCatchUp takes all four in one pass, kFixed one in each pass, and
  // kRelative takes one and counts the next period from now.
  const Case cases[] = {
      {TAnimTask::kCatchUp, 100, 350, {4, 0, 0, 0, 0}},
      {TAnimTask::kCatchUp, 100, 1001, {1, 0, 0, 0, 0}},  // forgets the missed steps
      {TAnimTask::kFixed, 100, 350, {1, 1, 1, 1, 0}},
      {TAnimTask::kRelative, 100, 350, {1, 0, 0, 0, 0}},
      {TAnimTask::kEveryPass, 100, 350, {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " late " << c.lateMs);
    TTaskList list;
    Probe* task = new Probe;
    list.AddTask(task);
    task->SetTimer(c.period, c.mode);
    // A kEveryPass task is due as soon as its timer is set; the other modes are first due one
    // period later.
    mTime.Advance(c.lateMs + (c.mode == TAnimTask::kEveryPass ? 0 : c.period));
    EXPECT_EQ(task->GetTimeSinceDue(), c.lateMs);
    std::vector<int> steps;
    for (int pass = 0; pass < 5; ++pass) {
      const int before = task->mSteps;
      list.DoAll(0);
      steps.push_back(task->mSteps - before);
    }
    EXPECT_EQ(steps, c.stepsPerPass);
  }
}

TEST_F(TaskTest, LateByOverASecondRestartsScheduleFromNow) {
  Probe task;
  task.SetTimer(100, TAnimTask::kCatchUp);
  mTime.Advance(1101);
  task.Run();
  // The task was 1101 - 100 = 1001 ms late. The next step is due a full period from now, which
  // reads as -100.
  EXPECT_EQ(task.GetTimeSinceDue(), -100);
}

TEST_F(TaskTest, DrawPassFlagAndStop) {
  Probe task;
  task.SetTimer(1000, TAnimTask::kFixed);
  EXPECT_FALSE(task.IsReady(0));
  EXPECT_FALSE(task.IsReady(1));
  task.SetDrawPass(true);
  // The draw pass looks at the flag and not at the timer, which is not due yet.
  EXPECT_TRUE(task.IsReady(1));
  mTime.Advance(1000);
  EXPECT_TRUE(task.IsReady(0));
  task.Stop();
  EXPECT_FALSE(task.IsReady(0));
  EXPECT_FALSE(task.IsReady(1));
  // A stopped task reports -1, the same as an armed one that is 1 ms early, so IsArmed() is needed
  // to tell them apart.
  EXPECT_EQ(task.GetTimeSinceDue(), -1);
}

TEST_F(TaskTest, SetClockKeepsHowLateOrEarlyATaskIs) {
  struct Case { int sinceDue; bool disarm; };
  for (const Case& c : {Case{100, false}, Case{-100, false}, Case{-1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.sinceDue);
    TClockPtr oldClock = TClock::Create(), newClock = TClock::Create();
    // Both clocks stay paused, so their times change only through SetTime().
    oldClock->SetTime(10000);
    newClock->SetTime(50);
    Probe task(oldClock);
    task.SetTimer(1000, TAnimTask::kFixed);
    oldClock->SetTime(10000 + 1000 + c.sinceDue);
    if (c.disarm) task.Stop();
    // The lateness must carry over: a task 100 ms late, moved to a clock that reads 50, has a due
    // time of -50 there and must still count as armed.
    task.SetClock(newClock);
    EXPECT_EQ(task.GetClock(), newClock);
    if (c.disarm) {
      EXPECT_FALSE(task.IsArmed());
    } else {
      EXPECT_EQ(task.GetTimeSinceDue(), c.sinceDue);
      EXPECT_EQ(task.IsReady(0), c.sinceDue >= 0);
    }
  }
}

TEST_F(TaskTest, ListRunsInOrderAndDeletesFinishedTasks) {
  std::vector<int> order;
  // Declared before the list, since the list's destructor deletes tasks that still write to this
  // counter.
  int deaths = 0;
  TTaskList list;
  for (int i = 0; i < 3; ++i)
    list.AddTask(new Probe(TClockPtr(), [&order, i](Probe& p) {
      order.push_back(i);
      return !(i == 1 && p.mSteps == 2);  // task 1 finishes on its second step
    }, &deaths));
  list.DoAll(0);
  list.DoAll(0);
  list.DoAll(0);
  // Two full passes, then one without task 1, whose second step returned false: eight steps
  // altogether.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 2}));
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(list.Size(), 2);
  list.DoAll(1);  // no draw-pass flags: nothing runs
  EXPECT_EQ(order.size(), 8u);
}

TEST_F(TaskTest, SelfRemovalDuringRunIsDeferredAndDoesNotDelete) {
  int deaths = 0;
  TTaskList list;
  Probe* self = nullptr;
  bool linkedDuringPass = false;
  self = new Probe(TClockPtr(), [&](Probe& p) {
    EXPECT_TRUE(list.RemoveTask(&p));
    // The list may not unlink the task it is running, so the task still counts as contained until
    // the pass ends.
    linkedDuringPass = list.Contains(&p);
    return true;
  }, &deaths);
  list.AddTask(self);
  list.DoAll(0);
  EXPECT_TRUE(linkedDuringPass);
  EXPECT_FALSE(list.Contains(self));
  EXPECT_EQ(deaths, 0);
  EXPECT_FALSE(list.RemoveTask(self));
  // RemoveTask() hands ownership back to the caller, who must delete the task.
  delete self;
}

TEST_F(TaskTest, RemovedTaskIsSkippedForRestOfPass) {
  TTaskList list;
  Probe* second = new Probe;
  // The comma expression drops the result of RemoveTask() and returns true, so the first task
  // itself stays in the list.
  list.AddTask(new Probe(TClockPtr(), [&](Probe&) { return list.RemoveTask(second), true; }));
  list.AddTask(second);
  list.DoAll(0);
  EXPECT_EQ(second->mSteps, 0);
  EXPECT_FALSE(list.Contains(second));
  delete second;
}

TEST_F(TaskTest, TasksAddedDuringPassRunUnlessAddedByLastTask) {
  // The first task adds one; with another task after it the new task runs
  // in the same pass, as the last task it waits for the next pass.
  for (int others : {1, 0}) {
    SCOPED_TRACE(others);
    TTaskList list;
    Probe* added = new Probe;
    list.AddTask(new Probe(TClockPtr(), [&](Probe& p) {
      // Only on the first step; otherwise the same task would be added again in the second pass.
      if (p.mSteps == 1) list.AddTask(added);
      return true;
    }));
    for (int i = 0; i < others; ++i) list.AddTask(new Probe);
    list.DoAll(0);
    EXPECT_EQ(added->mSteps, others);
    list.DoAll(0);
    EXPECT_EQ(added->mSteps, others + 1);
  }
}

TEST_F(TaskTest, ClearDuringPassDeletesEachTaskOnceAtPassEnd) {
  int deaths = 0;
  TTaskList list;
  // The first task clears the list twice; the second then finishes while
  // queued for deletion; the third is skipped.
  list.AddTask(new Probe(TClockPtr(), [&](Probe&) {
    list.Clear();
    list.Clear();
    // Nothing may be deleted yet: the task that called Clear() is still executing its own step.
    EXPECT_EQ(deaths, 0);
    return true;
  }, &deaths));
  Probe* third = nullptr;
  list.AddTask(new Probe(TClockPtr(), [](Probe&) { return false; }, &deaths));
  list.AddTask(third = new Probe(TClockPtr(), nullptr, &deaths));
  list.DoAll(0);
  // One deletion for each task. A task queued twice by the two Clear() calls and deleted twice
  // would push the count higher.
  EXPECT_EQ(deaths, 3);
  EXPECT_TRUE(list.IsEmpty());
  (void)third;
}

TEST_F(TaskTest, DestroyingListDeletesItsTasks) {
  int deaths = 0;
  {
    TTaskList list;
    for (int i = 0; i < 5; ++i) list.AddTask(new Probe(TClockPtr(), nullptr, &deaths));
  }
  EXPECT_EQ(deaths, 5);
}

#pragma once

#include "core/base/clock.h"

namespace LS50 {

// One unit of per-frame work. A task list asks IsReady once per pass and
// then runs one step; Run answering false finishes the task and the list
// deletes it. Pass 0 is the update pass, pass 1 the draw pass.
class TTask {
 public:
  TTask() = default;
  virtual ~TTask() = default;
  TTask(const TTask&) = delete;
  TTask& operator=(const TTask&) = delete;

  virtual bool IsReady(int pass);
  // One step; false = finished.
  virtual bool Run() = 0;
};

// A task run by a millisecond timer read from its clock, or from the engine
// timer when it has none. Subclasses implement Animate.
class TAnimTask : public TTask {
 public:
  // Timer modes of SetTimer.
  enum {
    kEveryPass = 0,   // due on every update pass
    kRelative = 1,    // period counted from the start of the last step
    kFixed = 2,       // fixed schedule, one step per pass when late
    kCatchUp = 3,     // fixed schedule, as many steps as needed when late
  };

  // The new task is armed and due at once.
  explicit TAnimTask(TClockPtr clock = TClockPtr());
  ~TAnimTask() override = default;

  bool IsReady(int pass) override;
  bool Run() override;
  // The task's own action; false = finished.
  virtual bool Animate() = 0;

  // The clock's time, or the engine timer.
  unsigned GetTime() const;
  // Re-arms the timer; returns the new next run time.
  int SetTimer(int periodMs, int mode);
  // Disarms the task for both passes.
  void Stop();
  // How late the task is (negative: how early); -1 when disarmed.
  int GetTimeSinceDue() const;
  // Moves the task to another clock, keeping how early or late it is.
  void SetClock(TClockPtr clock);
  const TClockPtr& GetClock() const { return mClock; }

  // A task with the draw-pass flag runs in every draw pass.
  void SetDrawPass(bool on) { mDrawPass = on; }
  bool IsArmed() const { return mNextRunTime != -1; }
  int GetNextRunTime() const { return mNextRunTime; }
  int GetPeriod() const { return mPeriod; }

 private:
  bool mDrawPass = false;
  int mNextRunTime = -1;  // on the task's clock; -1 = disarmed
  int mPeriod = 0;
  bool mRelative = false;
  bool mCatchUp = false;
  TClockPtr mClock;
};

}  // namespace LS50

#include "core/base/task.h"

#include "core/base/time_source.h"

namespace LS50 {

bool TTask::IsReady(int) { return true; }

TAnimTask::TAnimTask(TClockPtr clock) : mClock(clock) { mNextRunTime = static_cast<int>(GetTime()); }

unsigned TAnimTask::GetTime() const {
  return mClock ? static_cast<unsigned>(mClock->GetTime()) : GetEngineTimer();
}

bool TAnimTask::IsReady(int pass) {
  if (pass == 1) return mDrawPass;
  if (mNextRunTime == -1) return false;
  return static_cast<int>(GetTime() - static_cast<unsigned>(mNextRunTime)) >= 0;
}

bool TAnimTask::Run() {
  const unsigned now = GetTime();
  // More than a second late: forget the missed steps.
  if (static_cast<int>(now - static_cast<unsigned>(mNextRunTime)) > 1000)
    mNextRunTime = static_cast<int>(GetTime());
  do {
    mNextRunTime = static_cast<int>((mRelative ? now : static_cast<unsigned>(mNextRunTime)) +
                                    static_cast<unsigned>(mPeriod));
    if (!Animate()) return false;
  } while (mCatchUp && now > static_cast<unsigned>(mNextRunTime));
  return true;
}

int TAnimTask::SetTimer(int periodMs, int mode) {
  mRelative = mode == kRelative;
  mCatchUp = mode == kCatchUp;
  mPeriod = mode == kEveryPass ? 0 : periodMs;
  const unsigned base =
      (mRelative || mNextRunTime == -1) ? GetTime() : static_cast<unsigned>(mNextRunTime);
  mNextRunTime = static_cast<int>(base + static_cast<unsigned>(mPeriod));
  return mNextRunTime;
}

void TAnimTask::Stop() {
  mNextRunTime = -1;
  mDrawPass = false;
}

int TAnimTask::GetTimeSinceDue() const {
  if (mNextRunTime == -1) return -1;
  return static_cast<int>(GetTime() - static_cast<unsigned>(mNextRunTime));
}

void TAnimTask::SetClock(TClockPtr clock) {
  // Keep the task as late (or as early) on the new clock as it was on the
  // old one; a disarmed task stays disarmed. Tested against the disarmed
  // marker itself: a task due in exactly 1 ms is still armed.
  const bool armed = mNextRunTime != -1;
  const int sinceDue = armed ? GetTimeSinceDue() : 0;
  mClock = clock;
  if (armed) mNextRunTime = static_cast<int>(GetTime() - static_cast<unsigned>(sinceDue));
}

}  // namespace LS50

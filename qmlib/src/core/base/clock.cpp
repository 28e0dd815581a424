/*
 * Derives the time from the engine timer: the value last set plus the timer's advance since then,
 * less the time spent paused.
 */
#include "core/base/clock.h"

#include "core/base/time_source.h"

namespace LS50 {

boost::shared_ptr<TClock> TClock::Create() { return boost::shared_ptr<TClock>(new TClock); }

void TClock::SetTime(int ms) {
  mBase = GetEngineTimer();
  mSetValue = ms;
  mFrozenTime = ms;
  mPausedTotal = 0;
}

int TClock::GetTime() {
  if (mPaused) return mFrozenTime;
  return static_cast<int>(GetEngineTimer() + static_cast<unsigned>(mSetValue) - mBase -
                          static_cast<unsigned>(mPausedTotal));
}

bool TClock::Pause() {
  if (mPaused) return true;
  // Must come before mPaused is set, or GetTime would return the old frozen value.
  mFrozenTime = GetTime();
  mPaused = true;
  return false;
}

void TClock::Resume() {
  if (!mPaused) return;
  if (!mStarted) {
    mStarted = true;
    mPaused = false;
    SetTime(0);
    return;
  }
  mPaused = false;
  // GetTime still includes the pause here: frozen at 100 and reading 150, it adds 50, and the
  // clock goes on from 100.
  mPausedTotal += GetTime() - mFrozenTime;
}

void TClock::Reset() {
  SetTime(0);
  mPaused = true;
}

}  // namespace LS50

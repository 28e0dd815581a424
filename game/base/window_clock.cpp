/*
 * Turns a window's clock into frame steps; the caller keeps the previous reading, so several
 * animations can time themselves separately.
 */
#include "base/window_clock.h"

#include "core/base/clock.h"
#include "ui/window.h"
#include "ui/window_manager.h"

unsigned WindowClockTime(LS50::TWindow* window) {
  boost::shared_ptr<LS50::TClock> clock = window->GetClock();
  return clock ? unsigned(clock->GetTime()) : 0;
}

float TakeWindowElapsed(LS50::TWindow* window, unsigned* last) {
  const unsigned now = WindowClockTime(window);
  // Unsigned subtraction keeps the step right even when the counter wraps.
  const float elapsed = float(now - *last) / 1000.0f;
  *last = now;
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  return elapsed;
}

#include "core/base/time_source.h"

#include <atomic>
#include <chrono>

namespace LS50 {

namespace {
std::atomic<TTimeSource*> gTimeSource{nullptr};
}

unsigned GetMilliseconds() {
  // The steady clock, not the time of day: mends elapsed times that jumped or ran backwards when the
  // system clock was set.
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (ms <= 0.0) return 0;
  if (ms >= 4294967295.0) return 4294967295u;
  return static_cast<unsigned>(ms);
}

unsigned GetEngineTimer() {
  TTimeSource* source = gTimeSource.load(std::memory_order_acquire);
  return source ? source->Now() : GetMilliseconds();
}

TTimeSource* GetTimeSource() { return gTimeSource.load(std::memory_order_acquire); }

TTimeSource* SetTimeSource(TTimeSource* source) {
  return gTimeSource.exchange(source, std::memory_order_acq_rel);
}

}  // namespace LS50

#pragma once

namespace LS50 {

// Real time: milliseconds since the first call in the process, from a
// monotonic clock, as an unsigned 32-bit count (stays at its largest value
// after ~49 days).
// Any thread. Lock time-outs use it, whatever time source is installed.
unsigned GetMilliseconds();

// Where the engine timer reads its time. Tasks and clocks never read real
// time directly: they go through GetEngineTimer, so tests (and tools) can
// drive them with a source of their own.
class TTimeSource {
 public:
  virtual ~TTimeSource() = default;
  virtual unsigned Now() = 0;
};

// The time of the installed source, else GetMilliseconds. Any thread.
unsigned GetEngineTimer();

// Installs a source (null restores real time); returns the previous one.
// The caller keeps ownership and keeps it alive while it is installed.
TTimeSource* SetTimeSource(TTimeSource* source);
// The installed source, null for real time.
TTimeSource* GetTimeSource();

// A source that moves only when told to.
class TManualTimeSource : public TTimeSource {
 public:
  explicit TManualTimeSource(unsigned start = 0) : mNow(start) {}
  unsigned Now() override { return mNow; }
  void Set(unsigned ms) { mNow = ms; }
  void Advance(int ms) { mNow += static_cast<unsigned>(ms); }

 private:
  unsigned mNow;
};

// Installs a source for the length of a scope.
class TScopedTimeSource {
 public:
  explicit TScopedTimeSource(TTimeSource* source) : mPrevious(SetTimeSource(source)) {}
  ~TScopedTimeSource() { SetTimeSource(mPrevious); }
  TScopedTimeSource(const TScopedTimeSource&) = delete;
  TScopedTimeSource& operator=(const TScopedTimeSource&) = delete;

 private:
  TTimeSource* mPrevious;
};

}  // namespace LS50

#pragma once

#include <atomic>

namespace LS50 {

class TThreadData;

// Base of the engine's own threads (the sound thread, the asset loader).
// A subclass implements Run and calls Start at the end of its constructor;
// the body runs until it sees *stopFlag set (an atomic: a plain bool that
// the owner writes while the body reads it is a data race, and the body's
// loop may read it once and never stop). Stop only sets the flag, so a
// body that sleeps on something else must be woken by its own Stop.
// Start, Stop, Join and the destructor are for the owning thread.
class TThread {
 public:
  TThread();
  // Joins the thread. A subclass whose Run uses its own members must Join
  // in its own destructor, before those members go.
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  virtual void Run(const std::atomic<bool>* stopFlag) = 0;
  virtual void Stop();

  void Start();
  // Stops the body and waits for it to return; the stop flag is then false
  // again. Returns at once when the thread was never started.
  void Join();
  // The stop flag; true when the thread has no data.
  bool IsStopping() const;
  // The same question under the name the texture code asks it by.
  bool IsStopRequested() const { return IsStopping(); }

 private:
  friend void* ThreadMain(void* thread);
  TThreadData* mData;
};

// Start routine of every engine thread: registers its engine thread id,
// then runs the body.
void* ThreadMain(void* thread);

}  // namespace LS50

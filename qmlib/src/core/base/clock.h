#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "core/base/class_id.h"

namespace LS50 {

// A pausable, settable millisecond clock that tasks, windows and sounds can
// share; it counts engine-timer time (GetEngineTimer) while running. Always
// held by boost::shared_ptr (made by Create). Main thread only.
class TClock : public boost::enable_shared_from_this<TClock> {
 public:
  // A new clock is paused at 0; its first Resume starts it at 0.
  static boost::shared_ptr<TClock> Create();
  QM_SELF_CLASS_ID

  virtual const char* GetClassName() const { return "TClock"; }
  virtual bool IsKindOf(TClassId id) const { return id == &ClassId; }
  virtual bool IsType(TClassId id) const { return id == &ClassId; }
  virtual ~TClock() = default;

  virtual void Resume();
  // Returns whether it was already paused (then nothing changes).
  virtual bool Pause();
  // Back to 0 and paused.
  virtual void Reset();
  virtual int GetTime();
  virtual void SetTime(int ms);

  bool IsPaused() const { return mPaused; }

 protected:
  TClock() = default;

 private:
  bool mPaused = true;
  bool mStarted = false;
  unsigned mBase = 0;     // engine timer when the time was last set
  int mSetValue = 0;      // the time given then
  int mFrozenTime = 0;    // the time while paused
  int mPausedTotal = 0;   // engine time spent paused since the time was set
};

typedef boost::shared_ptr<TClock> TClockPtr;

}  // namespace LS50

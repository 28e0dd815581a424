#pragma once
// Lets a number of seconds of task time pass; scripts launch it resumable to
// sleep until it ends.

#include "tasks/task_base.h"

class TWaitTask : public TTask_base {
 public:
  bool Animate() override;
  void Start() override;
  void Resume() override;
  void SaveProgress() override;

  float GetWaited() const { return mWaited; }
  float GetWait() const { return mWait; }

 private:
  float ReadWaitTime() const;

  unsigned mCurrentTime = 0;
  unsigned mLastTime = 0;
  float mWaited = 0;
  float mWait = 0;
  bool bStarted = false;
};

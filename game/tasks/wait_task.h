#pragma once
// Lets a number of seconds of task time pass; scripts launch it resumable to
// sleep until it ends. The loading bar grows a picture from nothing to its
// full width (or height) over a duration by drawing a growing part of it.

#include "render/sprite.h"
#include "tasks/task_base.h"

class TWaitTask : public TTask_reading {
 public:
  bool Animate() override;
  void SaveProgress() override;

  float GetWaited() const { return mWaited; }
  float GetWait() const { return mWait; }

 private:
  void Read(bool restoring) override;
  float ReadWaitTime() const;

  unsigned mCurrentTime = 0;
  unsigned mLastTime = 0;
  float mWaited = 0;
  float mWait = 0;
  bool bStarted = false;
};

class TTaskLoading : public TTask_reading {
 public:
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  unsigned mCurrentTime = 0;
  unsigned mLastTime = 0;
  bool bStarted = false;
  boost::shared_ptr<LS50::TSprite> mSprite;
  float mProgress = 0;
  float mDuration = 0;
  float mFullHeight = 0;
  float mFullWidth = 0;
  bool bVertical = false;
};

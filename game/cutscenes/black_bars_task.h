#pragma once
// Moves the comic's bars level to "dest" at "vel" per second and waits until
// the registry reports the arrival; a script that waits on it waits
// |dest - level| / |vel| seconds of comic time. Main thread only.

#include "cutscenes/comics_registry.h"
#include "tasks/task_base.h"

class TBlackBarsTask : public TTask_base, public TBarsListener {
 public:
  ~TBlackBarsTask() override;
  void Start() override;
  bool Animate() override;
  void BarsArrived() override;

 private:
  bool bStarted = false;
  bool bRunning = true;
  float mDestination = 0;
  float mSpeed = 0;
  TComicsObjectRegistry* mRegistry = nullptr;  // not owned; null once arrived
};

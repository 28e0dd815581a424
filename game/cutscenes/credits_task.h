#pragma once
// Shows the credits in the middle of a scene or comic script and runs until
// the credits window goes, so that a script that waits on it goes on then.
// A task restored from a saved game opens the credits again.

#include "tasks/task_base.h"

class TCredits;

class TCreditsTask : public TTask_base {
 public:
  ~TCreditsTask() override;

  // The first run opens the window; every run answers whether it is still there.
  bool Animate() override;
  // The window went: the task ends at its next run.
  void ReleaseWindow();

  TCredits* GetWindow() const { return mWindow; }

 private:
  bool bStarted = false;
  bool bRunning = true;
  TCredits* mWindow = nullptr;  // not owned
};

#pragma once
// Saves the game at a point a scene script chooses, while it is launched
// (so it is not part of the game it saves), and ends on its first frame.
// Main thread only.

#include "tasks/task_base.h"

class TGameplayWindow;

class TAutoSave : public TTask_base {
 public:
  bool Animate() override { return false; }
  void Start() override;
  void Resume() override {}
  void SaveProgress() override {}

 private:
  // Not owned; the owning task manager's, seen through the face it shows the
  // layers below it (game folders include only downward).
  TGameplayWindow* mGamewindow = nullptr;
};

#pragma once
// Runs until the player presses a mouse button anywhere in the current modal
// layer, so that a script can wait for a click. The press is seen through a
// full-screen window that lets it go on to the windows under it. Task and
// window know each other; whichever goes first unlinks the other.

#include "cutscenes/task_window.h"
#include "tasks/task_base.h"

class TKeypressedTask;
using TKeypressWindow = TTaskWindow<TKeypressedTask>;

class TKeypressedTask : public TTask_base_listener {
 public:
  ~TKeypressedTask() override;

  void OnStart() override;
  void Resume() override;
  void SaveProgress() override;
  bool Animate() override;
  // A press anywhere: the task ends at its next run.
  void OnMouseDown();
  // The window's press: noted, and left to the windows under it.
  bool OnWindowMouseDown(LS50::TPoint) {
    OnMouseDown();
    return false;
  }

  void WindowGone() { mWindow = nullptr; }
  bool IsMousePressed() const { return bMousePressed; }

 private:
  void MakeWindow();
  // Keeps the window on the mouse-over list of the modal window on top now.
  void Register();

  bool bStarted = false;
  bool bMousePressed = false;
  TKeypressWindow* mWindow = nullptr;  // owned by its parent window
};

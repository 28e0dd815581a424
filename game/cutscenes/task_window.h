#pragma once
// The window side of a task that is also a window: a full-screen window
// that hands its mouse presses to the task. Task and window know each
// other; whichever goes first unlinks the other. When the task goes, its
// window leaves the mouse-over lists and its parent, and is destroyed safely
// (at once when there is no window manager). Kept apart from the task:
// a parent window that closes first deletes its children, which freed a
// task the task list still ran.

#include "ui/window.h"

void TakeDownTaskWindow(LS50::TWindow* window);

// TTask has OnWindowMouseDown(point) -> bool (true: the press is taken) and
// WindowGone().
template <class TTask>
class TTaskWindow : public LS50::TWindow {
 public:
  explicit TTaskWindow(TTask* task) : mTask(task) {}
  ~TTaskWindow() override {
    if (mTask) mTask->WindowGone();
  }
  bool OnMouseDown(LS50::TPoint point) override { return mTask && mTask->OnWindowMouseDown(point); }
  void TaskGone() { mTask = nullptr; }

 private:
  TTask* mTask;
};

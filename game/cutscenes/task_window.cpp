/*
 * Detaches a task's window from the mouse-over lists and its parent before destroying it, so
 * neither is left holding a dead pointer.
 */
#include "cutscenes/task_window.h"

#include "ui/window.h"
#include "ui/window_manager.h"

void TakeDownTaskWindow(LS50::TWindow* window) {
  if (!window) return;
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  if (windows) windows->RemoveFromMouseOverLists(window);
  if (LS50::TWindow* parent = window->GetParent()) parent->RemoveChild(window);
  if (windows)
    windows->SafeDestroyWindow(window);
  else
    delete window;
}

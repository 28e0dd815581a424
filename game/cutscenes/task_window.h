#pragma once
// The window side of a task that is also a window: when the task goes, its
// window leaves the mouse-over lists and its parent, and is destroyed safely
// (at once when there is no window manager).

namespace LS50 {
class TWindow;
}

void TakeDownTaskWindow(LS50::TWindow* window);

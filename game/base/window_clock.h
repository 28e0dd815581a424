#pragma once
// The time steps of game windows that animate on their 13 ms window timer:
// milliseconds of the window's animation clock. Main thread only.

namespace LS50 {
class TWindow;
}

// The window clock's time in ms; 0 without a clock.
unsigned WindowClockTime(LS50::TWindow* window);
// Seconds since *last (which becomes now); asks for a redraw.
float TakeWindowElapsed(LS50::TWindow* window, unsigned* last);

/*
 * Keeps the running display's pointer and clears it when that display is destroyed; destroying
 * another leaves it alone.
 */
#include "gui/puzzle_display.h"

TPuzzleDisplay* TPuzzleDisplay::sRunning = nullptr;

TPuzzleDisplay::~TPuzzleDisplay() {
  if (sRunning == this) sRunning = nullptr;
}

#pragma once
// Opens puzzles by name for the gameplay window. Stand-in until the puzzle
// framework exists: a launch writes one line naming the puzzle.

#include "core/base/str.h"

class TPuzzleLauncher {
 public:
  void Launch(const LS50::str& name) {
    LS50::Trace(LS50::str::Printf("PuzzleLauncher: puzzle '%s' waits for the puzzle framework", name.c_str()));
  }
  // Set when the gameplay window closes to the main menu.
  bool bClosing = false;
};

#pragma once
// Tells the player, once a run, that what they play cannot be kept: the
// preferences (profiles, progress, the saved game) could not be written.
// Report logs one line with the reason and notes it; ShowIfDue, called
// every frame, opens the notice "scripts/unsaved.lua" over the top window
// once there is a window tree and no loading screen or splash is up, with
// the reason in the main script's global "gUnsavedReason". Main thread
// only.

#include "core/base/str.h"

class TUnsavedNotice {
 public:
  static void Report(const LS50::str& reason);
  static void ShowIfDue();
  static bool WasReported() { return sReported; }

 private:
  static bool sReported;
  static bool sShown;
  static LS50::str sReason;
};

// A window of 1024 by 768 in a new modal layer named name, described by
// the script file; one log line and nothing shown when the file is missing.
void PushScriptLayer(const LS50::str& name, const LS50::str& file);

#pragma once
// A level of the kind "flash". No Flash player exists here: the window
// records the level as the player's saved level, logs one line and
// finishes at once, as a skipped comic would, so the game map goes on.
// Main thread only.

#include "base/level_window.h"
#include "ui/window.h"

class TFlashComics : public LS50::TWindow, public TGameElementInterface {
 public:
  TFlashComics();

  void SetLevelName(const LS50::str& name) override { mLevelName = name; }
  void SendString(LS50::str file) override { mFile = file; }
  void CInit() override;
  void Start() override;
  // Detaches the window, pops its modal window and tells the game manager.
  void Finish();

 private:
  LS50::str mLevelName;
  LS50::str mFile;
  bool bFinished = false;
};

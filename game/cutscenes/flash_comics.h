#pragma once
// A level of the kind "flash": a cut-scene made as a Flash movie. The window
// records the level as the player's saved level, shows the movie over the
// game through the engine's Flash host and watches it every 13 ms until it
// stops; then (or at once when the movie cannot be shown) it finishes and
// the game map goes on. It draws nothing and takes no input itself.
// Main thread only.

#include "base/level_window.h"
#include "ui/window.h"

namespace LS50 {
class TFlashMovie;
}

class TFlashComics : public LS50::TWindow, public TGameElementInterface {
 public:
  TFlashComics();
  ~TFlashComics() override;

  void AddResGroup(ResGroup*) override {}
  void SetLevelName(const LS50::str& name) override { mLevelName = name; }
  void CInit() override;
  void Start() override;
  void SendString(LS50::str file) override { mFile = file; }
  // Detaches the window and pops its modal window; the game map does not go
  // on (the quit request closes a playing movie so).
  void Close();
  // Closes the window and tells the game manager.
  void Finish();

  void Draw() override {}
  bool OnMessage(LS50::TMessage*) override { return false; }
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint) override { return false; }
  bool OnExtendedMouseEvent(LS50::TPoint, int) override { return false; }
  bool OnMouseUp(LS50::TPoint) override { return false; }
  bool OnMouseMove(LS50::TPoint) override { return false; }

 private:
  void DeleteMovie();

  LS50::str mLevelName;
  LS50::TFlashMovie* mMovie = nullptr;
  bool bPlaying = false;
  LS50::str mFile;
  bool bFinished = false;
};

#pragma once
// The gameplay window's game screen, as far as the movie tasks reach it.
// Stand-in until the gameplay window exists: the active switch and the
// movie-window child.

#include "ui/window.h"

class TMovieWindow;

class gamescreen : public LS50::TWindow {
 public:
  // Logs "GameScreen: mActive set to '<true|false>'".
  void SetActive(bool active);
  bool IsActive() const { return mActive; }
  // The movie child, made and added when there is none.
  TMovieWindow* GetMovieWindow();
  // The child destroys itself; the screen only forgets it.
  void ForgetMovieWindow() { mMovieWindow = nullptr; }
  TMovieWindow* FindMovieWindow() const { return mMovieWindow; }

 private:
  bool mActive = false;
  TMovieWindow* mMovieWindow = nullptr;  // a child window
};

/*
 * Holds an on/off state, tracing every call that sets it, and makes the movie child on first
 * request, reusing it afterwards.
 */
#include "play/game_screen.h"

#include "media/movie_window.h"

void gamescreen::SetActive(bool active) {
  mActive = active;
  LS50::Trace(LS50::str::Printf("GameScreen: mActive set to '%s'", active ? "true" : "false"));
}

TMovieWindow* gamescreen::GetMovieWindow() {
  if (!mMovieWindow) {
    mMovieWindow = new TMovieWindow;
    AddChild(mMovieWindow, true);
  }
  return mMovieWindow;
}

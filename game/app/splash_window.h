#pragma once
// The splash sequence: a full-screen window that shows a list of entries
// (still pictures, the studio logo animation, movies) one after another,
// each faded in from black, held and faded out, then pops its modal layer
// and resumes the main window script. A press skips the current entry.
// Found by its window name "splash"; main thread only. The window manager
// deletes it one frame after its layer is popped.

#include <list>
#include <memory>

#include "widgets/studio_logo.h"
#include "media/video_player.h"
#include "core/base/str.h"
#include "render/sprite.h"
#include "ui/window.h"

class TSplashWindow : public LS50::TWindow {
 public:
  // One entry of the script's table.
  struct sLogo {
    int ltype = 1;  // 1 picture or movie, 2 studio logo; others: cover only
    LS50::str name = "noname";
    LS50::str pic = "nologo";
    float up = 1.0f, down = 1.0f, wait = 1.0f;
    LS50::str movie;
    bool IsMovie() const { return pic == LS50::str("nologo") && movie.ByteLength() > 0; }
  };

  TSplashWindow();
  ~TSplashWindow() override;

  void Draw() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint point) override;

  // Call after the window sits in its modal layer (the timer lives there).
  void Build(const std::list<sLogo>& entries);
  // Pops the layer and lets the main window script go on.
  void Close();

  // Shows a new modal layer "Splash" with the window; the caller has
  // already stopped the main window script.
  static TSplashWindow* Show(const std::list<sLogo>& entries);

  // State, for the tests.
  bool IsFadingIn() const { return mFadingIn; }
  bool IsFadingOut() const { return mFadingOut; }
  bool IsShowing() const { return mShowing; }
  bool IsStartDelayArmed() const { return mStartDelayArmed; }
  float GetCoverAlpha() const { return mCoverAlpha; }
  int GetType() const { return mType; }
  size_t GetEntriesLeft() const { return mEntries.size(); }
  bool IsClosed() const { return mClosed; }
  int GetMoviesStarted() const { return mMoviesStarted; }
  bool IsMoviePlaying() const { return mMoviePlaying; }
  const LS50::str& GetMovieName() const { return mMovieName; }
  const LS50::TSpritePtr& GetPicture() const { return mPicture; }
  TStudioLogoAnimation& GetStudioAnimation() { return mStudio; }

 private:
  void NextEntry();
  // A movie entry through the game's video player; its end (or a press)
  // fades to the next entry.
  void StartMovie(const LS50::str& name);
  // The movie's end: the player goes, and the next entry starts.
  void OnMovieEnded();
  // Drops the movie and leaves its entry fading out (a press, the movie's
  // end).
  void StopMovie();
  unsigned ClockNow();

  int mType = 0;
  std::list<sLogo> mEntries;
  bool mFadingIn = false, mFadingOut = false, mShowing = false;
  bool mClockStarted = false;
  float mUpLeft = 0, mDownLeft = 0, mWaitLeft = 0;
  float mUpRate = 1, mDownRate = 1;
  float mCoverAlpha = 1;
  unsigned mLastClock = 0;
  LS50::TSpritePtr mPicture;
  LS50::TSpritePtr mCover;
  TStudioLogoAnimation mStudio;
  std::unique_ptr<TVideoPlayer> mPlayer;
  bool mMoviePlaying = false;
  LS50::str mMovieName;
  float mMovieTime = 0;
  int mMoviesStarted = 0;
  bool mStartDelayArmed = true;
  float mStartDelay = 0;
  bool mClosed = false;
};

// Stops the window manager's main window script (it goes on when a front
// screen closes) and resumes it; both do nothing without a script.
void StopMainWindowScript();
void ResumeMainWindowScript();

#pragma once
// The tasks that put catalogue movies on screen for the game's scripts.
// TPlayingVideo plays a movie of "movies.xml" in a movie window (a modal
// window of its own, or the game screen's movie child) and feeds the
// window's steps with the movie's subtitles, voices and breaks; it runs
// until the window closes. TPlayMovie fades the GUI, waits 1.1 s and opens a
// window script with DoModal. Main thread only; the task list owns them.

#include <list>

#include "media/movie_catalogue.h"
#include "media/movie_window.h"
#include "tasks/task_base.h"


// Also a TMovieWindowOwner: the movie window sits in media/, a layer below,
// and can include no task.
class TPlayingVideo : public TTask_base, public TMovieWindowOwner {
 public:
  ~TPlayingVideo() override;
  bool Animate() override;
  void Start() override;
  void Resume() override { Start(); }
  void SaveProgress() override {}

  void OpenWindow();
  void UpdateSubtitles(float t) override;
  void UpdateVoices(float t) override;
  void UpdateBreaks(float t) override;
  void SetSubtitleText(const LS50::str& text);
  // Called by the movie window when it closes.
  void OnWindowClosed() override;

  bool mOpened = false;
  bool mRunning = false;
  bool mSlow = true;
  bool mSkip = false;
  int mType = 0;  // 0 own modal window, 1 the game screen's movie window
  LS50::str mFile;
  TMovieWindow* mWindow = nullptr;  // not owned
  std::list<CSub>* mSubtitles = nullptr;  // inside the catalogue
  LS50::str mMovieName;
  float mCoefficient = 1.0f;
  std::list<CVoice>* mVoices = nullptr;
  std::list<sBreak>* mBreaks = nullptr;

 private:
  void StopVoices();
};

class TPlayMovie : public TTask_base {
 public:
  bool Animate() override;
  void Start() override;
  void Resume() override { Start(); }
  void SaveProgress() override {}

  LS50::str mFile;
  unsigned mLastTime = 0;
  float mElapsed = 0.0f;

 private:
  LS50::str mModalId;  // the movie's window, once opened
  // The letterbox panels, through the owner's launcher.
  void ShowLetterbox(bool show);
};

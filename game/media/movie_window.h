#pragma once
// Full-screen movie windows. TMovies is the window class "Movie" of window
// descriptions: it runs the script's "CloseWindow()" at the movie's end or on
// Escape. TMovieWindow is the gameplay window's cut-scene window: 1024 x 768,
// the movie stretched over it, a skip button, and in a modal window of its
// own letterbox bars and subtitles; its owner task steps the movie's timed
// events. The game's sounds are paused while it exists. The window manager
// deletes both (SafeDestroyWindow). Main thread only.

#include <boost/shared_ptr.hpp>
#include <memory>

#include "audio/video_window.h"

namespace LS50 {
class TSprite;
class TTextGraphic;
}  // namespace LS50

// The task a movie window plays for: told the movie's time each frame for
// its subtitles, voices and breaks, and told once when the window closes.
// An interface: the video task lives in tasks/, above this folder (check_game_layers).
class TMovieWindowOwner {
 public:
  virtual ~TMovieWindowOwner() = default;
  virtual void UpdateSubtitles(float t) = 0;
  virtual void UpdateVoices(float t) = 0;
  virtual void UpdateBreaks(float t) = 0;
  virtual void OnWindowClosed() = 0;
};

class TMovies : public LS50::TVideoWindow {
 public:
  LS50::str GetClassName() const override { return "TMovies"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TVideoWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  bool OnChar(LS50::str character) override;
  void OnMovieEnd() override;
  virtual bool RequestClose();
  // Takes the window down at once and ends the current level element.
  virtual void Close();

  static void* Create();
  static LS50::TClassId ClassId() { return &Create; }
};

class TMovieWindow : public LS50::TVideoWindow2 {
 public:
  TMovieWindow();
  ~TMovieWindow() override;

  bool IsKindOf(LS50::TClassId id) const override { return LS50::TVideoWindow2::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Draw() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;
  void OnMovieEnd() override;

  void Start(const LS50::str& file);
  // Queues the window for destruction and tells the owner task.
  void Finish();

  LS50::TTextGraphic* GetSubtitleText() const { return mSubtitle.get(); }
  float GetElapsed() const { return mElapsed; }
  bool IsPlaying() const { return mPlaying; }
  const int* GetSkipArea() const { return mSkipArea; }

  // The video task sets the public fields.
  TMovieWindowOwner* mOwnerTask = nullptr;  // not owned

 private:
  boost::shared_ptr<LS50::TSprite> mOverButton;
  boost::shared_ptr<LS50::TSprite> mUpButton;
  int mSkipArea[4] = {840, -5, 840, -5};  // left, top, right, bottom

 public:
  bool mBarsOn = false;

 private:
  boost::shared_ptr<LS50::TSprite> mBottomBar;
  boost::shared_ptr<LS50::TSprite> mTopBar;
  std::unique_ptr<LS50::TTextGraphic> mSubtitle;
  std::unique_ptr<LS50::TTextGraphic> mSkipText;
  std::unique_ptr<LS50::TTextGraphic> mPromptText;
  unsigned mLastTime = 0;
  float mElapsed = 0.0f;
  int mFramesShown = 0;
  float mFrameRate = 25.0f;

 public:
  float mCoefficient = 1.0f;

 private:
  bool mPlaying = false;
  int mPacingBase = 0;
  unsigned mFramePeriod = 40;
  int mLateTime = 0;

 public:
  bool mPaced = false;
  bool mSlow = false;
  bool mWaiting = false;
  // The engine's video window has no skippable flag to write, so the movie's
  // is kept here; the skip area works for every movie.
  bool mSkippable = true;
};

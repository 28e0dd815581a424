#pragma once

namespace LS50 {

// The game view: the host window's OpenGL view. Creating it makes the
// (hidden) window, its context and the loader thread's shared context; the
// display shows it. One instance. Main thread only.
class TGLView {
 public:
  TGLView();
  ~TGLView();
  TGLView(const TGLView&) = delete;
  TGLView& operator=(const TGLView&) = delete;

  static TGLView* getInstance();
  bool HasContext() const { return mHasContext; }
  long rendererId() const { return mRendererID; }

  // Sets the current display mode again once the window exists.
  void viewDidMoveToWindow();
  // Draws one frame (the game's draw, or black before the first update)
  // and presents it.
  void drawRect();

 private:
  // Stays 0: SDL and GLX give no renderer identifier of a pixel format.
  long mRendererID = 0;
  bool mHasContext = false;
};

// The repeating frame timer: every 0.016666 s of engine time one update
// step, which asks the display for a redraw. The application loop asks it
// when the next tick is due and fires it. Main thread only.
class TGLViewController {
 public:
  static constexpr double kFrameInterval = 0.016666;

  explicit TGLViewController(TGLView* view);
  ~TGLViewController();
  TGLViewController(const TGLViewController&) = delete;
  TGLViewController& operator=(const TGLViewController&) = delete;

  void startFrameTimer();
  void stopFrameTimer();
  bool IsRunning() const { return mRunning; }
  // Engine time in ms (fractional) of the next tick.
  double NextFireTime() const { return mNextFire; }
  // Fires every tick due at the given engine time (a late timer fires once
  // and skips the ticks it missed, as repeating timers do).
  void FireIfDue(double nowMs);

  // One tick: the update step with the seconds since the previous tick, or
  // the end of the application when the quit flag is set.
  void frameTimerFired();

 private:
  // The timer's interval in ms (a test run may ask for a slower one).
  static double IntervalMs();

  TGLView* mGLView;
  bool mRunning = false;
  unsigned mTimeOfLastEventInMs = 0xFFFFFFFFu;
  double mNextFire = 0;
};

}  // namespace LS50

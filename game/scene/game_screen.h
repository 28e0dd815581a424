#pragma once
// The full-screen window in which the running chapter is drawn and played:
// it forwards drawing, the per-frame update and the mouse to the chapter,
// lets the cursor's misclick penalty hold clicks back, counts misclicks in
// hidden-object scenes, and hosts the movie window of scene movies. Created
// and destroyed by the gameplay window; the chapter is not owned.
// Main thread only.

#include "ui/window.h"

class TChapter;
class TMovieWindow;

class gamescreen : public LS50::TWindow {
 public:
  gamescreen();
  ~gamescreen() override;

  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  void PostDraw() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;

  void SetChapter(TChapter* chapter) { mChapter = chapter; }
  TChapter* GetChapter() const { return mChapter; }
  // Arms the 13 ms timer and stamps the clock.
  void Start();
  // Logs "GameScreen: mActive set to '<true|false>'".
  void SetActive(bool active);
  bool IsActive() const { return mActive; }
  // The movie child, made and added when there is none.
  TMovieWindow* GetMovieWindow();
  // The child destroys itself; the screen only forgets it.
  void ForgetMovieWindow() { mMovieWindow = nullptr; }
  TMovieWindow* FindMovieWindow() const { return mMovieWindow; }

 private:
  unsigned ClockNow();

  TChapter* mChapter = nullptr;
  unsigned mLastClock = 0;
  bool mActive = true;
  TMovieWindow* mMovieWindow = nullptr;  // a child window
};

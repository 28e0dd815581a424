#pragma once
// Plays a comic cut-scene inside a chapter: hides the heads-up display
// (unless "fade"), opens a comic engine in a modal window of its own after
// 0.75 s (at once with "fade"), and when the comic has finished brings the
// display back and shows or hides one picture of the chapter. The task ends
// with the comic, so a script that waits on it waits for the whole comic.
// The end is also marked in the chapter's global state named by the script.
// Main thread only.

#include "core/base/str.h"
#include "tasks/task_base.h"

class TAnimationEngine;

class TComicsOn : public TTask_base {
 public:
  ~TComicsOn() override;
  void Start() override { SetUp(); }
  void Resume() override { SetUp(); }
  void SaveProgress() override {}
  bool Animate() override;

  // Called by the engine when the comic has finished.
  void ComicFinished();
  // Called by an engine that is destroyed while this task still waits.
  void EngineGone(TAnimationEngine* engine);

  TAnimationEngine* GetEngine() const { return mEngine; }

 private:
  void SetUp();
  void Open();

  bool bStarted = false;
  bool bRunning = true;
  LS50::str mName;
  TAnimationEngine* mEngine = nullptr;  // not owned: the window tree owns it
  bool bFade = false;
  unsigned mLast = 0;
  bool bClockRead = false;
  float mWaited = 0;
  bool bBlackBars = false;
  LS50::str mPicName;
  bool bShowPic = false;
};

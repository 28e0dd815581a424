#pragma once
// Plays a comic cut-scene inside a chapter: hides the heads-up display
// (unless "fade"), opens a comic engine in a modal window of its own after
// 0.75 s (at once with "fade"), and when the comic has finished brings the
// display back and shows or hides one picture of the chapter. The task ends
// with the comic, so a script that waits on it waits for the whole comic.
// The end is also marked in the chapter's global state named by the script.
// A click the comic did not want goes to the chapter after the comic, at
// the point clicked, once the comic's end has come through (the triggers
// it sets off have run). Main thread only.

#include "core/base/rect.h"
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
  // A click on the comic that nothing in it wanted (the last one counts).
  // Kept, not dropped: a click on a comic's last frames was lost to the player.
  void KeepClick(const LS50::TPoint& point) {
    mKeptClick = point;
    bClickKept = true;
  }

  TAnimationEngine* GetEngine() const { return mEngine; }

 private:
  void SetUp();
  void Open();
  void GiveKeptClick();

  bool bStarted = false;
  bool bRunning = true;
  LS50::str mName;
  TAnimationEngine* mEngine = nullptr;  // not owned: the window tree owns it
  bool bFade = false;
  unsigned mLast = 0;
  bool bClockRead = false;  // a clock may read 0 on the first frame: mLast == 0 cannot mark it
  float mWaited = 0;
  bool bBlackBars = false;
  LS50::str mPicName;
  bool bShowPic = false;
  LS50::TPoint mKeptClick{0, 0};
  bool bClickKept = false;
  int mFramesToClick = 0;  // after the comic's end, until the kept click goes to the chapter
};

/*
 * Opens the credits window on the first pass and then reports one flag, which the window's
 * SetOnGone callback clears together with the pointer.
 */
#include "cutscenes/credits_task.h"

#include "extras/credits_window.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

TCreditsTask::~TCreditsTask() {
  // The callback holds this task's address, so a window that outlives the task must lose it here.
  if (mWindow) mWindow->SetOnGone(nullptr);
}

void TCreditsTask::ReleaseWindow() {
  bRunning = false;
  mWindow = nullptr;
}

bool TCreditsTask::Animate() {
  if (!bStarted) {
    bStarted = true;
    LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
    LS50::TModalWindow* top = windows ? windows->GetTopModal() : nullptr;
    // Mends a crash: with no modal window the credits were added to null.
    if (!top) {
      LS50::Trace("ShowCredits: no window layer to show the credits in; the task ends");
      return false;
    }
    mWindow = new TCredits(true);
    mWindow->SetName("credits_from_comics");
    top->AddChild(mWindow, true);
    mWindow->InitStandalone();
    mWindow->SetOnGone([this] { ReleaseWindow(); });
  }
  return bRunning;
}

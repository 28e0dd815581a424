#include "cutscenes/autosave_task.h"

#include "scene/gameplay_window.h"
#include "tasks/task_manager.h"

void TAutoSave::Start() {
  mGamewindow = mOwner ? mOwner->mGamewindow : nullptr;
  LS50::Trace("AutoSave:Saving Game...");
  // A save that did not reach the player's file is not reported as one.
  if (mGamewindow && mGamewindow->Save())
    LS50::Trace("AutoSave:Save Successful");
  else
    LS50::Trace("AutoSave:Save Failed");
}

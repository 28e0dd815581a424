#include "cutscenes/autosave_task.h"

#include "scene/gameplay_window.h"
#include "tasks/task_manager.h"

void TAutoSave::Start() {
  TGameplayWindow* window = mOwner ? mOwner->mGamewindow : nullptr;
  LS50::Trace("AutoSave:Saving Game...");
  if (window) window->Save();
  LS50::Trace("AutoSave:Save Successful");
}

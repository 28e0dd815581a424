#include "cutscenes/autosave_task.h"

#include "play/gamewindow.h"
#include "tasks/task_manager.h"

void TAutoSave::Start() {
  TGamewindow* window = mOwner ? mOwner->mGamewindow : nullptr;
  LS50::Trace("AutoSave:Saving Game...");
  if (window) window->Save();
  LS50::Trace("AutoSave:Save Successful");
}

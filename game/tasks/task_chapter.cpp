/*
 * Prefers the chapter of the task's manager; a missing manager or a failed cast falls through to
 * the running game's.
 */
#include "tasks/task_chapter.h"

#include "scene/chapter.h"
#include "base/game_elements.h"
#include "tasks/task_base.h"
#include "tasks/task_manager.h"

TChapter* TaskChapter(const TTask_base& task) {
  if (task.mOwner)
    if (auto* chapter = dynamic_cast<TChapter*>(task.mOwner->mChapter)) return chapter;
  return TGameElements::Instance()->mChapter;
}

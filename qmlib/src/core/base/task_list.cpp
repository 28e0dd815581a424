#include "core/base/task_list.h"

#include <algorithm>
#include <unordered_set>

#include "core/base/task.h"

namespace LS50 {

TTaskList::~TTaskList() { Clear(); }

bool TTaskList::InList(const TList& list, const TTask* task) {
  return !list.empty() && std::find(list.begin(), list.end(), task) != list.end();
}

bool TTaskList::Unlink(TList& list, const TTask* task) {
  if (list.empty()) return false;
  auto it = std::find(list.begin(), list.end(), task);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

bool TTaskList::Contains(const TTask* task) const { return InList(mActive, task); }

void TTaskList::AddTask(TTask* task) { mActive.push_back(task); }

bool TTaskList::RemoveTask(TTask* task) {
  if (!InList(mActive, task)) return false;
  if (mIterating)
    mPendingRemoval.push_back(task);
  else
    Unlink(mActive, task);
  return true;
}

void TTaskList::DoAll(int pass) {
  mIterating = true;
  for (auto it = mActive.begin(); it != mActive.end();) {
    auto next = std::next(it);
    TTask* task = *it;
    if (!InList(mPendingRemoval, task) && task->IsReady(pass) && !task->Run()) {
      mActive.erase(it);
      Unlink(mPendingDelete, task);
      // A task that removed itself and then finished is gone; forget it so
      // that a new task at the same address is not removed at the pass end.
      Unlink(mPendingRemoval, task);
      delete task;
    }
    it = next;
  }
  mIterating = false;

  TList removals;
  removals.swap(mPendingRemoval);
  for (TTask* task : removals) RemoveTask(task);
  TList deletions;
  deletions.swap(mPendingDelete);
  for (TTask* task : deletions) delete task;
}

void TTaskList::Clear() {
  if (mIterating) {
    // A second Clear in the same pass must not queue a task twice: it would be deleted twice.
    const std::unordered_set<TTask*> queued(mPendingDelete.begin(), mPendingDelete.end());
    for (TTask* task : mActive) {
      if (queued.count(task)) continue;
      mPendingRemoval.push_back(task);
      mPendingDelete.push_back(task);
    }
    return;
  }
  TList active, deletions;
  active.swap(mActive);
  deletions.swap(mPendingDelete);
  // A task also queued for deletion is deleted once, below, not twice.
  for (TTask* task : active)
    if (!InList(mPendingRemoval, task) && !InList(deletions, task)) delete task;
  mPendingRemoval.clear();
  for (TTask* task : deletions) delete task;
}

}  // namespace LS50

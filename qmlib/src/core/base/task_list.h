#pragma once

#include <list>

namespace LS50 {

class TTask;

// Runs a set of tasks once per pass, in insertion order. Tasks may add and
// remove tasks (themselves included) while the list runs. The list owns its
// tasks: it deletes them when Run answers false, in Clear and when it is
// destroyed; RemoveTask hands a task back to the caller. Main thread only.
class TTaskList {
 public:
  TTaskList() = default;
  ~TTaskList();
  TTaskList(const TTaskList&) = delete;
  TTaskList& operator=(const TTaskList&) = delete;

  // A task added while the list runs is visited in the same pass when its
  // turn comes (not when it was added while the last task ran).
  void AddTask(TTask* task);
  // False when the task is not in the list. While the list runs, the task
  // stays linked (but is not run) until the pass ends.
  bool RemoveTask(TTask* task);
  void DoAll(int pass);
  // Deletes every task; while the list runs, at the end of the pass.
  void Clear();

  bool IsEmpty() const { return mActive.empty(); }
  int Size() const { return static_cast<int>(mActive.size()); }
  bool Contains(const TTask* task) const;

 private:
  typedef std::list<TTask*> TList;
  static bool InList(const TList& list, const TTask* task);
  static bool Unlink(TList& list, const TTask* task);

  bool mIterating = false;
  TList mActive;
  TList mPendingRemoval;
  TList mPendingDelete;
};

}  // namespace LS50

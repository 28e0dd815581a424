#pragma once
// The script commander: runs short pieces of Lua text for named owners in a
// Lua state of its own, apart from the window and gameplay scripts. Each
// piece becomes the body of a function that runs as a coroutine and may
// wait; an owner has at most one waiting piece (further pieces for a busy
// owner are dropped) until "CleanScripts" or the text "REMOVE" removes it.
// The owner "SuperCommander" is the commander itself: never busy.
//
// Process-wide singleton, created on first use, destroyed at shutdown.
// Main thread only. The Lua functions are in super_commander_lua.cpp.

#include <map>

#include "core/base/str.h"

namespace LS50 {
class TScript;
class TLuaThread;
}  // namespace LS50

class SuperCommanderScript;

class SuperCommander {
 public:
  static SuperCommander* Instance();
  // Whether the commander has been made (Instance makes it).
  static bool Exists() { return sInstance != nullptr; }
  static void Destroy();

  // The commander's own script, in whose state comic commands are bound.
  LS50::TScript* GetScript() const { return mScript; }
  // False for a null message.
  bool HandleMessage(SuperCommanderScript* message);
  void Run(LS50::str owner, LS50::str script);
  // Removes the owner's waiting piece with the lowest id.
  void RemoveOwner(LS50::str owner);
  void RemoveThread(unsigned id);
  void ReleaseOwner(LS50::str owner);
  void Clear();

  // Resumes every waiting piece once (the commander's task, every frame).
  void ResumeWaiting();

  // State, for tests and diagnostics.
  bool IsOwnerBusy(const LS50::str& owner) const { return mOwnerTable.count(owner) != 0; }
  size_t GetWaitingCount() const { return mThreads->size(); }
  const std::map<unsigned, LS50::str>& GetOwnersById() const { return mOwnersById; }

 private:
  SuperCommander();
  ~SuperCommander();
  SuperCommander(const SuperCommander&) = delete;
  SuperCommander& operator=(const SuperCommander&) = delete;

  class TPump;

  LS50::TScript* mScript = nullptr;
  LS50::TLuaThread* mCurrentThread = nullptr;
  unsigned mNextId = 1;
  std::map<unsigned, LS50::TLuaThread*>* mThreads = nullptr;  // owned, with the threads
  std::map<unsigned, LS50::str> mOwnersById;
  std::map<LS50::str, unsigned> mOwnerTable;
  LS50::str mCurrentOwner;
  TPump* mPump = nullptr;  // in the platform task list while it exists

  static SuperCommander* sInstance;
};

// Binds "CleanScripts" (one text: the owner) to RemoveOwner of the commander
// in the given script's state.
void RegisterCleanScripts(LS50::TScript* script);

#include "base/super_commander.h"

#include <lua.hpp>

#include "base/script_messages.h"
#include "core/script/lua_thread.h"
#include "core/services/platform.h"

namespace {
const char* const kSelf = "SuperCommander";
}  // namespace

// Resumes the waiting pieces once per frame from the platform task list.
class SuperCommander::TPump : public LS50::TTask {
 public:
  explicit TPump(SuperCommander* owner) : mOwner(owner) {}
  bool Run() override {
    mOwner->ResumeWaiting();
    return true;
  }

 private:
  SuperCommander* mOwner;
};

SuperCommander* SuperCommander::sInstance = nullptr;

SuperCommander* SuperCommander::Instance() {
  if (!sInstance) sInstance = new SuperCommander;
  return sInstance;
}

void SuperCommander::Destroy() {
  delete sInstance;
  sInstance = nullptr;
}

SuperCommander::SuperCommander() : mCurrentOwner(kSelf) {
  mScript = new LS50::TScript();
  mScript->RunScript("scripts/supercommander/supercommander.lua");
  mNextId = 1;
  mThreads = new std::map<unsigned, LS50::TLuaThread*>;
  mCurrentThread = nullptr;
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) {
    mPump = new TPump(this);
    platform->AddTask(mPump);
  }
}

SuperCommander::~SuperCommander() {
  if (mPump) {
    LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
    if (platform && platform->RemoveTask(mPump)) delete mPump;
  }
  Clear();
  delete mThreads;
  delete mScript;
}

bool SuperCommander::HandleMessage(SuperCommanderScript* message) {
  if (!message) return false;
  LS50::str owner = message->mOwner;
  if (owner.ByteLength() == 0) owner = kSelf;
  if (message->mScript == "REMOVE" && owner != kSelf)
    RemoveOwner(owner);
  else
    Run(owner, message->mScript);
  return true;
}

void SuperCommander::Run(LS50::str owner, LS50::str script) {
  if (owner.ByteLength() != 0 && owner != kSelf) {
    if (mOwnerTable.count(owner)) return;
    mOwnerTable[owner] = 0;
  }
  mCurrentOwner = owner;
  // Under the "nojit" setting the engine's threads have no native stack of their own.
  LS50::TLuaThread* thread = mScript->NewThread(LS50::TScript::IsJitDisabled() ? -1 : 0);
  lua_State* L = thread->GetState();
  lua_pushlightuserdata(L, thread);
  lua_setglobal(L, "_SCRIPT");
  const LS50::str text = LS50::str::Printf("%s %s %s", "function Script() ", script.c_str(), "end return Script;");
  mCurrentThread = thread;
  if (luaL_loadbuffer(L, text.c_str(), size_t(text.ByteLength()), "Script") != 0) {
    // The script layer's error handler logs it and keeps it as the last script error.
    lua_getglobal(L, "_ALERT");
    lua_insert(L, -2);
    if (lua_pcall(L, 1, 0, 0) != 0) lua_pop(L, 1);
  } else if (thread->RunFunction(0, 1) == 0 && lua_isfunction(L, -1)) {
    // The returned function is the piece's coroutine.
    thread->ResumeThread(0);
  }
  if (thread->IsYielded()) {
    mOwnersById[mNextId] = mCurrentOwner;
    (*mThreads)[mNextId] = thread;
    ++mNextId;
    return;
  }
  ReleaseOwner(mCurrentOwner);
  mCurrentOwner = kSelf;
  mCurrentThread = nullptr;
  delete thread;
}

void SuperCommander::RemoveOwner(LS50::str owner) {
  for (const auto& entry : mOwnersById) {
    if (entry.second == owner) {
      RemoveThread(entry.first);
      return;
    }
  }
}

void SuperCommander::RemoveThread(unsigned id) {
  auto owner = mOwnersById.find(id);
  if (owner != mOwnersById.end()) {
    ReleaseOwner(owner->second);
    mOwnersById.erase(owner);
  }
  auto thread = mThreads->find(id);
  if (thread != mThreads->end()) {
    LS50::TLuaThread* waiting = thread->second;
    mThreads->erase(thread);
    // Mends a dangling current thread once its thread is deleted.
    if (mCurrentThread == waiting) mCurrentThread = nullptr;
    delete waiting;
  }
}

void SuperCommander::ReleaseOwner(LS50::str owner) { mOwnerTable.erase(owner); }

void SuperCommander::Clear() {
  // Taken out first: a piece ending as its thread is deleted may remove pieces (no walk of a changing map).
  std::map<unsigned, LS50::TLuaThread*> threads;
  threads.swap(*mThreads);
  for (auto& entry : threads) delete entry.second;
  mOwnersById.clear();
  mOwnerTable.clear();
  // The current thread was among those deleted: no dangling pointer.
  mCurrentThread = nullptr;
  mNextId = 1;
}

void SuperCommander::ResumeWaiting() {
  // A piece may remove pieces (its own included) while it runs.
  std::map<unsigned, LS50::TLuaThread*> threads = *mThreads;
  for (auto& entry : threads) {
    auto it = mThreads->find(entry.first);
    if (it == mThreads->end() || it->second != entry.second) continue;
    if (entry.second->IsSuspended()) entry.second->ResumeThread(0);
  }
}

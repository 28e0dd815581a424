#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "core/assets/asset.h"
#include "core/base/mutex.h"
#include "core/base/semaphore.h"
#include "core/base/thread.h"

namespace LS50 {

// What the platform layer lends the loader. Every hook may be null: then the
// loader runs without a GL context of its own and nothing else is done.
struct TLoaderHooks {
  // On the loader thread at its start: make a context that shares the
  // view's objects current. False ends the thread.
  bool (*createContext)() = nullptr;
  void (*destroyContext)() = nullptr;
  // The renderer's mutex: a waiting caller gives up its holds on it.
  TMutex* (*rendererMutex)() = nullptr;
  // True when the renderer draws nothing ("gfxnull"): waiting is pointless.
  bool (*gfxNull)() = nullptr;
};

// The background thread that loads queued assets one per wake-up and keeps
// them in a finished list until another thread releases them, so the last
// reference to an asset is never dropped here. Made by the asset manager.
// Locks: the work mutex (held across one Load) before the asset and file
// mutexes; the queue mutex is a leaf.
class TLoader : public TThread {
 public:
  TLoader();
  ~TLoader() override;

  static TLoader* GetInstance();
  static void SetHooks(const TLoaderHooks& hooks);

  // Queued in turn, or (wait) made the next job and waited for. A waiting
  // request on the loader thread itself, or after the thread has ended,
  // loads on the calling thread.
  void Load(TAssetPtr asset, bool wait);
  void AddFinished(TAssetPtr asset);
  // Drops the finished list's references; not on the loader thread.
  void ReleaseFinished();
  // The display was re-created: the asset being loaded goes back to the
  // queue instead of being filed as loaded.
  void NotifyLoaderOfDisplayChange();

  void Run(const std::atomic<bool>* stopFlag) override;
  void Stop() override;

  bool IsLoaderThread() const;
  // Assets waiting in the queue (not the current or a priority one).
  size_t GetQueueLength();
  // Whether any asset is queued or being loaded.
  bool IsBusy();
  // True once the thread body has returned (or never ran).
  bool HasEnded() const { return mEnded.load(); }
  // For tests that must know what the thread has reached: while held, it
  // starts no queued load (one waited for still runs); let go, it takes
  // up the queue again.
  void HoldQueue(bool held);

 private:
  void LoadNext();
  static void LoadHere(const TAssetPtr& asset);
  // Wakes callers waiting for a load to end (or for the thread to end).
  void NotifyDone();
  void WaitUntilDone(const TAssetPtr& asset);

  TMutex mWorkMutex;
  TMutex mQueueMutex;
  TQmSemaphore mWake;
  std::atomic<int> mThreadId{-1};
  std::atomic<bool> mEnded{false};
  // Guarded by mQueueMutex:
  bool mRequeue = false;
  bool mQueueHeld = false;
  TAssetPtr mCurrent;
  TAssetPtr mPriority;
  std::deque<TAssetPtr> mQueue;
  std::vector<TAssetPtr> mFinished;
  // A leaf: held only to test or change what a waiter waits for.
  std::mutex mDoneMutex;
  std::condition_variable mDone;
};

}  // namespace LS50

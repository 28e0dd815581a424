#include "core/assets/loader.h"

#include <algorithm>
#include <chrono>

#include "core/assets/asset_manager.h"
#include "core/base/thread_id.h"

namespace LS50 {

namespace {

std::atomic<TLoader*> gLoader{nullptr};
TLoaderHooks gHooks;

}  // namespace

TLoader::TLoader() {
  gLoader.store(this);
  Start();
}

TLoader::~TLoader() {
  // Mends a loader deleted unjoined: its thread would go on in freed containers.
  Join();
  TLoader* self = this;
  gLoader.compare_exchange_strong(self, nullptr);
}

TLoader* TLoader::GetInstance() { return gLoader.load(); }

void TLoader::SetHooks(const TLoaderHooks& hooks) { gHooks = hooks; }

bool TLoader::IsLoaderThread() const { return GetThreadId() == mThreadId.load(); }

void TLoader::Stop() {
  TThread::Stop();
  mWake.Signal();
}

void TLoader::Run(const std::atomic<bool>* stopFlag) {
  mThreadId.store(GetThreadId());
  mEnded.store(false);
  if (gHooks.createContext && !gHooks.createContext()) {
    mEnded.store(true);
    return;
  }
  while (!stopFlag->load()) {
    mWake.Wait();
    if (stopFlag->load()) break;
    TMutexLock work(mWorkMutex);
    LoadNext();
  }
  if (gHooks.destroyContext) gHooks.destroyContext();
  mEnded.store(true);
  NotifyDone();
}

void TLoader::NotifyDone() {
  { std::lock_guard<std::mutex> lock(mDoneMutex); }
  mDone.notify_all();
}

// Sleeps until the loader has finished a job (or ended), then lets the caller
// look again. The time-out bounds a wait for a state changed without a
// signal (an asset loaded inside another asset's load). Woken by the signal
// rather than a plain 5 ms sleep, which left every waiting load idle for up
// to 5 ms after its asset was ready.
void TLoader::WaitUntilDone(const TAssetPtr& asset) {
  std::unique_lock<std::mutex> lock(mDoneMutex);
  mDone.wait_for(lock, std::chrono::milliseconds(5),
                 [&] { return asset->GetLoadState() != TAsset::kNotLoaded || HasEnded(); });
}

void TLoader::LoadHere(const TAssetPtr& asset) {
  if (asset->GetLoadState() == TAsset::kNotLoaded) {
    if (asset->Load()) {
      asset->SetLoadState(TAsset::kLoaded);
    } else if (asset->GetLoadState() != TAsset::kLoaded) {
      asset->SetLoadState(TAsset::kFailed);
    }
  } else if (asset->GetLoadState() != TAsset::kLoaded) {
    asset->SetLoadState(TAsset::kFailed);
  }
}

void TLoader::LoadNext() {
  TAssetPtr asset;
  {
    TMutexLock lock(mQueueMutex);
    if (mPriority) {
      mCurrent = mPriority;
      mPriority.reset();
    } else if (!mQueue.empty() && !mQueueHeld) {
      mCurrent = mQueue.front();
      mQueue.pop_front();
    }
    asset = mCurrent;
  }
  if (!asset) return;
  LoadHere(asset);
  {
    TMutexLock lock(mQueueMutex);
    if (mRequeue) {
      asset->SetLoadState(TAsset::kNotLoaded);
      mQueue.push_back(asset);
    } else {
      mFinished.push_back(asset);
      mCurrent.reset();
    }
    // Our own reference goes while a list still holds one: dropped after the
    // lock, it could be the last (the main thread may have taken the finished
    // list meanwhile), and the asset would die on this thread.
    asset.reset();
  }
  NotifyDone();
}

void TLoader::Load(TAssetPtr asset, bool wait) {
  if (!asset) return;  // mends a crash on a null asset
  if (!wait) {
    {
      TMutexLock lock(mQueueMutex);
      mRequeue = false;
      mQueue.push_back(asset);
    }
    mWake.Signal();
    return;
  }
  if (IsLoaderThread() || HasEnded()) {
    // Nobody else would load it: an asset's Load that needs another asset
    // now, or a loader that could not start.
    LoadHere(asset);
    return;
  }
  {
    TMutexLock lock(mQueueMutex);
    mRequeue = false;
    if (asset != mCurrent) {
      mPriority = asset;
      mQueue.erase(std::remove(mQueue.begin(), mQueue.end(), asset), mQueue.end());
    }
  }
  mWake.Signal();

  TMutex* renderer = gHooks.rendererMutex ? gHooks.rendererMutex() : nullptr;
  int released = 0;
  if (renderer && renderer->GetLockCount() > 0 && renderer->GetOwner() == GetThreadId()) {
    released = renderer->GetLockCount();
    for (int i = 0; i < released; ++i) renderer->Unlock();
  }
  TAssetManager* manager = TAssetManager::GetInstance();
  while (asset->GetLoadState() == TAsset::kNotLoaded) {
    if (gHooks.gfxNull && gHooks.gfxNull()) break;
    if (manager) manager->Update();
    if (asset->GetLoadState() != TAsset::kNotLoaded) break;
    if (HasEnded()) {
      {
        TMutexLock lock(mQueueMutex);
        if (mPriority == asset) mPriority.reset();
      }
      LoadHere(asset);
      break;
    }
    WaitUntilDone(asset);
  }
  for (int i = 0; i < released; ++i) renderer->Lock(-1);
}

void TLoader::AddFinished(TAssetPtr asset) {
  TMutexLock lock(mQueueMutex);
  mFinished.push_back(asset);
}

void TLoader::ReleaseFinished() {
  if (IsLoaderThread()) return;
  std::vector<TAssetPtr> finished;
  {
    TMutexLock lock(mQueueMutex);
    finished.swap(mFinished);
  }
  // The references are dropped here, on the caller's thread, outside the
  // queue mutex (an asset's destructor may take other locks).
}

size_t TLoader::GetQueueLength() {
  TMutexLock lock(mQueueMutex);
  return mQueue.size();
}

bool TLoader::IsBusy() {
  TMutexLock lock(mQueueMutex);
  return !mQueue.empty() || mCurrent || mPriority;
}

void TLoader::HoldQueue(bool held) {
  size_t waiting = 0;
  {
    TMutexLock lock(mQueueMutex);
    mQueueHeld = held;
    waiting = mQueue.size();
  }
  // The wake-ups of the loads passed over while held were spent.
  if (!held)
    for (size_t i = 0; i < waiting; ++i) mWake.Signal();
}

void TLoader::NotifyLoaderOfDisplayChange() {
  TMutexLock lock(mQueueMutex);
  mRequeue = true;
}

}  // namespace LS50

/*
 * Keeps the set of live sound instances and the queue of callback notices. On the sound thread,
 * ThreadUpdate drops finished instances, refreshes gains and services the rest; Update delivers
 * the queued notices on its caller's thread. mMutex guards the instances, the notices and writes
 * to the volumes, but is released while a callback runs.
 */
#include "audio/sound_manager.h"

#include "audio/sound.h"
#include "audio/sound_device.h"
#include "core/services/platform.h"

namespace LS50 {

TSoundManager* TSoundManager::sInstance = nullptr;

TSoundCallBack::~TSoundCallBack()
{
    if (TSoundManager* mgr = TSoundManager::GetInstance())
        mgr->RemoveCallBack(this);
}

void TSoundThread::Run(const std::atomic<bool>* stopFlag)
{
    // Each pass sleeps one period, and the resting wait adds kRestingPace - 1 more, so a resting
    // device is looked at about once every kRestingPace periods.
    while (!*stopFlag) {
        TPlatform::Sleep(kPeriodMs);
        if (*stopFlag)
            break;
        if (TSoundManager* mgr = TSoundManager::GetInstance())
            mgr->ThreadUpdate();
        // A resting device holds no playing source: nothing done here is
        // heard until a sound wakes it, and that ends the wait.
        if (!*stopFlag)
            TSoundDevice::WaitWhileResting(kPeriodMs * (kRestingPace - 1), stopFlag);
    }
}

void TSoundThread::Stop()
{
    TThread::Stop();
    // Comes after the stop request: interrupting first could let the thread loop round and begin a
    // fresh wait.
    TSoundDevice::InterruptWait();
}

TSoundManager::TSoundManager(bool startThread, const TSoundDeviceOptions& device)
{
    sInstance = this;
    mMutex = new TMutex;
    mDevice = new TSoundDevice(device);
    if (startThread)
        mThread = new TSoundThread;
}

TSoundManager::~TSoundManager()
{
    // The thread goes first because its ThreadUpdate uses the mutex and instances torn down below.
    delete mThread;
    mThread = nullptr;
    StopGroup(-1);
    {
        TMutexLock lock(*mMutex);
        for (SoundDataSourceCallbackInfo* info : mCallBacks)
            delete info;
        mCallBacks.clear();
        mInstances.clear();
    }
    // The device's destructor calls StopGroup(-1) through GetInstance, so the mutex and sInstance
    // must outlive it.
    delete mDevice;
    mDevice = nullptr;
    delete mMutex;
    mMutex = nullptr;
    sInstance = nullptr;
}

// Group -1 gives the master volume alone, and a group with no stored volume counts as 1: with
// master 0.5, a group set to 0.4 yields 0.2 and an unset one 0.5.
float TSoundManager::GroupGainInLockedState(int group) const
{
    if (group == -1)
        return mMasterVolume;
    auto it = mGroupVolumes.find(group);
    return it == mGroupVolumes.end() ? mMasterVolume : mMasterVolume * it->second;
}

// Without the lock: the callers' thread (main) is the one that writes the
// volumes, and the sound thread only reads them.
float TSoundManager::GetGroupVolume(int group)
{
    return GroupGainInLockedState(group);
}

float TSoundManager::GetGroupGain(int group)
{
    TMutexLock lock(*mMutex);
    return GroupGainInLockedState(group);
}

void TSoundManager::SetGroupVolume(int group, float volume)
{
    {
        // The sound thread reads the map under this lock.
        TMutexLock lock(*mMutex);
        mGroupVolumes[group] = volume;
    }
    ApplyVolumes();
}

void TSoundManager::SetMasterVolume(float volume)
{
    {
        TMutexLock lock(*mMutex);
        mMasterVolume = volume;
    }
    ApplyVolumes();
}

float TSoundManager::GetMasterVolume()
{
    TMutexLock lock(*mMutex);
    return mMasterVolume;
}

// Pushes the gains at once instead of leaving them to the next ThreadUpdate, which comes later
// while the device rests.
void TSoundManager::ApplyVolumes()
{
    TMutexLock lock(*mMutex);
    for (const auto& instance : mInstances)
        instance->SetGroupVolume(GroupGainInLockedState(instance->GetGroup()));
}

void TSoundManager::SetSuspended(bool suspended)
{
    if (suspended == mSuspended)
        return;
    mSuspended = suspended;
    TMutexLock lock(*mMutex);
    for (const auto& instance : mInstances)
        instance->SetSuspended(suspended);
}

void TSoundManager::Update()
{
    if (++mUpdateCount % 2 == 0)
        PumpCallBacks();
}

void TSoundManager::ThreadUpdate()
{
    TMutexLock lock(*mMutex);
    for (auto it = mInstances.begin(); it != mInstances.end();) {
        const boost::shared_ptr<TSoundInstance>& instance = *it;
        if (instance->IsDonePlaying()) {
            // Erasing ends the reference into the set, so instance must not be touched after this.
            it = mInstances.erase(it);
            continue;
        }
        instance->SetGroupVolume(GroupGainInLockedState(instance->GetGroup()));
        instance->Service();
        ++it;
    }
    TSoundDevice::RestIfSilent();
}

void TSoundManager::AddInstance(const boost::shared_ptr<TSoundInstance>& instance)
{
    TMutexLock lock(*mMutex);
    mInstances.insert(instance);
}

void TSoundManager::QueueCallBack(const SoundDataSourceCallbackInfo& info)
{
    TMutexLock lock(*mMutex);
    mCallBacks.push_back(new SoundDataSourceCallbackInfo(info));
}

void TSoundManager::PumpCallBacks()
{
    mMutex->Lock();
    // Caps the pass at the notices present now, since waiting ones go back to the end: with three
    // queued and one waiting, it handles three and leaves that one for a later pump.
    const size_t n = mCallBacks.size();
    size_t handled = 0;
    while (!mCallBacks.empty() && handled != n) {
        std::unique_ptr<SoundDataSourceCallbackInfo> info(mCallBacks.front());
        mCallBacks.pop_front();
        mMutex->Unlock();
        bool waits = false;
        // Callbacks run without the lock so they may call back into sound.
        if (info->instance && info->instance->GetSound() && info->callBack) {
            // A non-zero time holds the notice until the play time reaches it: for time 500, a
            // play time of 300 waits and 500 fires OnSoundEvent1.
            if (info->time != 0) {
                if (info->instance->GetPlayTime() < info->time)
                    waits = true;
                else
                    info->callBack->OnSoundEvent1(info->instance);
            } else {
                info->callBack->OnSoundEvent0(info->instance);
            }
        }
        mMutex->Lock();
        if (waits)
            mCallBacks.push_back(info.release());
        ++handled;
    }
    mMutex->Unlock();
}

void TSoundManager::RemoveCallBack(TSoundCallBack* callBack)
{
    TMutexLock lock(*mMutex);
    for (const auto& instance : mInstances)
        if (instance->GetCallBack() == callBack)
            instance->SetCallBack(nullptr);
    // Queued notices are blanked, not removed; the pump then frees them without a call.
    for (SoundDataSourceCallbackInfo* info : mCallBacks)
        if (info->callBack == callBack)
            info->callBack = nullptr;
}

void TSoundManager::StopSound(const boost::shared_ptr<TSound>& sound)
{
    // A null sound would otherwise match instances that have none.
    if (!sound)
        return;
    TMutexLock lock(*mMutex);
    for (auto it = mInstances.begin(); it != mInstances.end();) {
        if ((*it)->GetSound() == sound) {
            (*it)->Stop(0.0f);
            it = mInstances.erase(it);
        } else {
            ++it;
        }
    }
}

void TSoundManager::PauseSound(bool pause, const boost::shared_ptr<TSound>& sound)
{
    if (!sound)
        return;
    TMutexLock lock(*mMutex);
    for (const auto& instance : mInstances)
        if (instance->GetSound() == sound)
            instance->Pause(pause, 0.0f);
}

void TSoundManager::StopGroup(int group)
{
    TMutexLock lock(*mMutex);
    for (auto it = mInstances.begin(); it != mInstances.end();) {
        // Group -1 matches every instance, which is how both the manager's and the device's
        // destructors stop everything.
        if (group == -1 || (*it)->GetGroup() == group) {
            (*it)->Stop(0.0f);
            it = mInstances.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TSoundManager::GetInstanceCount()
{
    TMutexLock lock(*mMutex);
    return mInstances.size();
}

size_t TSoundManager::GetQueuedCallBackCount()
{
    TMutexLock lock(*mMutex);
    return mCallBacks.size();
}

}  // namespace LS50

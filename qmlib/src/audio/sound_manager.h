// The sound manager: the playing instances, master and group volumes,
// suspension, end-of-sound notices and the 30 ms sound thread.
//
// Threads: game code and the notice pump (Update) run on the main thread; the
// sound thread runs ThreadUpdate every 30 ms; sounds may load on the loader
// thread. Locks, always in this order: the manager's mutex, a channel's
// mutex, the OpenAL mutex, the staging-buffer mutex.
#pragma once

#include "audio/sound_device.h"
#include "core/base/mutex.h"
#include "core/base/thread.h"

#include <boost/shared_ptr.hpp>

#include <deque>
#include <map>
#include <memory>
#include <set>

namespace LS50 {

class TSound;
class TSoundInstance;

// Game code's view of a sound's end; called on the main thread.
class TSoundCallBack {
public:
    TSoundCallBack() = default;
    // Removes itself from every instance and queued notice.
    virtual ~TSoundCallBack();
    virtual void OnSoundEvent(boost::shared_ptr<TSoundInstance> instance, int code) = 0;
    virtual void OnSoundEvent0(boost::shared_ptr<TSoundInstance> instance) { OnSoundEvent(instance, 0); }
    virtual void OnSoundEvent1(boost::shared_ptr<TSoundInstance> instance) { OnSoundEvent(instance, 1); }
};

// A queued notice: due when the instance's playback clock reaches time ms
// (0 = at once).
struct SoundDataSourceCallbackInfo {
    boost::shared_ptr<TSoundInstance> instance;
    TSoundCallBack* callBack = nullptr;  // not owned; null drops the notice
    unsigned time = 0;
};

// Wakes every 30 ms to run the manager's ThreadUpdate, every kRestingPace
// periods while the device rests (a sound that wakes the device wakes it);
// deleting it stops it.
class TSoundThread : public TThread {
public:
    static constexpr unsigned kPeriodMs = 30;
    static constexpr unsigned kRestingPace = 8;

    TSoundThread() { Start(); }
    ~TSoundThread() override { Join(); }
    void Run(const std::atomic<bool>* stopFlag) override;
    void Stop() override;
};

class TSoundManager {
public:
    static TSoundManager* GetInstance() { return sInstance; }

    // Opens the sound device (silent without one) and starts the sound thread;
    // without startThread the caller drives ThreadUpdate itself (benchmarks,
    // and tests that render a loopback device on a clock of their own).
    explicit TSoundManager(bool startThread = true, const TSoundDeviceOptions& device = TSoundDeviceOptions());
    virtual ~TSoundManager();
    TSoundManager(const TSoundManager&) = delete;
    TSoundManager& operator=(const TSoundManager&) = delete;

    float GetGroupVolume(int group);  // main thread
    float GetGroupGain(int group);
    void SetGroupVolume(int group, float volume);
    void SetMasterVolume(float volume);
    float GetMasterVolume();
    void ApplyVolumes();

    void SetSuspended(bool suspended);
    bool IsSuspended() const { return mSuspended; }
    void Update();        // main thread, every frame: pumps notices every second call
    void ThreadUpdate();  // sound thread

    void AddInstance(const boost::shared_ptr<TSoundInstance>& instance);
    void QueueCallBack(const SoundDataSourceCallbackInfo& info);
    void PumpCallBacks();
    void RemoveCallBack(TSoundCallBack* callBack);

    void StopSound(const boost::shared_ptr<TSound>& sound);
    void PauseSound(bool pause, const boost::shared_ptr<TSound>& sound);
    void StopGroup(int group);  // -1 = every group

    size_t GetInstanceCount();
    size_t GetQueuedCallBackCount();
    TMutex& GetMutex() { return *mMutex; }
    TSoundDevice& GetDevice() { return *mDevice; }

private:
    float GroupGainInLockedState(int group) const;

    static TSoundManager* sInstance;

    std::deque<SoundDataSourceCallbackInfo*> mCallBacks;
    TSoundDevice* mDevice = nullptr;
    std::atomic<bool> mSuspended{false};
    TSoundThread* mThread = nullptr;
    float mMasterVolume = 1.0f;
    std::map<int, float> mGroupVolumes;
    std::set<boost::shared_ptr<TSoundInstance>> mInstances;
    TMutex* mMutex = nullptr;
    unsigned mUpdateCount = 0;
};

}  // namespace LS50

// Sound assets and their playing instances.
#pragma once

#include "core/assets/asset.h"
#include "core/base/clock.h"
#include "core/base/str.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <atomic>
#include <string>

namespace LS50 {

class TSoundCallBack;
class TSoundChannel;
class TSoundDataSource;
class TSoundInstance;

// A sound file with the name options "group=<n>" (volume group) and
// "inmemory" (decode from a memory copy) after "?". An asset: held by shared
// pointers, cached by the asset manager, loaded on the loader thread.
class TSound : public TAsset {
public:
    QM_SELF_CLASS_ID

    // The cached or new sound of that name; empty when no file exists. With
    // loadNow the sound is loaded before the call returns.
    static boost::shared_ptr<TSound> Get(const str& name, bool loadNow);
    // Makes the asset manager create sounds for ".ogg" and ".spx" names.
    static void Register();

    ~TSound() override;

    const char* GetClassName() const override { return "TSound"; }
    bool IsKindOf(TClassId id) const override { return id == &ClassId || TAsset::IsKindOf(id); }
    bool IsType(TClassId id) const override { return IsKindOf(id); }
    bool Load() override;

    // A new playing instance, registered with the sound manager; empty when
    // the sound failed to load. Main thread.
    boost::shared_ptr<TSoundInstance> Play(bool loop, float fadeIn);
    void Stop();
    void Pause(bool pause);
    float GetLength();

    int GetGroup() const { return mGroup; }
    str GetFileName() const { return str(mFileName.c_str()); }
    bool IsInMemory() const { return mInMemory; }
    boost::shared_ptr<TSoundDataSource> GetDataSource() const { return mDataSource; }


protected:
    TSound(const std::string& file, int group, bool inMemory);

private:
    static boost::shared_ptr<TSound> Find(const std::string& name);
    static boost::shared_ptr<TSound> Create(const std::string& name, const std::string& file, int group,
                                            bool inMemory);
    void LoadIfUnloaded();
    boost::shared_ptr<TSound> Self() { return boost::static_pointer_cast<TSound>(shared_from_this()); }

    int mGroup;
    std::string mFileName;
    bool mInMemory;
    boost::shared_ptr<TSoundDataSource> mDataSource;
};

// One playing sound with its own playback clock, volume and fades. Always
// held by shared pointers; the manager holds it while it plays.
class TSoundInstance : public boost::enable_shared_from_this<TSoundInstance> {
public:
    TSoundInstance(const boost::shared_ptr<TSound>& sound, bool loop);
    virtual ~TSoundInstance();

    void Start();
    void Play(float fadeIn);
    void Stop(float fadeOut);
    void Pause(bool pause, float fade);
    void SetSuspended(bool suspended);
    void SetVolume(float volume);
    void SetGroupVolume(float gain);
    void Service();  // sound thread

    void SetCallBack(TSoundCallBack* callBack);
    TSoundCallBack* GetCallBack();

    int GetGroup();
    boost::shared_ptr<TSound> GetSound();
    bool IsDonePlaying();
    bool IsPaused() const { return mPaused; }
    bool IsLooping() const { return mLoop; }
    // Playback time in ms: stands while paused or suspended.
    unsigned GetPlayTime() const { return unsigned(mClock->GetTime()); }
    TSoundChannel* GetChannel() { return mChannel; }

private:
    void StartPending();

    bool mPaused = false;
    bool mSuspended = false;
    std::atomic<bool> mStopping{false};  // also set by the sound thread's dead-sound check
    bool mLoop;
    int mGroup;
    boost::shared_ptr<TClock> mClock;
    boost::weak_ptr<TSound> mWatchedSound;
    std::string mSoundName;
    boost::shared_ptr<TSound> mSound;
    TSoundChannel* mChannel;  // owned
    // Played while the manager was suspended: the channel starts on resume.
    bool mPendingStart = false;
    float mPendingFade = 0.0f;
};

}  // namespace LS50

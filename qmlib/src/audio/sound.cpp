/*
 * Turns sound names into assets and plays them as instances, each with its own channel, clock and
 * pause state. TSound::Get parses the name, finds the file and arranges the loading; Play loads a
 * sound that is still unloaded, then creates, starts and registers a TSoundInstance. An instance
 * records a pause and the manager's suspension separately, as either one holds the sound, and puts
 * off the channel's start when played during a suspension. Once stopping, it cannot be resumed.
 */
#include "audio/sound.h"

#include "audio/sound_channel.h"
#include "audio/sound_data_source.h"
#include "audio/sound_manager.h"
#include "core/assets/asset_manager.h"
#include "core/services/settings_access.h"

#include <cstdlib>

namespace LS50 {

// ---- TSound ----------------------------------------------------------------

TSound::TSound(const std::string& file, int group, bool inMemory)
    : mGroup(group), mFileName(file), mInMemory(inMemory)
{
}

TSound::~TSound() = default;

boost::shared_ptr<TSound> TSound::Find(const std::string& name)
{
    TAssetManager* assets = TAssetManager::GetInstance();
    TAssetPtr asset = assets ? assets->FindAsset(str(name.c_str())) : TAssetPtr();
    return AssetCast<TSound>(asset);
}

// Without an asset manager the sound is not cached, and the returned pointer is its sole owner.
boost::shared_ptr<TSound> TSound::Create(const std::string& name, const std::string& file, int group,
                                         bool inMemory)
{
    boost::shared_ptr<TSound> sound(new TSound(file, group, inMemory));
    if (TAssetManager* assets = TAssetManager::GetInstance())
        assets->AddAsset(str(name.c_str()), sound, false);
    return sound;
}

boost::shared_ptr<TSound> TSound::Get(const str& soundName, bool loadNow)
{
    const std::string name = soundName.c_str();
    if (name.empty())
        return {};
    int group = 0;
    bool inMemory = false;
    std::string base = name;
    const size_t q = name.find('?');
    // For "click.ogg?group=3&inmemory" the "?" is at 9: base becomes "click.ogg", atoi reads 3 and
    // stops at the "&", and inMemory is true. A group without digits gives 0.
    if (q != std::string::npos) {
        const std::string options = name.substr(q);
        const size_t g = options.find("group=");
        if (g != std::string::npos)
            group = std::atoi(options.c_str() + g + 6);
        inMemory = options.find("inmemory") != std::string::npos;
        base = name.substr(0, q);
    }
    // The key is the full name with its options, so one file asked for with two different groups
    // makes two assets.
    if (boost::shared_ptr<TSound> cached = Find(name))
        return cached;
    const std::string file = TSoundDataSourceBuilder::FindSoundFile(str(base.c_str())).c_str();
    if (file.empty())
        return {};
    boost::shared_ptr<TSound> sound = Create(name, file, group, inMemory);
    // With neither loadNow nor an asset manager the sound stays unloaded until Play or GetLength
    // needs it.
    if (loadNow)
        sound->LoadIfUnloaded();
    else if (TAssetManager::GetInstance())
        sound->Reload(false);  // the loader thread loads it
    return sound;
}

namespace {

TAssetPtr MakeSoundAsset(str name) { return TSound::Get(name, false); }

}  // namespace

void TSound::Register()
{
    TAssetManager::RegisterFactory("ogg", &MakeSoundAsset);
    // No Speex decoder: such sounds fail to load with a log line.
    TAssetManager::RegisterFactory("spx", &MakeSoundAsset);
}

void TSound::LoadIfUnloaded()
{
    // A failed sound is not tried again here; Play then returns an empty pointer for it.
    if (GetLoadState() != kNotLoaded)
        return;
    if (TAssetManager::GetInstance()) {
        ForceLoad();
        return;
    }
    // No asset layer (tools, benchmarks): load here.
    SetLoadState(Load() ? kLoaded : kFailed);
}

bool TSound::Load()
{
    // In memory means not streaming. The Ogg builder then wraps sounds shorter than two seconds in
    // a TMemDataSource and reads longer ones from a memory copy of the file, unless a setting asks
    // for the first form throughout.
    mDataSource = TSoundDataSourceBuilder::CreateDataSource(str(mFileName.c_str()), !mInMemory);
    if (mDataSource) {
        SetLoadState(kLoaded);
        return true;
    }
    Trace(str::Printf("TSound Loader: No valid sound file found: %s", mFileName.c_str()));
    SetLoadState(kFailed);
    return false;
}

boost::shared_ptr<TSoundInstance> TSound::Play(bool loop, float fadeIn)
{
    LoadIfUnloaded();
    if (GetLoadState() == kFailed)
        return {};
    boost::shared_ptr<TSoundInstance> instance(new TSoundInstance(Self(), loop));
    instance->Start();
    TSoundManager* mgr = TSoundManager::GetInstance();
    // Set before Play, so that the channel already has the group's gain when its source starts.
    instance->SetGroupVolume(mgr ? mgr->GetGroupGain(mGroup) : 1.0f);
    instance->Play(fadeIn);
    // Registered last, so the manager does not meet an instance that has not been started.
    if (mgr)
        mgr->AddInstance(instance);
    return instance;
}

void TSound::Stop()
{
    if (TSoundManager* mgr = TSoundManager::GetInstance())
        mgr->StopSound(Self());
}

void TSound::Pause(bool pause)
{
    if (TSoundManager* mgr = TSoundManager::GetInstance())
        mgr->PauseSound(pause, Self());
}

// In seconds, or 0 when there is no source. Asking an unloaded sound loads it first, which can
// take time on the calling thread.
float TSound::GetLength()
{
    if (!mDataSource)
        LoadIfUnloaded();
    return mDataSource ? float(mDataSource->GetLength()) : 0.0f;
}

// ---- TSoundInstance --------------------------------------------------------

TSoundInstance::TSoundInstance(const boost::shared_ptr<TSound>& sound, bool loop)
    : mLoop(loop), mGroup(sound ? sound->GetGroup() : 0), mClock(TClock::Create()), mSound(sound)
{
    // With this setting the instance holds a weak pointer in place of its strong one, so that
    // IsDonePlaying can tell when the owners have let the sound go. The file name is kept for the
    // log line, as the sound can no longer be asked then.
    if (GetBoolSetting("warnondeadsound")) {
        mWatchedSound = sound;
        if (sound)
            mSoundName = sound->GetFileName().c_str();
        mSound.reset();
    }
    mChannel = new TSoundChannel(sound ? sound->GetDataSource() : boost::shared_ptr<TSoundDataSource>(), sound,
                                 loop);
}

TSoundInstance::~TSoundInstance() { delete mChannel; }

// Gives the spooler its reference to this instance, without which it queues no end notice. The
// constructor can't do it: shared_from_this works only once a shared pointer owns the object.
void TSoundInstance::Start()
{
    TMutexLock lock(mChannel->GetMutex());
    mChannel->GetSpooler().SetInstance(shared_from_this());
}

void TSoundInstance::Play(float fadeIn)
{
    TSoundManager* mgr = TSoundManager::GetInstance();
    // Nothing has started yet. Under a suspended manager this pauses the idle channel, a mark that
    // the channel's Start clears later.
    SetSuspended(mgr && mgr->IsSuspended());
    mPaused = false;
    if (mSuspended) {
        // Starts when the suspension ends.
        mPendingStart = true;
        mPendingFade = fadeIn;
        mClock->Reset();
        return;
    }
    mChannel->Start(true, fadeIn);
    mClock->Reset();
    mClock->Resume();
}

void TSoundInstance::StartPending()
{
    mPendingStart = false;
    TSoundManager* mgr = TSoundManager::GetInstance();
    // The first fill may queue an end notice, which takes the manager's lock:
    // take it first to keep the lock order.
    std::unique_ptr<TMutexLock> lock(mgr ? new TMutexLock(mgr->GetMutex()) : nullptr);
    mChannel->Start(true, mPendingFade);
    mClock->Reset();
    mClock->Resume();
}

void TSoundInstance::Stop(float fadeOut)
{
    mStopping = true;
    mPendingStart = false;
    mChannel->Stop(fadeOut);
}

void TSoundInstance::Pause(bool pause, float fade)
{
    // A stopping sound may still be fading out. A pause cuts that short with an immediate stop,
    // and a resume is ignored so that the sound does not come back.
    if (mStopping) {
        if (pause)
            mChannel->Stop(0.0f);
        return;
    }
    if (pause == mPaused)
        return;
    mPaused = pause;
    // The channel has not started, so the flag alone is recorded. Played while suspended and then
    // paused, a sound stays pending when the suspension ends and starts on the later resume.
    if (mPendingStart) {
        if (!pause && !mSuspended)
            StartPending();
        return;
    }
    // The suspension already holds the channel; mPaused tells SetSuspended whether to let it run
    // again.
    if (mSuspended)
        return;
    mChannel->Pause(pause, fade);
    if (pause)
        mClock->Pause();
    else
        mClock->Resume();
}

void TSoundInstance::SetSuspended(bool suspended)
{
    if (mStopping) {
        if (suspended)
            mChannel->Stop(0.0f);
        return;
    }
    if (suspended == mSuspended)
        return;
    mSuspended = suspended;
    if (mPendingStart) {
        if (!suspended && !mPaused)
            StartPending();
        return;
    }
    // A paused sound's channel is already held, and it must stay so when the suspension ends.
    if (!mPaused)
        mChannel->Pause(suspended, 0.0f);
    if (suspended)
        mClock->Pause();
    else
        mClock->Resume();
}

void TSoundInstance::SetVolume(float volume) { mChannel->SetVolume(volume); }

void TSoundInstance::SetGroupVolume(float gain) { mChannel->SetGroupGain(gain); }

void TSoundInstance::Service() { mChannel->Service(); }

void TSoundInstance::SetCallBack(TSoundCallBack* callBack)
{
    TSoundManager* mgr = TSoundManager::GetInstance();
    std::unique_ptr<TMutexLock> mgrLock(mgr ? new TMutexLock(mgr->GetMutex()) : nullptr);
    // Held over both the check and the SetCallBack below: otherwise the sound thread could read
    // the last data between them and the notice would be lost. The manager's lock comes first, as
    // in StartPending.
    TMutexLock lock(mChannel->GetMutex());
    // Already read to its end: the spooler's notice has passed, queue it here.
    // The spooler empties one refill before the end flag is set; checking
    // the flag alone would lose the notice of a callback set in between.
    if (mgr && callBack && (mChannel->IsEndOfData() || mChannel->GetSpooler().IsEmpty())) {
        SoundDataSourceCallbackInfo info;
        info.instance = shared_from_this();
        info.callBack = callBack;
        boost::shared_ptr<TSound> sound = GetSound();
        const double ms = sound ? sound->GetLength() * 1000.0 : 0.0;
        info.time = ms > 0.0 ? unsigned(ms) : 0u;
        mgr->QueueCallBack(info);
    }
    mChannel->GetSpooler().SetCallBack(callBack);
}

TSoundCallBack* TSoundInstance::GetCallBack()
{
    TMutexLock lock(mChannel->GetMutex());
    return mChannel->GetSpooler().GetCallBack();
}

// When the sound is watched and already gone, the result is empty, so callers have to check it.
boost::shared_ptr<TSound> TSoundInstance::GetSound()
{
    if (boost::shared_ptr<TSound> watched = mWatchedSound.lock())
        return watched;
    return mSound;
}

int TSoundInstance::GetGroup()
{
    boost::shared_ptr<TSound> sound = GetSound();
    // Falls back on the group copied at construction once a watched sound has gone.
    return sound ? sound->GetGroup() : mGroup;
}

// Besides the channel's own end, this closes a looping or grouped instance whose watched sound has
// no owner left. A sound of group 0 that does not loop is left to run out by itself.
bool TSoundInstance::IsDonePlaying()
{
    // Only a watched sound can be gone: one played before the setting was on is
    // owned here, and killing it would silence a live sound.
    if ((GetGroup() != 0 || mLoop) && !mSoundName.empty() && mWatchedSound.expired() &&
        GetBoolSetting("warnondeadsound")) {
        Trace(str::Printf("TSoundInstance[%p:%s]::IsDonePlaying() notices no owner - calls Kill.", static_cast<void*>(this),
                 mSoundName.c_str()));
        // Set before the stop, so that later pause and suspend calls see a stopping sound and do
        // not resume it.
        mStopping = true;
        mChannel->Stop(0.0f);
        return true;
    }
    return mChannel->IsFinished();
}

}  // namespace LS50

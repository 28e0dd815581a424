#include "audio/sound_device.h"

#include "audio/sound_manager.h"
#include "core/base/str.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace LS50 {

std::atomic<bool> TSoundDevice::sOpen{false};

// Never destroyed: the sound thread may still take it while a process that
// exits without stopping it runs its static destructors.
TMutex& GetOpenALMutex()
{
    static TMutex* mutex = new TMutex;
    return *mutex;
}

namespace {

// The device's rest, under the OpenAL lock.
struct TRest {
    ALCdevice* device = nullptr;
    bool loopback = false;
    LPALCDEVICEPAUSESOFT pause = nullptr;
    LPALCDEVICERESUMESOFT resume = nullptr;
    bool resting = false;
    int silentChecks = 0;
    std::vector<ALuint> sources;
};

// Never destroyed, as the lock that guards it.
TRest& Rest()
{
    static TRest* rest = new TRest;
    return *rest;
}

// What ends the sound thread's wait while the device rests; never
// destroyed, as the rest. Taken after the OpenAL lock, never before it.
struct TRestWait {
    std::mutex mutex;
    std::condition_variable woken;
    unsigned wakes = 0;
};

TRestWait& RestWait()
{
    static TRestWait* wait = new TRestWait;
    return *wait;
}

void EndRestWait()
{
    TRestWait& wait = RestWait();
    {
        std::lock_guard<std::mutex> lock(wait.mutex);
        ++wait.wakes;
    }
    wait.woken.notify_all();
}

// A process that exits without closing the device (an escaping exception)
// still runs the sound thread while OpenAL's own clean-up tears down its
// lists: from then on the thread leaves the device alone.
void ForgetRestAtExit()
{
    TMutexLock al(GetOpenALMutex());
    Rest() = TRest();
}

template <typename F>
F LoopbackFunction(const char* name)
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return nullptr;
    return reinterpret_cast<F>(alcGetProcAddress(nullptr, name));
}

}  // namespace

TSoundDevice::TSoundDevice(const TSoundDeviceOptions& options)
{
    const ALCchar* name = options.name.empty() ? nullptr : options.name.c_str();
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    if (options.loopback) {
        auto open = LoopbackFunction<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
        device = open ? open(name) : nullptr;
        const ALCint format[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, ALCint(kLoopbackRate), 0};
        context = device ? alcCreateContext(device, format) : nullptr;
    } else {
        device = alcOpenDevice(name);
        context = device ? alcCreateContext(device, nullptr) : nullptr;
    }
    bool current = context && alcMakeContextCurrent(context);
    if (current) {
        // Only under a current context: without one an AL call has nothing to act on.
        alDistanceModel(AL_NONE);
        alGetError();
        mLoopback = options.loopback;
        TMutexLock al(GetOpenALMutex());
        TRest& rest = Rest();
        rest = TRest();
        rest.device = device;
        rest.loopback = options.loopback;
        if (!options.loopback && alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
            rest.pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
            rest.resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
        }
        sOpen = true;
        static const bool forgetAtExit = std::atexit(ForgetRestAtExit) == 0;
        (void)forgetAtExit;
        return;
    }
    if (context)
        alcDestroyContext(context);
    if (device)
        alcCloseDevice(device);
    Trace("TSoundDevice: no sound device could be opened; sound is silent.");
}

TSoundDevice::~TSoundDevice()
{
    if (TSoundManager* mgr = TSoundManager::GetInstance())
        mgr->StopGroup(-1);
    if (!sOpen)
        return;
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
    {
        TMutexLock al(GetOpenALMutex());
        Rest() = TRest();
    }
    // Not current first, so no later AL call reaches a destroyed context.
    alcMakeContextCurrent(nullptr);
    if (context)
        alcDestroyContext(context);
    if (device)
        alcCloseDevice(device);
    sOpen = false;
}

bool TSoundDevice::Render(int16_t* out, unsigned frames)
{
    if (!mLoopback || !sOpen)
        return false;
    static const auto render = LoopbackFunction<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
    TMutexLock al(GetOpenALMutex());
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
    if (!render || !device)
        return false;
    if (Rest().resting)
        std::fill(out, out + size_t(frames) * 2, int16_t(0));
    else
        render(device, out, ALCsizei(frames));
    return true;
}

void TSoundDevice::RestIfSilent()
{
    TMutexLock al(GetOpenALMutex());
    TRest& rest = Rest();
    if (!sOpen || rest.resting || !(rest.loopback || rest.pause))
        return;
    for (ALuint source : rest.sources) {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            rest.silentChecks = 0;
            alGetError();
            return;
        }
    }
    alGetError();
    // Not at every gap between two sounds: a second of silence first.
    if (++rest.silentChecks < kRestChecks)
        return;
    if (rest.pause) {
        alcGetError(rest.device);
        rest.pause(rest.device);
        if (alcGetError(rest.device) != ALC_NO_ERROR) {
            // A device that cannot pause mixes on as before.
            rest.pause = nullptr;
            return;
        }
    }
    rest.resting = true;
}

bool TSoundDevice::IsResting()
{
    TMutexLock al(GetOpenALMutex());
    return Rest().resting;
}

void TSoundDevice::WaitWhileResting(unsigned ms, const std::atomic<bool>* stop)
{
    TRestWait& wait = RestWait();
    std::unique_lock<std::mutex> lock(wait.mutex);
    const unsigned wakes = wait.wakes;
    // The rest is read without this lock held (the OpenAL lock comes first);
    // a wake in between has counted.
    lock.unlock();
    if (!IsResting())
        return;
    lock.lock();
    wait.woken.wait_for(lock, std::chrono::milliseconds(ms), [&] { return wait.wakes != wakes || *stop; });
}

void TSoundDevice::InterruptWait()
{
    EndRestWait();
}

void TSoundDevice::Play(unsigned source)
{
    TMutexLock al(GetOpenALMutex());
    TRest& rest = Rest();
    rest.silentChecks = 0;
    if (rest.resting) {
        if (rest.resume)
            rest.resume(rest.device);
        alcGetError(rest.device);
        rest.resting = false;
        EndRestWait();
    }
    alSourcePlay(source);
}

void TSoundDevice::AddSource(unsigned source)
{
    TMutexLock al(GetOpenALMutex());
    Rest().sources.push_back(source);
}

void TSoundDevice::RemoveSource(unsigned source)
{
    TMutexLock al(GetOpenALMutex());
    std::vector<ALuint>& sources = Rest().sources;
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

}  // namespace LS50

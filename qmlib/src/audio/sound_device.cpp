#include "audio/sound_device.h"

#include "audio/sound_manager.h"
#include "core/base/str.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace LS50 {

std::atomic<bool> TSoundDevice::sOpen{false};

TMutex& GetOpenALMutex()
{
    static TMutex mutex;
    return mutex;
}

namespace {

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
        alDistanceModel(AL_NONE);
        alGetError();
        mLoopback = options.loopback;
        sOpen = true;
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
    render(device, out, ALCsizei(frames));
    return true;
}

}  // namespace LS50

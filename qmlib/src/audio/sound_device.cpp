#include "audio/sound_device.h"

#include "audio/sound_manager.h"
#include "core/base/str.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace LS50 {

std::atomic<bool> TSoundDevice::sOpen{false};

TMutex& GetOpenALMutex()
{
    static TMutex mutex;
    return mutex;
}

TSoundDevice::TSoundDevice()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    bool current = context && alcMakeContextCurrent(context);
    if (current) {
        alDistanceModel(AL_NONE);
        alGetError();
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

}  // namespace LS50

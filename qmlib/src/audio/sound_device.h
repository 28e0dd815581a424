// The OpenAL device and context, and the lock around every OpenAL call.
#pragma once

#include "core/base/mutex.h"

#include <atomic>

namespace LS50 {

// The global OpenAL lock: taken inside a channel's lock, never around it.
TMutex& GetOpenALMutex();

// Opens the default device at construction and closes it when deleted; owned
// by the sound manager. Without a usable device the game runs silent: every
// channel then plays "virtually" (same timing and notices, no output).
class TSoundDevice {
public:
    TSoundDevice();
    ~TSoundDevice();
    TSoundDevice(const TSoundDevice&) = delete;
    TSoundDevice& operator=(const TSoundDevice&) = delete;

    // True while a device with a current context is open.
    static bool IsOpen() { return sOpen.load(); }

private:
    static std::atomic<bool> sOpen;
};

}  // namespace LS50

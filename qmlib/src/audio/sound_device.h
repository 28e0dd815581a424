// The OpenAL device and context, and the lock around every OpenAL call.
#pragma once

#include "core/base/mutex.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace LS50 {

// The global OpenAL lock: taken inside a channel's lock, never around it.
TMutex& GetOpenALMutex();

// Which device to open. The default is the system's default output. A
// loopback device outputs nothing and mixes only when its owner calls
// Render, so tests and tools can hear exactly what is played, on a clock of
// their own.
struct TSoundDeviceOptions {
    std::string name;       // an output device by name; empty: the default
    bool loopback = false;  // mixes 44.1 kHz 16-bit stereo on demand
};

// Opens the device at construction and closes it when deleted; owned by the
// sound manager. Without a usable device the game runs silent: every
// channel then plays "virtually" (same timing and notices, no output).
class TSoundDevice {
public:
    static const unsigned kLoopbackRate = 44100;

    explicit TSoundDevice(const TSoundDeviceOptions& options = TSoundDeviceOptions());
    ~TSoundDevice();
    TSoundDevice(const TSoundDevice&) = delete;
    TSoundDevice& operator=(const TSoundDevice&) = delete;

    // True while a device with a current context is open.
    static bool IsOpen() { return sOpen.load(); }

    // A loopback device: mixes the next frames (interleaved stereo) into out.
    // False, with out untouched, on any other device.
    bool Render(int16_t* out, unsigned frames);

private:
    static std::atomic<bool> sOpen;
    bool mLoopback = false;
};

}  // namespace LS50

// The OpenAL device and context, and the lock around every OpenAL call.
#pragma once

#include "core/base/mutex.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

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

    // A loopback device: mixes the next frames (interleaved stereo) into out
    // (silence while it rests). False, with out untouched, on any other device.
    bool Render(int16_t* out, unsigned frames);

    // OpenAL Soft's mixer thread runs on while no source plays, costing CPU
    // on an idle screen. A device whose sources are all silent rests: its mixer stops
    // (ALC_SOFT_pause_device; a loopback device renders silence without
    // mixing) and costs nothing. Every source is played through Play,
    // which wakes it first, so a resting device never holds a playing source.
    //
    // Sound thread, every period: after kRestChecks checks in a row found no
    // source playing, the device rests.
    static constexpr int kRestChecks = 30;
    static void RestIfSilent();
    static bool IsResting();
    // Sound thread: while the device rests, waits up to ms, ended at once
    // by a sound that wakes the device, or by InterruptWait once *stop is set.
    static void WaitWhileResting(unsigned ms, const std::atomic<bool>* stop);
    static void InterruptWait();
    // Under the OpenAL lock: plays a source (alSourcePlay), waking the device.
    static void Play(unsigned source);
    // Under the OpenAL lock: the sources that exist, for the check.
    static void AddSource(unsigned source);
    static void RemoveSource(unsigned source);

private:
    static std::atomic<bool> sOpen;
    bool mLoopback = false;
};

}  // namespace LS50

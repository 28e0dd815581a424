// Sound in step with a clock its owner moves: for tests and test runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace LS50 {

// Drives the sound manager made without its thread on a loopback device
// (TSoundDeviceOptions::loopback) as engine time moves: the owner moves the
// engine clock one millisecond and calls Tick, which mixes that
// millisecond's output and runs the sound thread's step every 30 ms. What is
// heard then follows engine time exactly, however fast or slow the machine.
class TSoundStepper {
public:
    // threadStep runs the sound thread's step; by default the manager's
    // ThreadUpdate on the caller's thread.
    explicit TSoundStepper(std::function<void()> threadStep = nullptr);

    void Tick();

    // The output so far: interleaved stereo at TSoundDevice::kLoopbackRate,
    // silence while no device renders.
    const std::vector<int16_t>& GetHeard() const { return mHeard; }
    std::vector<int16_t> TakeHeard();
    // As a 16-bit PCM wave file; false when it cannot be written.
    bool WriteWave(const std::string& path) const;

private:
    std::function<void()> mThreadStep;
    unsigned mMs = 0;
    std::vector<int16_t> mHeard;
};

}  // namespace LS50

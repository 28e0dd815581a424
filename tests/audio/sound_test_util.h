// Helpers of the sound tests: generated Ogg fixtures, the sound manager on
// a virtual clock, wave files and analysis of the samples heard.
#pragma once

#include "audio/sound_manager.h"
#include "audio/sound_stepper.h"
#include "core/base/time_source.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace soundtest {

// Records the end notices it gets: code, thread and engine time (ms).
struct TRecorder : LS50::TSoundCallBack {
    std::vector<int> codes;
    std::vector<std::thread::id> threads;
    unsigned when = 0;
    void OnSoundEvent(boost::shared_ptr<LS50::TSoundInstance>, int code) override;
};

// Engine time since a reading of the engine timer.
inline double SecondsSince(unsigned engineMs) { return (LS50::GetEngineTimer() - engineMs) / 1000.0; }

struct TWave;
class TSteppedSoundThread;

// The sound manager with the engine clock on a virtual one: time moves only
// in Run, one millisecond at a time, with the mix of a loopback device (44.1
// kHz 16-bit stereo) rendered for it and the sound thread's step every 30 ms
// (on a thread of its own, the caller waiting for it), and the frame loop's
// sound step every 16 ms. So every time is exact, whatever the machine's load.
class TSoundRig {
public:
    static LS50::TSoundDeviceOptions Loopback();

    explicit TSoundRig(const LS50::TSoundDeviceOptions& device = Loopback());
    ~TSoundRig();
    TSoundRig(const TSoundRig&) = delete;
    TSoundRig& operator=(const TSoundRig&) = delete;

    LS50::TSoundManager& Manager() { return *mMgr; }
    // Runs until done() (checked after each frame step) or the time is up.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    void Run(double seconds);
    // The output frame heard at an engine time (GetEngineTimer).
    static size_t FrameAt(unsigned engineMs) { return size_t(engineMs - kStartMs) * 441 / 10; }
    // Stops the sound thread and closes the device; what was heard.
    void Finish(TWave& heard);

private:
    static const unsigned kStartMs = 1000;

    LS50::TManualTimeSource mClock{kStartMs};
    LS50::TScopedTimeSource mInstalled{&mClock};
    std::unique_ptr<LS50::TSoundManager> mMgr;
    std::unique_ptr<TSteppedSoundThread> mThread;
    LS50::TSoundStepper mStepper;
    unsigned mElapsed = 0;
};

// A fresh folder under the build tree for one test's files, removed when
// the test process ends.
std::string MakeTempDir(const char* tag);

// Writes an Ogg Vorbis tone: one sine per channel.
void WriteTone(const std::string& path, int rate, const std::vector<double>& freqs, double seconds,
               double amp = 0.5, bool noRamp = false);

struct TWave {
    int rate = 0;
    int channels = 0;
    std::vector<short> samples;  // interleaved
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
    // Peak |sample| / 32768 of one channel over frames [from, to).
    double Peak(int ch, size_t from, size_t to) const;
    double Rms(int ch, size_t from, size_t to) const;
    // First frame whose |sample| (any channel) exceeds level (0..1); npos if none.
    size_t FirstAbove(double level, size_t from = 0) const;
    size_t LastAbove(double level) const;
    // The stretches [first, second) where the sound (any channel) is above
    // level, with gaps shorter than 50 ms bridged.
    std::vector<std::pair<size_t, size_t>> Segments(double level) const;
    // Power share (0..1) of a sine of freq Hz in one channel over the range.
    double ToneShare(int ch, double freq, size_t from, size_t to) const;
};

bool ReadWave(const std::string& path, TWave& out);

}  // namespace soundtest

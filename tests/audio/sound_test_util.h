// Helpers of the sound tests: generated Ogg fixtures, OpenAL Soft's
// wave-file back end and analysis of the samples it wrote.
#pragma once

#include "audio/sound_manager.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace soundtest {

using Clock = std::chrono::steady_clock;

// Records the end notices it gets: code, thread and time.
struct TRecorder : LS50::TSoundCallBack {
    std::vector<int> codes;
    std::vector<std::thread::id> threads;
    Clock::time_point when;
    void OnSoundEvent(boost::shared_ptr<LS50::TSoundInstance>, int code) override;
};

// Runs the frame loop's sound step (every 16 ms) until done() or the time-out.
bool PumpUntil(LS50::TSoundManager& mgr, const std::function<bool()>& done, double seconds);
// Runs it for a while.
void PumpFor(LS50::TSoundManager& mgr, double seconds);
double Since(Clock::time_point t);

// A fresh folder under the build tree for one test's files, removed when
// the test process ends.
std::string MakeTempDir(const char* tag);

// Writes an Ogg Vorbis tone: one sine per channel.
void WriteTone(const std::string& path, int rate, const std::vector<double>& freqs, double seconds,
               double amp = 0.5, bool noRamp = false);

// Points OpenAL Soft at a wave-file back end writing 44.1 kHz 16-bit stereo
// to wavPath. Must run before the first OpenAL call of the process (each
// test case runs in its own process under ctest).
void UseWaveBackEnd(const std::string& dir, const std::string& wavPath);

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

/*
 * Drives a sound manager on a virtual clock and measures the sound that comes out. The run loop
 * moves the clock a millisecond at a time and ticks a stepper, whose callback has a second real
 * thread do one ThreadUpdate while the caller waits, so the two threads take turns. Finishing ends
 * that thread, then the manager, and turns the recorded mix into a wave, whose interleaved 16-bit
 * samples are scanned for level, loud stretches and tone. The remaining helpers make temporary
 * folders, encode tones to Ogg files and read wave files.
 */
#include "sound_test_util.h"

#include "tone_encoder.h"

#include "core/base/thread.h"
#include "core/base/thread_id.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace soundtest {

// The main thread is engine thread 0, as after the engine's pre-initialisation.
const bool gMainRegistered = (LS50::RegisterThreadId(), true);

// codes and threads grow together, one entry per notice, while when keeps the latest time only.
// Nothing is locked, so notices must not come from two threads at once.
void TRecorder::OnSoundEvent(boost::shared_ptr<LS50::TSoundInstance>, int code)
{
    codes.push_back(code);
    threads.push_back(std::this_thread::get_id());
    when = LS50::GetEngineTimer();
}

// The sound thread's body one step at a time: Step runs ThreadUpdate on the
// thread and returns when it is done.
class TSteppedSoundThread : public LS50::TThread {
public:
    explicit TSteppedSoundThread(LS50::TSoundManager& mgr) : mMgr(mgr) { Start(); }
    // Joined here, while the members that Run uses still exist; the base class's destructor would
    // come too late.
    ~TSteppedSoundThread() override { Join(); }

    void Step()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        ++mAsked;
        mChanged.notify_all();
        mChanged.wait(lock, [&] { return mDone == mAsked; });
    }
    // The request is made under the mutex so that it cannot fall between Run's look at the flag
    // and its going to sleep, where the wake-up would be lost.
    void Stop() override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        LS50::TThread::Stop();
        mChanged.notify_all();
    }
    void Run(const std::atomic<bool>* stopFlag) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;) {
            mChanged.wait(lock, [&] { return *stopFlag || mDone != mAsked; });
            if (*stopFlag)
                return;
            lock.unlock();
            mMgr.ThreadUpdate();
            lock.lock();
            ++mDone;
            mChanged.notify_all();
        }
    }

private:
    LS50::TSoundManager& mMgr;
    std::mutex mMutex;
    std::condition_variable mChanged;
    unsigned mAsked = 0, mDone = 0;
};

LS50::TSoundDeviceOptions TSoundRig::Loopback()
{
    LS50::TSoundDeviceOptions options;
    options.loopback = true;
    return options;
}

// The manager must exist before the thread that is handed a reference to it; the header's order of
// members sees to that, with the virtual clock installed before both.
TSoundRig::TSoundRig(const LS50::TSoundDeviceOptions& device)
    : mMgr(new LS50::TSoundManager(false, device)), mThread(new TSteppedSoundThread(*mMgr)),
      mStepper([this] { mThread->Step(); })
{
}

TSoundRig::~TSoundRig() = default;

// Time moves in whole frames: for 0.1 s the limit is 100 ms, six frames reach 96 and a seventh
// 112, where done is asked a last time. Update and done come before the clock moves, so a
// condition already met costs no time.
bool TSoundRig::RunUntil(const std::function<bool()>& done, double seconds)
{
    const unsigned frameMs = 16;
    const unsigned end = mElapsed + unsigned(seconds * 1000.0 + 0.5);
    for (;;) {
        mMgr->Update();
        if (done())
            return true;
        if (mElapsed >= end)
            return false;
        for (unsigned i = 0; i < frameMs; ++i, ++mElapsed) {
            mClock.Advance(1);
            mStepper.Tick();
        }
    }
}

void TSoundRig::Run(double seconds)
{
    RunUntil([] { return false; }, seconds);
}

void TSoundRig::Finish(TWave& heard)
{
    // The thread goes first, as its steps use the manager. Manager() must not be called after
    // this.
    mThread.reset();
    mMgr.reset();
    heard.rate = int(LS50::TSoundDevice::kLoopbackRate);
    heard.channels = 2;
    const std::vector<int16_t> samples = mStepper.TakeHeard();
    heard.samples.assign(samples.begin(), samples.end());
}

namespace {

// The folders made by this process, removed at exit.
struct TTempDirs {
    std::vector<std::string> dirs;
    ~TTempDirs()
    {
        std::error_code ignored;
        for (const std::string& d : dirs)
            std::filesystem::remove_all(d, ignored);
    }
} gTempDirs;

}  // namespace

std::string MakeTempDir(const char* tag)
{
    std::string tmpl = std::string(QM_BINARY_DIR) + "/test_tmp_" + tag + "_XXXXXX";
    // mkdtemp writes the final name over the six X's, so it needs a writable copy ending in a zero
    // byte.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const char* dir = mkdtemp(buf.data());
    EXPECT_NE(dir, nullptr);
    if (dir)
        gTempDirs.dirs.push_back(dir);
    return dir ? dir : ".";
}

// A failed ASSERT returns from this function only; the calling test carries on.
void WriteTone(const std::string& path, int rate, const std::vector<double>& freqs, double seconds, double amp,
               bool noRamp)
{
    std::string err;
    ASSERT_TRUE(qmtools::WriteOggVorbis(path, qmtools::MakeTone(rate, freqs, seconds, amp, noRamp), 0.6f, &err))
        << err;
}

// The top byte is made unsigned before the shift, since 128 or more would not fit an int. Bytes
// 68, 172, 0, 0 give 68 + 172 * 256 = 44100.
static unsigned Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | unsigned(p[3]) << 24; }
static unsigned Le16(const unsigned char* p) { return p[0] | p[1] << 8; }

bool ReadWave(const std::string& path, TWave& out)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4))
        return false;
    size_t pos = 12;
    int bits = 0;
    while (pos + 8 <= d.size()) {
        const unsigned len = Le32(&d[pos + 4]);
        const size_t body = pos + 8;
        if (!std::memcmp(&d[pos], "fmt ", 4) && body + 16 <= d.size()) {
            out.channels = int(Le16(&d[body + 2]));
            out.rate = int(Le32(&d[body + 4]));
            bits = int(Le16(&d[body + 14]));
        } else if (!std::memcmp(&d[pos], "data", 4)) {
            // The writer may not have patched the length: take what is there.
            const size_t n = std::min<size_t>(d.size() - body, len ? len : d.size() - body) / 2;
            out.samples.resize(n);
            std::memcpy(out.samples.data(), &d[body], n * 2);
            // bits is still 0 if no fmt chunk came before the data, and the read then fails.
            return bits == 16 && out.channels > 0;
        }
        // Chunks are padded to an even length: 5 bytes take up 6.
        pos = body + len + (len & 1);
    }
    return false;
}

double TWave::Peak(int ch, size_t from, size_t to) const
{
    double p = 0;
    for (size_t i = from; i < to && i < Frames(); ++i)
        p = std::max(p, std::fabs(double(samples[i * channels + ch])) / 32768.0);
    return p;
}

double TWave::Rms(int ch, size_t from, size_t to) const
{
    double s = 0;
    size_t n = 0;
    for (size_t i = from; i < to && i < Frames(); ++i, ++n) {
        const double v = samples[i * channels + ch] / 32768.0;
        s += v * v;
    }
    return n ? std::sqrt(s / n) : 0.0;
}

size_t TWave::FirstAbove(double level, size_t from) const
{
    const double lim = level * 32768.0;
    for (size_t i = from * channels; i < samples.size(); ++i)
        if (std::fabs(double(samples[i])) > lim)
            return i / channels;
    return std::string::npos;
}

size_t TWave::LastAbove(double level) const
{
    const double lim = level * 32768.0;
    for (size_t i = samples.size(); i-- > 0;)
        if (std::fabs(double(samples[i])) > lim)
            return i / channels;
    return std::string::npos;
}

std::vector<std::pair<size_t, size_t>> TWave::Segments(double level) const
{
    std::vector<std::pair<size_t, size_t>> out;
    // At 44100 Hz a window is 220 frames and the bridge 2205, so ten quiet windows (2200) are
    // bridged and eleven (2420) split the sound.
    const size_t win = size_t(rate) / 200, bridge = size_t(rate) / 20;  // 5 ms, 50 ms
    const double lim = level * 32768.0;
    for (size_t f = 0; f + win <= Frames(); f += win) {
        bool loud = false;
        for (size_t i = f * channels; i < (f + win) * channels && !loud; ++i)
            loud = std::fabs(double(samples[i])) > lim;
        if (!loud)
            continue;
        if (!out.empty() && f <= out.back().second + bridge)
            out.back().second = f + win;
        else
            out.push_back({f, f + win});
    }
    return out;
}

double TWave::ToneShare(int ch, double freq, size_t from, size_t to) const
{
    // Goertzel power at freq against the total power of the range.
    to = std::min(to, Frames());
    if (to <= from)
        return 0;
    const double w = 2 * M_PI * freq / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0, total = 0;
    for (size_t i = from; i < to; ++i) {
        const double x = samples[i * channels + ch] / 32768.0;
        total += x * x;
        const double s0 = x + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double n = double(to - from);
    // A pure sine of amplitude A over whole cycles has a squared sum of n * A * A / 2, and this
    // formula gives the same, hence a share of 1.
    const double power = (s1 * s1 + s2 * s2 - c * s1 * s2) * 2.0 / n;
    return total > 0 ? power / total : 0.0;
}

}  // namespace soundtest

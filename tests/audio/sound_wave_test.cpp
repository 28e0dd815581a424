// What is heard: the mix of a loopback device (44.1 kHz 16-bit stereo),
// rendered as the virtual clock moves, so the samples line up exactly with
// engine time.
#include "audio/ogg_data_source.h"
#include "audio/sound.h"
#include "audio/sound_device.h"
#include "audio/sound_manager.h"
#include "core/assets/asset_manager.h"
#include "sound_test_util.h"

#include <gtest/gtest.h>

#include <memory>

using namespace LS50;
using soundtest::SecondsSince;
using soundtest::TRecorder;
using soundtest::TSoundRig;

namespace {

class SoundWaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TOggDataSourceBuilder::Register();
        mDir = soundtest::MakeTempDir("wave");
        mRig.reset(new TSoundRig);
    }
    // Closes the device and keeps what it mixed.
    void Finish() { mRig->Finish(mOut); }
    TSoundManager& Mgr() { return mRig->Manager(); }
    void Run(double seconds) { mRig->Run(seconds); }
    bool RunUntil(const std::function<bool()>& done, double seconds) { return mRig->RunUntil(done, seconds); }
    std::string Tone(const char* name, int rate, std::vector<double> freqs, double seconds, bool noRamp = false)
    {
        const std::string path = mDir + "/" + name;
        soundtest::WriteTone(path, rate, freqs, seconds, 0.5, noRamp);
        return "::" + path;
    }
    static size_t Secs(double s) { return size_t(s * 44100.0); }

    TAssetManager mAssets;
    std::string mDir;
    std::unique_ptr<TSoundRig> mRig;
    soundtest::TWave mOut;
};

TEST_F(SoundWaveTest, OneSecondToneWithLeadInAndEndNotice)
{
    boost::shared_ptr<TSound> sound = TSound::Get(Tone("tone.ogg", 44100, {440, 440}, 1.0).c_str(), true);
    TRecorder rec;
    const unsigned played = GetEngineTimer();
    boost::shared_ptr<TSoundInstance> inst = sound->Play(false, 0.0f);
    inst->SetCallBack(&rec);
    ASSERT_TRUE(RunUntil([&] { return !rec.codes.empty(); }, 3.0));
    EXPECT_EQ(rec.codes, std::vector<int>{1});
    EXPECT_EQ(rec.threads[0], std::this_thread::get_id());
    // Pumped every other frame step: at most 32 ms after the sound's length.
    const double noticeAt = (rec.when - played) / 1000.0;
    EXPECT_GE(noticeAt, 1.0);
    EXPECT_LE(noticeAt, 1.032);
    Run(0.4);
    EXPECT_EQ(Mgr().GetInstanceCount(), 0u);
    Finish();

    const size_t onset = mOut.FirstAbove(0.02), end = mOut.LastAbove(0.02);
    ASSERT_NE(onset, std::string::npos);
    const double lead = double(onset) / 44100.0 - double(TSoundRig::FrameAt(played)) / 44100.0;
    EXPECT_NEAR(lead, 0.1, 0.01) << "silence before the tone";
    EXPECT_NEAR(double(end - onset) / 44100.0, 1.0, 0.03);
    EXPECT_GT(mOut.ToneShare(0, 440, onset + 2000, end - 2000), 0.95);
}

TEST_F(SoundWaveTest, LoopPlaysWithoutGaps)
{
    // 110 whole cycles in 0.25 s, so the loop seam has no step.
    boost::shared_ptr<TSound> sound =
        TSound::Get(Tone("loop.ogg", 22050, {440}, 0.25, true).c_str(), true);
    boost::shared_ptr<TSoundInstance> inst = sound->Play(true, 0.0f);
    Run(1.6);
    inst->Stop(0.0f);
    Run(0.1);
    Finish();

    const size_t onset = mOut.FirstAbove(0.02);
    ASSERT_NE(onset, std::string::npos);
    const double level = mOut.Rms(0, onset + Secs(0.05), onset + Secs(1.3));
    ASSERT_GT(level, 0.05);
    for (size_t at = onset + Secs(0.02); at < onset + Secs(1.3); at += Secs(0.005))
        ASSERT_GT(mOut.Rms(0, at, at + Secs(0.005)), level * 0.5) << "gap at " << double(at - onset) / 44100 << " s";
    EXPECT_GT(mOut.ToneShare(0, 440, onset + Secs(0.05), onset + Secs(1.3)), 0.9);
}

TEST_F(SoundWaveTest, GroupAndMasterVolumesScaleTheAmplitude)
{
    const std::string file = Tone("tone.ogg", 44100, {440, 440}, 0.8);
    struct Step {
        std::string name;
        float group3, master;
        double expected;  // relative to the first step
    } steps[] = {
        {file, 1.0f, 1.0f, 1.0},
        {file + "?group=3", 0.5f, 0.5f, 0.25},
        {file, 0.5f, 0.5f, 0.5},  // group 0 has no volume of its own
    };
    for (Step& s : steps) {
        Mgr().SetGroupVolume(3, s.group3);
        Mgr().SetMasterVolume(s.master);
        ASSERT_TRUE(TSound::Get(s.name.c_str(), true)->Play(false, 0.0f));
        Run(1.2);
    }
    Finish();
    // One stretch of sound per step, in order.
    const auto heard = mOut.Segments(0.005);
    ASSERT_EQ(heard.size(), 3u);
    auto level = [&](size_t i) { return mOut.Rms(0, heard[i].first + Secs(0.2), heard[i].first + Secs(0.6)); };
    const double full = level(0);
    ASSERT_GT(full, 0.05);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(level(i) / full, steps[i].expected, 0.01) << steps[i].name;
}

TEST_F(SoundWaveTest, FadeOutRampsToSilence)
{
    boost::shared_ptr<TSound> sound = TSound::Get(Tone("loop.ogg", 22050, {441}, 0.5, true).c_str(), true);
    boost::shared_ptr<TSoundInstance> inst = sound->Play(true, 0.0f);
    Run(0.6);
    inst->Stop(2.0f);
    inst.reset();
    Run(2.4);
    EXPECT_EQ(Mgr().GetInstanceCount(), 0u);
    Finish();

    // Timed from its end: silence comes 2 s after the fade began, and the
    // gain falls linearly on the way.
    const size_t end = mOut.LastAbove(0.002);
    ASSERT_NE(end, std::string::npos);
    ASSERT_GT(end, Secs(2.5));
    const size_t s0 = end - Secs(2.0);
    const double full = mOut.Rms(0, s0 - Secs(0.3), s0 - Secs(0.05));
    ASSERT_GT(full, 0.05);
    for (double t : {0.25, 0.5, 1.0, 1.5, 1.75}) {
        const size_t at = s0 + Secs(t);
        EXPECT_NEAR(mOut.Rms(0, at - Secs(0.02), at + Secs(0.02)) / full, 1.0 - t / 2.0, 0.02) << "at " << t << " s";
    }
}

TEST_F(SoundWaveTest, SuspendHoldsAndResumeContinues)
{
    boost::shared_ptr<TSound> sound = TSound::Get(Tone("tone.ogg", 44100, {440, 440}, 1.0).c_str(), true);
    TRecorder rec;
    const unsigned played = GetEngineTimer();
    boost::shared_ptr<TSoundInstance> inst = sound->Play(false, 0.0f);
    inst->SetCallBack(&rec);
    Run(0.5);
    const unsigned suspended = GetEngineTimer();
    Mgr().SetSuspended(true);
    Run(0.6);
    const double held = SecondsSince(suspended);
    Mgr().SetSuspended(false);
    ASSERT_TRUE(RunUntil([&] { return !rec.codes.empty(); }, 3.0));
    // The playback clock stood during the suspension.
    EXPECT_GE((rec.when - played) / 1000.0, 1.6);
    Run(0.3);
    Finish();

    // Two stretches of sound with the suspension between them; together
    // they are the whole second of the tone.
    const auto parts = mOut.Segments(0.02);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NEAR(double(parts[1].first - parts[0].second) / 44100.0, held, 0.02);
    const double heard = double(parts[0].second - parts[0].first + parts[1].second - parts[1].first) / 44100.0;
    EXPECT_NEAR(heard, 1.0, 0.02);
}

// The device rests after a second in which nothing played, and every way a
// source comes to play wakes it first: a new sound, an instance's pause
// ended, a suspension ended. Each is heard when a device that never rested
// would play it, and nothing of the tone is lost.
TEST_F(SoundWaveTest, ARestingDeviceWakesInTimeForEverySound)
{
    boost::shared_ptr<TSound> sound = TSound::Get(Tone("tone.ogg", 44100, {440, 440}, 0.6).c_str(), true);
    Run(1.1);
    EXPECT_TRUE(TSoundDevice::IsResting()) << "a second without a sound";
    const unsigned played = GetEngineTimer();
    boost::shared_ptr<TSoundInstance> inst = sound->Play(false, 0.0f);
    EXPECT_FALSE(TSoundDevice::IsResting());
    Run(0.3);
    EXPECT_FALSE(TSoundDevice::IsResting()) << "the tone plays";
    inst->Pause(true, 0.0f);
    const unsigned pausedAt = GetEngineTimer();
    Run(1.1);
    EXPECT_TRUE(TSoundDevice::IsResting()) << "paused for a second";
    const unsigned unpaused = GetEngineTimer();
    inst->Pause(false, 0.0f);
    EXPECT_FALSE(TSoundDevice::IsResting());
    Run(0.15);
    const unsigned suspended = GetEngineTimer();
    Mgr().SetSuspended(true);
    Run(1.1);
    EXPECT_TRUE(TSoundDevice::IsResting()) << "suspended for a second";
    const unsigned resumed = GetEngineTimer();
    Mgr().SetSuspended(false);
    EXPECT_FALSE(TSoundDevice::IsResting());
    ASSERT_TRUE(RunUntil([&] { return Mgr().GetInstanceCount() == 0; }, 3.0));
    Run(1.1);
    EXPECT_TRUE(TSoundDevice::IsResting()) << "after the tone";
    Finish();

    const auto parts = mOut.Segments(0.02);
    ASSERT_EQ(parts.size(), 3u);
    const unsigned starts[] = {played + 100, unpaused, resumed};
    const unsigned ends[] = {pausedAt, suspended, 0};
    double heard = 0;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(double(parts[i].first), double(TSoundRig::FrameAt(starts[i])), 0.01 * 44100) << i;
        if (ends[i]) {
            EXPECT_NEAR(double(parts[i].second), double(TSoundRig::FrameAt(ends[i])), 0.01 * 44100) << i;
        }
        heard += double(parts[i].second - parts[i].first) / 44100.0;
    }
    EXPECT_NEAR(heard, 0.6, 0.02) << "the whole tone";
}

TEST_F(SoundWaveTest, LowRateMonoAndStereoKeepFrequencyAndChannelOrder)
{
    struct Case {
        const char* file;
        std::vector<double> freqs;
        double left, right;  // expected dominant frequency per output channel
    } cases[] = {
        {"mono11k.ogg", {1000}, 1000, 1000},
        {"stereo11k.ogg", {500, 1500}, 500, 1500},
    };
    for (Case& c : cases) {
        boost::shared_ptr<TSound> sound = TSound::Get(Tone(c.file, 11025, c.freqs, 0.6).c_str(), true);
        ASSERT_TRUE(sound->Play(false, 0.0f));
        Run(1.0);
    }
    Finish();
    const auto heard = mOut.Segments(0.005);
    ASSERT_EQ(heard.size(), 2u) << "each sound once";
    for (size_t i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        // A sound played again right after its end would lengthen its stretch.
        EXPECT_NEAR(double(heard[i].second - heard[i].first) / 44100.0, 0.6, 0.05) << c.file;
        const size_t at = heard[i].first + Secs(0.1), to = at + Secs(0.4);
        ASSERT_GT(mOut.Rms(0, at, to), 0.05) << c.file;
        if (c.left == c.right) {
            EXPECT_GT(mOut.ToneShare(0, c.left, at, to), 0.95) << c.file;
            EXPECT_GT(mOut.ToneShare(1, c.right, at, to), 0.95) << c.file;
        } else {
            EXPECT_GT(mOut.ToneShare(0, c.left, at, to), 0.6) << c.file << " left";
            EXPECT_GT(mOut.ToneShare(1, c.right, at, to), 0.6) << c.file << " right";
        }
    }
}

}  // namespace

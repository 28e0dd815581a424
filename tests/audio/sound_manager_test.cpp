// The sound manager on a loopback device and without any device, on a
// virtual clock.
#include "audio/ogg_data_source.h"
#include "audio/sound.h"
#include "audio/sound_channel.h"
#include "audio/sound_device.h"
#include "audio/sound_manager.h"
#include "core/assets/asset_manager.h"
#include "core/services/settings_access.h"
#include "sound_test_util.h"

#include <AL/alc.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <cmath>
#include <fstream>

using namespace LS50;

namespace {

using soundtest::SecondsSince;
using soundtest::TRecorder;
using soundtest::TSoundRig;

// Each test has an asset manager of its own, which outlives the locals of the test body, the rig
// among them. The folder of test files is made once and shared by the suite, so a test must leave
// short.ogg and tone.ogg as they are.
class SoundManagerTest : public ::testing::Test {
protected:
    TAssetManager mAssets;
    static void SetUpTestSuite()
    {
        TOggDataSourceBuilder::Register();
        sDir = soundtest::MakeTempDir("manager");
        // Mono and 0.3 s long, the least time that the tests below expect to pass before its end
        // notice; tone.ogg is stereo and twice as long.
        soundtest::WriteTone(sDir + "/short.ogg", 22050, {440}, 0.3);
        soundtest::WriteTone(sDir + "/tone.ogg", 44100, {440, 440}, 0.6);
        std::ofstream f(sDir + "/corrupt.ogg", std::ios::binary);
        // Each byte is 31 above the one before (modulo 256), so the doubled g of the Ogg page mark
        // "OggS" cannot occur and no page can be found.
        for (int i = 0; i < 4000; ++i)
            f.put(char(i * 31 + 7));
    }
    // The engine's name of a test file (a native path).
    static std::string Path(const char* name) { return "::" + sDir + "/" + name; }
    static std::string sDir;
};
std::string SoundManagerTest::sDir;

TEST_F(SoundManagerTest, ThousandPlayStopCyclesLeaveNoInstanceBehind)
{
    TSoundRig rig;
    TSoundManager& mgr = rig.Manager();
    boost::shared_ptr<TSound> sound = TSound::Get(Path("tone.ogg").c_str(), true);
    ASSERT_TRUE(sound);
    // Every tenth cycle (i = 0, 10, 20 and so on) stops with a 0.05 s fade and, being even, also
    // loops; the other 900 stop without a fade. The virtual clock stands still in this loop, so no
    // fade gets on until RunUntil moves it.
    for (int i = 0; i < 1000; ++i) {
        boost::shared_ptr<TSoundInstance> inst = sound->Play(i % 2 == 0, 0.0f);
        ASSERT_TRUE(inst);
        inst->Stop(i % 10 == 0 ? 0.05f : 0.0f);  // some fade out first
    }
    EXPECT_TRUE(rig.RunUntil([&] { return mgr.GetInstanceCount() == 0; }, 3.0))
        << mgr.GetInstanceCount() << " instances left";
}

TEST_F(SoundManagerTest, SoundsBeyondTheDeviceSourcesPlaySilentlyAndFinish)
{
    TSoundRig rig;
    TSoundManager& mgr = rig.Manager();
    // As many sounds as the device has sources, and 24 more.
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    ASSERT_TRUE(device);
    ALCint mono = 0, stereo = 0;
    alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
    alcGetIntegerv(device, ALC_STEREO_SOURCES, 1, &stereo);
    ASSERT_GT(mono + stereo, 0);
    const size_t sounds = size_t(mono + stereo) + 24;
    TRecorder rec;
    boost::shared_ptr<TSound> sound = TSound::Get(Path("short.ogg").c_str(), true);
    // Captured before the first Play, so that the comparison at the end covers the whole run: the
    // message must come once, not once for each sound left without a source.
    testing::internal::CaptureStderr();
    const unsigned start = GetEngineTimer();
    // The instance pointer is dropped at the end of each statement, so a sound must play on and
    // report its end with no one outside holding it.
    for (size_t i = 0; i < sounds; ++i)
        sound->Play(false, 0.0f)->SetCallBack(&rec);
    // Both conditions are needed: a count of 0 alone would also be met by sounds dropped without a
    // notice.
    EXPECT_TRUE(rig.RunUntil([&] { return mgr.GetInstanceCount() == 0 && rec.codes.size() == sounds; }, 5.0))
        << mgr.GetInstanceCount() << " left, " << rec.codes.size() << " notices";
    EXPECT_GE(SecondsSince(start), 0.3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "TSoundChannel: no OpenAL source or buffers left; sounds play silently.\n");
}

TEST_F(SoundManagerTest, CorruptOggFailsWithLogLinesAndPlaysNothing)
{
    TSoundRig rig;
    TSoundManager& mgr = rig.Manager();
    testing::internal::CaptureStderr();
    boost::shared_ptr<TSound> sound = TSound::Get(Path("corrupt.ogg").c_str(), true);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetLoadState(), TSound::kFailed);
    EXPECT_EQ(err, "OGG file could not be opened\nTSound Loader: No valid sound file found: " + Path("corrupt.ogg") +
                       "\n");
    EXPECT_FALSE(sound->Play(false, 0.0f));
    EXPECT_EQ(sound->GetLength(), 0.0f);
    EXPECT_EQ(mgr.GetInstanceCount(), 0u);
}

// Options follow a question mark and are separated by commas. The last case leaves out the
// extension and must still find short.ogg. No rig is made, as none of this plays a sound.
TEST_F(SoundManagerTest, NamesCarryGroupAndMemoryOptions)
{
    struct Case {
        std::string name;
        int group;
        bool inMemory;
    } cases[] = {
        {Path("short.ogg"), 0, false},
        {Path("short.ogg") + "?group=3", 3, false},
        {Path("short.ogg") + "?inmemory", 0, true},
        {Path("short") + "?inmemory,group=12", 12, true},
    };
    // Keeps the earlier sounds alive, so that a later one cannot land on a freed address and be
    // taken for the same. Four names of one file must give four sounds, since the options help to
    // tell them apart.
    std::vector<boost::shared_ptr<TSound>> sounds;
    for (const Case& c : cases) {
        boost::shared_ptr<TSound> s = TSound::Get(c.name.c_str(), false);
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->GetGroup(), c.group) << c.name;
        EXPECT_EQ(s->IsInMemory(), c.inMemory) << c.name;
        EXPECT_STREQ(s->GetFileName().c_str(), Path("short.ogg").c_str());
        EXPECT_EQ(TSound::Get(c.name.c_str(), false), s) << "cached";
        for (const auto& other : sounds)
            EXPECT_NE(other, s);
        sounds.push_back(s);
    }
    testing::internal::CaptureStderr();
    // A missing file gives a null pointer, unlike corrupt.ogg above, which gives a sound in the
    // failed state.
    EXPECT_FALSE(TSound::Get(Path("nothing.ogg").c_str(), true));
    EXPECT_FALSE(TSound::Get("", true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SoundManagerTest, AssetManagerMakesSoundsForOggAndSpeexNames)
{
    TSound::Register();
    TAssetPtr asset = mAssets.LoadAsset((Path("short") + "?group=4").c_str(), true, false);
    ASSERT_TRUE(asset);
    ASSERT_TRUE(asset->IsKindOf(&TSound::ClassId));
    EXPECT_EQ(asset->GetLoadState(), TAsset::kLoaded);
    EXPECT_EQ(boost::static_pointer_cast<TSound>(asset)->GetGroup(), 4);

    // The temporary stream closes at the end of the statement, so the five bytes are on disk
    // before the asset is loaded.
    std::ofstream(sDir + "/voice.spx") << "Speex";
    testing::internal::CaptureStderr();
    TAssetPtr speex = mAssets.LoadAsset(Path("voice.spx").c_str(), true, false);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(speex);
    EXPECT_EQ(speex->GetLoadState(), TAsset::kFailed);
    EXPECT_EQ(err, "TSound Loader: No valid sound file found: " + Path("voice.spx") + "\n");
}

TEST_F(SoundManagerTest, GroupAndMasterVolumesAndClampedInstanceVolume)
{
    TSoundRig rig;
    TSoundManager& mgr = rig.Manager();
    mgr.SetGroupVolume(2, 0.5f);
    mgr.SetMasterVolume(0.8f);
    // Group 2 gives 0.5 * 0.8 = 0.4. Groups 7 and -1 had no volume set, so they count as 1 and
    // give the master volume alone.
    EXPECT_FLOAT_EQ(mgr.GetGroupVolume(2), 0.4f);
    EXPECT_FLOAT_EQ(mgr.GetGroupVolume(7), 0.8f);
    EXPECT_FLOAT_EQ(mgr.GetGroupVolume(-1), 0.8f);

    boost::shared_ptr<TSoundInstance> inst = TSound::Get(Path("tone.ogg").c_str(), true)->Play(true, 0.0f);
    ASSERT_TRUE(inst);
    // Volumes are held to 0..1: 1.5 becomes 1 and -0.5 becomes 0. NaN compares false with both
    // bounds, so it has a case of its own and must come out as 1.
    const struct {
        float in, stored;
    } cases[] = {{0.3f, 0.3f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {NAN, 1.0f}};
    for (const auto& c : cases) {
        inst->SetVolume(c.in);
        EXPECT_FLOAT_EQ(inst->GetChannel()->GetVolume(), c.stored) << c.in;
    }
}

TEST_F(SoundManagerTest, EndNoticeArrivesOnMainThreadAfterItsLength)
{
    TSoundRig rig;
    TSoundManager& mgr = rig.Manager();
    TRecorder late, early;
    boost::shared_ptr<TSound> sound = TSound::Get(Path("short.ogg").c_str(), true);
    const unsigned start = GetEngineTimer();
    boost::shared_ptr<TSoundInstance> a = sound->Play(false, 0.0f);
    a->SetCallBack(&early);
    // The first fill already read this short sound to its end: a callback set
    // afterwards is still told.
    rig.Run(0.1);
    a->SetCallBack(&late);
    // With the caller's pointer gone, the sound system itself has to keep the instance until its
    // notice is given.
    a.reset();
    ASSERT_TRUE(rig.RunUntil([&] { return !late.codes.empty(); }, 3.0));
    EXPECT_EQ(late.codes, std::vector<int>{1});
    EXPECT_EQ(late.threads[0], std::this_thread::get_id());
    // Pumped every other frame step: at most 32 ms after the sound's length.
    const double at = (late.when - start) / 1000.0;
    EXPECT_GE(at, 0.3);
    EXPECT_LE(at, 0.332);
    EXPECT_TRUE(rig.RunUntil([&] { return mgr.GetInstanceCount() == 0; }, 2.0));
}

TEST_F(SoundManagerTest, PlayedWhileSuspendedStartsOnResume)
{
    TSoundRig rig;
    TSoundManager& mgr = rig.Manager();
    TRecorder rec;
    mgr.SetSuspended(true);
    boost::shared_ptr<TSoundInstance> inst = TSound::Get(Path("short.ogg").c_str(), true)->Play(false, 0.0f);
    inst->SetCallBack(&rec);
    // Longer than the 0.3 s sound, so had it started, its notice would have come by now.
    rig.Run(0.4);
    EXPECT_FALSE(inst->GetChannel()->IsStarted());
    EXPECT_TRUE(rec.codes.empty());
    const unsigned resumed = GetEngineTimer();
    mgr.SetSuspended(false);
    // Checked before any time passes: ending the suspension must itself start the channel, without
    // waiting for a step of either thread.
    EXPECT_TRUE(inst->GetChannel()->IsStarted());
    ASSERT_TRUE(rig.RunUntil([&] { return !rec.codes.empty(); }, 3.0));
    EXPECT_GE(SecondsSince(resumed), 0.3);
}

TEST_F(SoundManagerTest, DeadSoundCheckStopsAGroupSoundWhoseAssetIsGone)
{
    // Turns on one setting and passes the default through for the rest. The reader is shared by
    // the whole process, so it is put back at the end for the tests that follow.
    SetSettingReader([](str key, str def) { return key == str("warnondeadsound") ? str("1") : def; });
    TSoundRig rig;
    TSoundManager& mgr = rig.Manager();
    // Short: read whole by the first fill, so only its asset kept it alive.
    boost::shared_ptr<TSound> shortSound = TSound::Get((Path("short.ogg") + "?group=3").c_str(), true);
    boost::shared_ptr<TSound> loopSound = TSound::Get((Path("tone.ogg") + "?group=3").c_str(), true);
    testing::internal::CaptureStderr();
    boost::shared_ptr<TSoundInstance> a = shortSound->Play(false, 0.0f);
    boost::shared_ptr<TSoundInstance> b = loopSound->Play(true, 0.0f);
    a.reset();
    b.reset();
    shortSound.reset();
    loopSound.reset();  // the looping channel still holds its sound
    EXPECT_TRUE(rig.RunUntil(
        [&] {
            mAssets.Update();  // as each frame: the loader lets go of what it loaded
            return mgr.GetInstanceCount() == 1;
        },
        2.0));
    // Gives the check more time to stop the loop too, should it take that for a dead sound.
    rig.Run(0.2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mgr.GetInstanceCount(), 1u) << "the loop plays on";
    EXPECT_NE(err.find("::IsDonePlaying() notices no owner - calls Kill."), std::string::npos) << err;
    EXPECT_NE(err.find(Path("short.ogg")), std::string::npos) << err;
    SetSettingReader(nullptr);
}

// A sound played before the check was on is owned by its instance, not
// watched: the check must not take it for gone and silence it.
TEST_F(SoundManagerTest, DeadSoundCheckLeavesASoundPlayedBeforeItWasOn)
{
    TSoundRig rig;
    TSoundManager& mgr = rig.Manager();
    boost::shared_ptr<TSound> loopSound = TSound::Get((Path("tone.ogg") + "?group=3").c_str(), true);
    boost::shared_ptr<TSoundInstance> loop = loopSound->Play(true, 0.0f);
    ASSERT_TRUE(loop);
    SetSettingReader([](str key, str def) { return key == str("warnondeadsound") ? str("1") : def; });
    rig.Run(0.3);
    SetSettingReader(nullptr);
    EXPECT_EQ(mgr.GetInstanceCount(), 1u);
}

// On a playback device (the test runs' null output) the rest pauses the
// device's mixer: only once no source plays, never under a playing one.
TEST_F(SoundManagerTest, APlaybackDeviceRestsOnlyWhileNothingPlays)
{
    // Made without a rig: a playback device, no virtual clock, and ThreadUpdate called by the test
    // itself, so the checks that make up a second pass as fast as they can be called.
    TSoundManager mgr(false);
    if (!TSoundDevice::IsOpen())
        GTEST_SKIP() << "no playback device";
    const auto checks = [&](int n) {
        for (int i = 0; i < n; ++i)
            mgr.ThreadUpdate();
    };
    checks(TSoundDevice::kRestChecks - 1);
    EXPECT_FALSE(TSoundDevice::IsResting()) << "not before a second of silence";
    checks(1);
    ASSERT_TRUE(TSoundDevice::IsResting());
    boost::shared_ptr<TSoundInstance> loop = TSound::Get(Path("tone.ogg").c_str(), true)->Play(true, 0.0f);
    EXPECT_FALSE(TSoundDevice::IsResting());
    // Twice the count that brings the rest, so a loop mistaken for silence would show.
    checks(2 * TSoundDevice::kRestChecks);
    EXPECT_FALSE(TSoundDevice::IsResting()) << "a looping sound plays";
    loop->Stop(0.0f);
    checks(TSoundDevice::kRestChecks);
    EXPECT_TRUE(TSoundDevice::IsResting());
}

// The sound thread's long wait while the device rests ends with the sound
// that wakes the device, and with a stop: the waits are a day long, so
// nothing else ends them.
TEST_F(SoundManagerTest, ASoundOrAStopEndsTheWaitWhileTheDeviceRests)
{
    TSoundManager mgr(false);
    if (!TSoundDevice::IsOpen())
        GTEST_SKIP() << "no playback device";
    const auto rest = [&] {
        for (int i = 0; i < TSoundDevice::kRestChecks; ++i)
            mgr.ThreadUpdate();
        return TSoundDevice::IsResting();
    };
    // 86,400,000 ms, well within 32 bits. A lost wake-up makes a join below hang instead of
    // passing late through a time-out.
    const unsigned kDay = 24u * 3600u * 1000u;
    std::atomic<bool> stop(false);
    ASSERT_TRUE(rest());
    // Either order will do: if Play comes before the thread starts to wait, the device is already
    // awake and the wait returns at once. Put no ASSERT between starting a thread and its join, as
    // the early return would destroy a joinable thread and end the process.
    std::thread waiter([&] { TSoundDevice::WaitWhileResting(kDay, &stop); });
    boost::shared_ptr<TSoundInstance> loop = TSound::Get(Path("tone.ogg").c_str(), true)->Play(true, 0.0f);
    waiter.join();
    // A device that plays is not waited on.
    TSoundDevice::WaitWhileResting(kDay, &stop);
    loop->Stop(0.0f);
    ASSERT_TRUE(rest());
    std::thread stopped([&] { TSoundDevice::WaitWhileResting(kDay, &stop); });
    // The flag goes first, so that the waiter finds it set when InterruptWait wakes it.
    stop = true;
    TSoundDevice::InterruptWait();
    stopped.join();
}

TEST_F(SoundManagerTest, WithoutDeviceEverythingPlaysSilently)
{
    // Started before the rig, because the manager opens the device, and logs the failure, while
    // the rig is being made.
    testing::internal::CaptureStderr();
    TSoundDeviceOptions missing;
    missing.name = "no such sound device";
    TSoundRig rig(missing);
    TSoundManager& mgr = rig.Manager();
    TRecorder rec;
    boost::shared_ptr<TSound> sound = TSound::Get(Path("short.ogg").c_str(), true);
    const unsigned start = GetEngineTimer();
    boost::shared_ptr<TSoundInstance> inst = sound->Play(false, 0.0f);
    ASSERT_TRUE(inst);
    inst->SetCallBack(&rec);
    boost::shared_ptr<TSoundInstance> loop = sound->Play(true, 0.2f);
    // Pause, resume, fade and volume calls must all work on a loop that has no device, and none
    // may add a line to the log compared at the end.
    loop->Pause(true, 0.0f);
    loop->Pause(false, 0.1f);
    mgr.SetGroupVolume(0, 0.5f);
    ASSERT_TRUE(rig.RunUntil([&] { return !rec.codes.empty(); }, 3.0));
    EXPECT_GE(SecondsSince(start), 0.3);
    loop->Stop(0.1f);
    EXPECT_TRUE(rig.RunUntil([&] { return mgr.GetInstanceCount() == 0; }, 2.0));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "TSoundDevice: no sound device could be opened; sound is silent.\n");
}

}  // namespace

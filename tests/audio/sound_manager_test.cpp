// The sound manager on OpenAL Soft's null back end (ALSOFT_DRIVERS=null) and
// without any device.
#include "audio/ogg_data_source.h"
#include "audio/sound.h"
#include "audio/sound_channel.h"
#include "audio/sound_manager.h"
#include "core/assets/asset_manager.h"
#include "core/services/settings_access.h"
#include "sound_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace LS50;
using Clock = std::chrono::steady_clock;

namespace {

using soundtest::PumpUntil;
using soundtest::Since;
using soundtest::TRecorder;

class SoundManagerTest : public ::testing::Test {
protected:
    TAssetManager mAssets;
    static void SetUpTestSuite()
    {
        TOggDataSourceBuilder::Register();
        sDir = soundtest::MakeTempDir("manager");
        soundtest::WriteTone(sDir + "/short.ogg", 22050, {440}, 0.3);
        soundtest::WriteTone(sDir + "/tone.ogg", 44100, {440, 440}, 0.6);
        std::ofstream f(sDir + "/corrupt.ogg", std::ios::binary);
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
    TSoundManager mgr;
    boost::shared_ptr<TSound> sound = TSound::Get(Path("tone.ogg").c_str(), true);
    ASSERT_TRUE(sound);
    for (int i = 0; i < 1000; ++i) {
        boost::shared_ptr<TSoundInstance> inst = sound->Play(i % 2 == 0, 0.0f);
        ASSERT_TRUE(inst);
        inst->Stop(i % 10 == 0 ? 0.05f : 0.0f);  // some fade out first
    }
    EXPECT_TRUE(PumpUntil(mgr, [&] { return mgr.GetInstanceCount() == 0; }, 3.0))
        << mgr.GetInstanceCount() << " instances left";
}

TEST_F(SoundManagerTest, SoundsBeyondTheDeviceSourcesPlaySilentlyAndFinish)
{
    // A device with 16 sources.
    const std::string conf = sDir + "/sources16.conf";
    std::ofstream(conf) << "drivers = null\nsources = 16\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    TSoundManager mgr;
    TRecorder rec;
    boost::shared_ptr<TSound> sound = TSound::Get(Path("short.ogg").c_str(), true);
    testing::internal::CaptureStderr();
    const auto start = soundtest::Clock::now();
    for (int i = 0; i < 40; ++i)
        sound->Play(false, 0.0f)->SetCallBack(&rec);
    EXPECT_TRUE(PumpUntil(mgr, [&] { return mgr.GetInstanceCount() == 0 && rec.codes.size() == 40; }, 5.0))
        << mgr.GetInstanceCount() << " left, " << rec.codes.size() << " notices";
    EXPECT_GE(Since(start), 0.3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "TSoundChannel: no OpenAL source or buffers left; sounds play silently.\n");
}

TEST_F(SoundManagerTest, CorruptOggFailsWithLogLinesAndPlaysNothing)
{
    TSoundManager mgr;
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

    std::ofstream(sDir + "/voice.spx") << "Speex";
    testing::internal::CaptureStderr();
    TAssetPtr speex = mAssets.LoadAsset(Path("voice.spx").c_str(), true, false);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(speex);
    EXPECT_EQ(speex->GetLoadState(), TAsset::kFailed);
    EXPECT_NE(err.find("TSound: Speex sound files are not supported: " + Path("voice.spx")), std::string::npos) << err;
}

TEST_F(SoundManagerTest, GroupAndMasterVolumesAndClampedInstanceVolume)
{
    TSoundManager mgr;
    mgr.SetGroupVolume(2, 0.5f);
    mgr.SetMasterVolume(0.8f);
    EXPECT_FLOAT_EQ(mgr.GetGroupVolume(2), 0.4f);
    EXPECT_FLOAT_EQ(mgr.GetGroupVolume(7), 0.8f);
    EXPECT_FLOAT_EQ(mgr.GetGroupVolume(-1), 0.8f);

    boost::shared_ptr<TSoundInstance> inst = TSound::Get(Path("tone.ogg").c_str(), true)->Play(true, 0.0f);
    ASSERT_TRUE(inst);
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
    TSoundManager mgr;
    TRecorder late, early;
    boost::shared_ptr<TSound> sound = TSound::Get(Path("short.ogg").c_str(), true);
    const auto start = Clock::now();
    boost::shared_ptr<TSoundInstance> a = sound->Play(false, 0.0f);
    a->SetCallBack(&early);
    // The first fill already read this short sound to its end: a callback set
    // afterwards is still told.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    a->SetCallBack(&late);
    a.reset();
    ASSERT_TRUE(PumpUntil(mgr, [&] { return !late.codes.empty(); }, 3.0));
    EXPECT_EQ(late.codes, std::vector<int>{1});
    EXPECT_EQ(late.threads[0], std::this_thread::get_id());
    const double at = std::chrono::duration<double>(late.when - start).count();
    EXPECT_GE(at, 0.3);
    EXPECT_LT(at, 0.5);
    EXPECT_TRUE(PumpUntil(mgr, [&] { return mgr.GetInstanceCount() == 0; }, 2.0));
}

TEST_F(SoundManagerTest, PlayedWhileSuspendedStartsOnResume)
{
    TSoundManager mgr;
    TRecorder rec;
    mgr.SetSuspended(true);
    boost::shared_ptr<TSoundInstance> inst = TSound::Get(Path("short.ogg").c_str(), true)->Play(false, 0.0f);
    inst->SetCallBack(&rec);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    mgr.Update();
    mgr.Update();
    EXPECT_FALSE(inst->GetChannel()->IsStarted());
    EXPECT_TRUE(rec.codes.empty());
    const auto resumed = Clock::now();
    mgr.SetSuspended(false);
    EXPECT_TRUE(inst->GetChannel()->IsStarted());
    ASSERT_TRUE(PumpUntil(mgr, [&] { return !rec.codes.empty(); }, 3.0));
    EXPECT_GE(Since(resumed), 0.3);
}

TEST_F(SoundManagerTest, DeadSoundCheckStopsAGroupSoundWhoseAssetIsGone)
{
    SetSettingReader([](str key, str def) { return key == str("warnondeadsound") ? str("1") : def; });
    TSoundManager mgr;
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
    EXPECT_TRUE(PumpUntil(mgr,
                          [&] {
                              mAssets.Update();  // as each frame: the loader lets go of what it loaded
                              return mgr.GetInstanceCount() == 1;
                          },
                          2.0));
    soundtest::PumpFor(mgr, 0.2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mgr.GetInstanceCount(), 1u) << "the loop plays on";
    EXPECT_NE(err.find("::IsDonePlaying() notices no owner - calls Kill."), std::string::npos) << err;
    EXPECT_NE(err.find(Path("short.ogg")), std::string::npos) << err;
    SetSettingReader(nullptr);
}

TEST_F(SoundManagerTest, WithoutDeviceEverythingPlaysSilently)
{
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    TSoundManager mgr;
    TRecorder rec;
    boost::shared_ptr<TSound> sound = TSound::Get(Path("short.ogg").c_str(), true);
    const auto start = Clock::now();
    boost::shared_ptr<TSoundInstance> inst = sound->Play(false, 0.0f);
    ASSERT_TRUE(inst);
    inst->SetCallBack(&rec);
    boost::shared_ptr<TSoundInstance> loop = sound->Play(true, 0.2f);
    loop->Pause(true, 0.0f);
    loop->Pause(false, 0.1f);
    mgr.SetGroupVolume(0, 0.5f);
    ASSERT_TRUE(PumpUntil(mgr, [&] { return !rec.codes.empty(); }, 3.0));
    EXPECT_GE(Since(start), 0.3);
    loop->Stop(0.1f);
    EXPECT_TRUE(PumpUntil(mgr, [&] { return mgr.GetInstanceCount() == 0; }, 2.0));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "TSoundDevice: no sound device could be opened; sound is silent.\n");
}

}  // namespace

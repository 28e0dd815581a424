/*
 * Checks the path from an Ogg file on disk to PCM bytes: finding and opening the file, reading it
 * at arbitrary byte offsets, and feeding a spooler that can loop it. The fixture writes three tone
 * files once, and the tests share them, adding damaged or oddly named files of their own to the
 * same folder. Files are written through the native path in sDir and opened through the same
 * folder's engine name in sEng. Sizes, offsets and read counts are in bytes of 16-bit interleaved
 * samples, so a stereo frame takes four.
 */
#include "audio/ogg_data_source.h"
#include "audio/sound_channel.h"
#include "audio/sound_data_source.h"
#include "sound_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

using namespace LS50;

namespace {

class DataSourceTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so a file that a test adds stays visible to
    // the tests after it unless that test removes it.
    static void SetUpTestSuite()
    {
        TOggDataSourceBuilder::Register();
        sDir = soundtest::MakeTempDir("datasource");
        sEng = "::" + sDir;  // the engine's name for a native path
        // One frequency per channel: 3 s of stereo is 132300 frames, or 529200 bytes. The mono
        // file comes to 44100 bytes and two.ogg to 88200.
        soundtest::WriteTone(sDir + "/stereo.ogg", 44100, {440, 660}, 3.0);
        soundtest::WriteTone(sDir + "/mono.ogg", 22050, {440}, 1.0);
        soundtest::WriteTone(sDir + "/two.ogg", 22050, {440}, 2.0);
    }
    // Takes the whole sound in a single Read from offset 0. A short read fails the test but still
    // returns the full-sized vector, whose unread tail stays zero.
    static std::vector<uint8_t> ReadAll(TSoundDataSource& s)
    {
        std::vector<uint8_t> all(size_t(s.GetSize()));
        EXPECT_EQ(s.Read(all.data(), 0, unsigned(all.size())), all.size());
        return all;
    }
    static std::string sDir, sEng;
};
std::string DataSourceTest::sDir, DataSourceTest::sEng;

TEST_F(DataSourceTest, OggFormatSizeAndLength)
{
    struct Case {
        const char* file;
        unsigned rate, channels;
        double seconds;
    } cases[] = {{"stereo.ogg", 44100, 2, 3.0}, {"mono.ogg", 22050, 1, 1.0}};
    for (const Case& c : cases) {
        // Both ways of opening must report the same format and size.
        for (bool streaming : {true, false}) {
            TOggDataSource src;
            ASSERT_TRUE(src.Open((sEng + "/" + c.file).c_str(), streaming)) << c.file;
            EXPECT_EQ(src.GetSampleRate(), c.rate);
            EXPECT_EQ(src.GetChannels(), c.channels);
            EXPECT_NEAR(src.GetLength(), c.seconds, 0.01);
            // Seconds are rounded to whole frames before the multiplication by channels and two
            // bytes per sample: 3.0 s at 44100 Hz gives 132300 * 2 * 2 = 529200.
            EXPECT_EQ(src.GetSize(), uint64_t(std::llround(c.seconds * c.rate)) * c.channels * 2) << c.file;
        }
    }
}

TEST_F(DataSourceTest, ReadsPastEndAndRepositionsLikeSequentialDecode)
{
    for (bool streaming : {true, false}) {
        TOggDataSource src;
        ASSERT_TRUE(src.Open((sEng + "/stereo.ogg").c_str(), streaming));
        // Leaves the source read to its end, so the next read has to go backwards.
        const std::vector<uint8_t> all = ReadAll(src);
        // Random access at 65536 (decoder elsewhere) matches the sequential bytes.
        std::vector<uint8_t> part(4096);
        // Byte 65536 is frame 16384, about 0.37 s in. The count is asserted first because the
        // comparison below needs all 4096 bytes filled.
        ASSERT_EQ(src.Read(part.data(), 65536, 4096), 4096u);
        EXPECT_EQ(0, std::memcmp(part.data(), all.data() + 65536, 4096));
        // Past the end: only what remains, then nothing.
        const unsigned size = unsigned(src.GetSize());
        // Asks for 4096 bytes where 100, or 25 stereo frames, are left; the count returned must be
        // the shortened one.
        EXPECT_EQ(src.Read(part.data(), size - 100, 4096), 100u);
        EXPECT_EQ(src.Read(part.data(), size, 4096), 0u);
    }
}

TEST_F(DataSourceTest, BuilderFindsExtensionAndChoosesMemoryCopy)
{
    // A name without extension finds name.ogg.
    EXPECT_STREQ(TSoundDataSourceBuilder::FindSoundFile((sEng + "/mono").c_str()).c_str(),
                 (sEng + "/mono.ogg").c_str());
    // With no matching file the answer is an empty name.
    EXPECT_STREQ(TSoundDataSourceBuilder::FindSoundFile((sEng + "/none").c_str()).c_str(), "");
    auto byBareName = TSoundDataSourceBuilder::CreateDataSource((sEng + "/mono").c_str(), true);
    ASSERT_TRUE(byBareName);
    EXPECT_TRUE(dynamic_cast<TOggDataSource*>(byBareName.get()));
    // An extension no builder knows is part of the bare name: voice.spx finds voice.spx.ogg.
    soundtest::WriteTone(sDir + "/voice.spx.ogg", 22050, {440}, 1.0);
    auto byUnknownExt = TSoundDataSourceBuilder::CreateDataSource((sEng + "/voice.spx").c_str(), true);
    EXPECT_TRUE(dynamic_cast<TOggDataSource*>(byUnknownExt.get()));
    // BadFilesFailWithOneLogLine expects voice.spx to find nothing, so leaving this file behind
    // would make that test depend on the order of the run.
    std::remove((sDir + "/voice.spx.ogg").c_str());

    // In memory: shorter than 2 s is decoded to PCM; exactly 2 s stays compressed.
    auto shortMem = TSoundDataSourceBuilder::CreateDataSource((sEng + "/mono.ogg").c_str(), false);
    ASSERT_TRUE(shortMem);
    EXPECT_TRUE(dynamic_cast<TMemDataSource*>(shortMem.get()));
    // Lies exactly on the limit, which shows that the comparison is strict: 2.0 s is not "shorter
    // than 2 s".
    auto twoMem = TSoundDataSourceBuilder::CreateDataSource((sEng + "/two.ogg").c_str(), false);
    ASSERT_TRUE(twoMem);
    EXPECT_TRUE(dynamic_cast<TOggDataSource*>(twoMem.get()));

    // The PCM copy holds the same samples and reads nothing past its end.
    TOggDataSource ogg;
    ASSERT_TRUE(ogg.Open((sEng + "/mono.ogg").c_str(), true));
    TMemDataSource mem(&ogg);
    EXPECT_EQ(mem.GetSize(), ogg.GetSize());
    EXPECT_EQ(mem.GetSampleRate(), 22050u);
    EXPECT_EQ(mem.GetChannels(), 1u);
    // A second, freshly opened source gives the reference bytes, so the comparison does not depend
    // on where making the copy left the first one.
    TOggDataSource ogg2;
    ASSERT_TRUE(ogg2.Open((sEng + "/mono.ogg").c_str(), true));
    EXPECT_EQ(ReadAll(mem), ReadAll(ogg2));
    uint8_t b[8];
    // Starts 10 bytes beyond the end, where an unsigned "size minus offset" would wrap round to a
    // huge count instead of giving zero.
    EXPECT_EQ(mem.Read(b, unsigned(mem.GetSize()) + 10, 8), 0u);
}

TEST_F(DataSourceTest, BadFilesFailWithOneLogLine)
{
    const std::string corrupt = sDir + "/corrupt.ogg";
    {
        // The enclosing block closes the stream, so the bytes are on disk before the file is
        // opened below. Neighbouring bytes differ by 37 (modulo 256), so the page mark "OggS",
        // with its double g, cannot occur.
        std::ofstream f(corrupt, std::ios::binary);
        for (int i = 0; i < 5000; ++i)
            f.put(char(i * 37));
    }
    struct Case {
        std::string name;
        // The text stderr must begin with; an empty one means that nothing may be logged, as for a
        // file that is merely absent.
        const char* log;
    } cases[] = {
        {"::" + corrupt, "OGG file could not be opened\n"},
        {sEng + "/missing.ogg", ""},
        {sEng + "/voice.spx", ""},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(TSoundDataSourceBuilder::CreateDataSource(c.name.c_str(), true));
        const std::string err = testing::internal::GetCapturedStderr();
        if (*c.log)
            EXPECT_EQ(err.find(c.log), 0u) << err;
        else
            EXPECT_EQ(err, "");
    }
}

TEST_F(DataSourceTest, DamagedStreamEndsItsDataInsteadOfLooping)
{
    // One audio page cut out of the middle: the decoder reports a hole.
    std::ifstream in(sDir + "/stereo.ogg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<size_t> pages;
    // Each Ogg page begins with "OggS", so the offsets found mark the page boundaries.
    for (size_t at = bytes.find("OggS"); at != std::string::npos; at = bytes.find("OggS", at + 4))
        pages.push_back(at);
    // At least five pages put the cut at index 3 or later, away from the start of the file, which
    // the decoder needs to open it.
    ASSERT_GT(pages.size(), 4u);
    const size_t cut = pages.size() - 2;  // an audio page between two others
    // Removes everything from one page mark up to the next, so the remaining pages stay whole.
    bytes.erase(pages[cut], pages[cut + 1] - pages[cut]);
    const std::string damaged = sDir + "/damaged.ogg";
    // The temporary stream is closed at the end of this statement, before Open reads the file.
    std::ofstream(damaged, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    TOggDataSource src;
    ASSERT_TRUE(src.Open(("::" + damaged).c_str(), true));
    testing::internal::CaptureStderr();
    std::vector<uint8_t> buf(size_t(src.GetSize()));
    const unsigned got = src.Read(buf.data(), 0, unsigned(buf.size()));
    const std::string err = testing::internal::GetCapturedStderr();
    // The buffer has the size the source claims, so a smaller count shows that the data ended
    // early.
    EXPECT_LT(got, buf.size());
    EXPECT_NE(err.find("OGG decoding error"), std::string::npos) << err;
}

// Damaged files whose seeks go past the end (cut short, a page header
// claiming a wild length or position): opening ends, in memory and
// streamed, with or without a sound.
TEST_F(DataSourceTest, DamagedFilesOpenOrFailWithoutEndlessSeeking)
{
    std::ifstream in(sDir + "/stereo.ogg", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<size_t> pages;
    for (size_t at = whole.find("OggS"); at != std::string::npos; at = whole.find("OggS", at + 4))
        pages.push_back(at);
    ASSERT_GT(pages.size(), 4u);
    std::vector<std::string> damaged;
    // A page header has 27 fixed bytes and then its segment table, so 30 bytes keep the fixed part
    // and three more. Starting at index 2 leaves the first two pages whole.
    for (size_t i = 2; i < pages.size(); ++i)
        damaged.push_back(whole.substr(0, pages[i] + 30));  // cut inside a page header
    const size_t last = pages.back();
    for (int b = 0; b < 8; ++b) {
        std::string granule = whole;  // the last page's position
        // The position takes eight bytes from offset 6, lowest first, so b = 0 shifts it slightly
        // while b = 7 makes it negative.
        granule[last + 6 + size_t(b)] = char(0xFF);
        damaged.push_back(granule);
    }
    std::string serial = whole;  // the last page of another stream
    // XOR with a non-zero value is certain to change the byte. The page's checksum is left as it
    // was and no longer matches.
    serial[last + 14] ^= 0x5A;
    damaged.push_back(serial);
    for (size_t i = 0; i < damaged.size(); ++i) {
        const std::string name = sDir + "/damaged" + std::to_string(i) + ".ogg";
        std::ofstream(name, std::ios::binary).write(damaged[i].data(), std::streamsize(damaged[i].size()));
        for (bool streaming : {false, true}) {
            SCOPED_TRACE(name + (streaming ? " streamed" : " in memory"));
            testing::internal::CaptureStderr();
            TOggDataSource src;
            // Either answer passes; what counts is that Open and the reads return at all. The
            // second read jumps ahead to byte 100000, about 0.57 s into the sound.
            if (src.Open(("::" + name).c_str(), streaming)) {
                std::vector<uint8_t> buf(4096);
                src.Read(buf.data(), 0, unsigned(buf.size()));
                src.Read(buf.data(), 100000, unsigned(buf.size()));
            }
            testing::internal::GetCapturedStderr();
        }
    }
}

TEST_F(DataSourceTest, SpoolerLoopsShortSoundWithoutGapsAndEndsEmptyLoop)
{
    boost::shared_ptr<TSoundDataSource> src = TSoundDataSourceBuilder::CreateDataSource((sEng + "/mono.ogg").c_str(), false);
    ASSERT_TRUE(src);
    const std::vector<uint8_t> once = ReadAll(*src);
    TSoundSpooler spooler(src, boost::shared_ptr<TSound>());
    // Holds two whole passes and 1000 bytes of a third, 89200 in all, so one Fill has to cross the
    // loop point twice.
    std::vector<uint8_t> buf(once.size() * 2 + 1000);
    unsigned count = 0;
    EXPECT_TRUE(spooler.Fill(buf.data(), unsigned(buf.size()), count, true));
    EXPECT_EQ(count, buf.size());
    for (size_t i = 0; i < buf.size(); ++i)
        ASSERT_EQ(buf[i], once[i % once.size()]) << "at byte " << i;

    // Without loop: data, then zeros, and the entry is gone.
    TSoundSpooler once2(src, boost::shared_ptr<TSound>());
    // False tells that the sound is finished, and count covers only its 44100 real bytes, not the
    // silence after them.
    EXPECT_FALSE(once2.Fill(buf.data(), unsigned(buf.size()), count, false));
    EXPECT_EQ(count, once.size());
    EXPECT_TRUE(once2.IsEmpty());
    // The buffer still holds the looped sound from the first Fill, so the zero expected here has
    // to be written by this one.
    EXPECT_EQ(buf[once.size() + 10], 0);

    // A looping source with no data must not hang the sound thread.
    struct TEmpty : TSoundDataSource {
        // Reports a valid format but never yields a byte, so going back to the start could repeat
        // for ever.
        unsigned Read(void*, unsigned, unsigned) override { return 0; }
        uint64_t GetSize() override { return 0; }
        unsigned GetSampleRate() override { return 22050; }
        unsigned GetChannels() override { return 1; }
        double GetLength() override { return 0; }
    };
    TSoundSpooler empty(boost::shared_ptr<TSoundDataSource>(new TEmpty), boost::shared_ptr<TSound>());
    EXPECT_FALSE(empty.Fill(buf.data(), 4096, count, true));
    // count held 44100 from the Fill before, so zero shows that it is set even when nothing was
    // read.
    EXPECT_EQ(count, 0u);
}

}  // namespace

// Ogg Vorbis sound data through vorbisfile: streamed from the file, or from
// a copy of the whole file in memory.
#pragma once

#include "audio/sound_data_source.h"

#include <string>

struct OggVorbis_File;

namespace LS50 {

struct TOggSource;

class TOggDataSource : public TSoundDataSource {
public:
    TOggDataSource() = default;
    ~TOggDataSource() override;
    TOggDataSource(const TOggDataSource&) = delete;
    TOggDataSource& operator=(const TOggDataSource&) = delete;

    unsigned Read(void* dst, unsigned pos, unsigned count) override;
    uint64_t GetSize() override { return mSize; }
    unsigned GetSampleRate() override { return unsigned(mSampleRate); }
    unsigned GetChannels() override { return unsigned(mChannels); }
    double GetLength() override { return mLength; }

    // Opens name, or name + ".ogg" when name does not exist. Fails silently
    // when neither file exists; logs when the file is not Ogg Vorbis.
    virtual bool Open(const str& name, bool streaming);

private:
    int mSampleRate = 0;
    int mChannels = 0;
    double mLength = 0.0;
    uint64_t mSize = 0;
    OggVorbis_File* mVorbis = nullptr;
    TOggSource* mSource = nullptr;  // what vorbisfile reads, owned by it
    unsigned mReadPos = 0;
    bool mBroken = false;  // a decoding error ended the data
    std::string mName;
};

class TOggDataSourceBuilder : public TSoundDataSourceBuilder {
public:
    boost::shared_ptr<TSoundDataSource> Create(const str& file, bool streaming) override;
    // Enters "ogg" in the builder registry; called once at start-up.
    static void Register();
};

}  // namespace LS50

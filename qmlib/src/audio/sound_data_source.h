// Decoded sound data: signed 16-bit little-endian PCM, channels interleaved,
// read by byte position. Sources are shared by every instance of a sound;
// their reads are serialised by the channel's staging-buffer lock.
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include "core/base/str.h"

#include <string>

namespace LS50 {

class TSoundDataSource {
public:
    virtual ~TSoundDataSource() = default;
    // Bytes copied to dst from byte position pos; fewer than count only at
    // the end of the data (or after a decoding error).
    virtual unsigned Read(void* dst, unsigned pos, unsigned count) = 0;
    virtual uint64_t GetSize() = 0;
    virtual unsigned GetSampleRate() = 0;
    virtual unsigned GetChannels() = 0;
    virtual double GetLength() = 0;
};

// A whole decoded sound held in memory.
class TMemDataSource : public TSoundDataSource {
public:
    // Decodes the whole of source (from byte 0) into memory.
    explicit TMemDataSource(TSoundDataSource* source);
    ~TMemDataSource() override;

    unsigned Read(void* dst, unsigned pos, unsigned count) override;
    uint64_t GetSize() override { return mSize; }
    unsigned GetSampleRate() override { return mSampleRate; }
    unsigned GetChannels() override { return mChannels; }
    double GetLength() override { return mLength; }

private:
    uint8_t* mData = nullptr;
    uint32_t mSize = 0;
    unsigned mChannels = 0;
    unsigned mSampleRate = 0;
    double mLength = 0.0;
};

// Makes data sources for sound files by extension. The registry is filled
// at start-up (main thread) and only read afterwards.
class TSoundDataSourceBuilder {
public:
    virtual boost::shared_ptr<TSoundDataSource> Create(const str& file, bool streaming) = 0;
    virtual ~TSoundDataSourceBuilder() = default;

    static boost::shared_ptr<TSoundDataSource> CreateDataSource(const str& file, bool streaming);
    // The name itself when that file exists, else name.ext for the first
    // registered extension that exists, else "".
    static str FindSoundFile(const str& name);
    static void AddBuilder(const str& ext, TSoundDataSourceBuilder* builder);

private:
    static std::map<std::string, TSoundDataSourceBuilder*>& Registry();
};

}  // namespace LS50

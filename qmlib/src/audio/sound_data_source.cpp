#include "audio/sound_data_source.h"

#include "core/files/file.h"
#include "core/base/str.h"

#include <cstring>

namespace LS50 {

TMemDataSource::TMemDataSource(TSoundDataSource* source)
{
    mChannels = source->GetChannels();
    mSampleRate = source->GetSampleRate();
    mLength = source->GetLength();
    const uint64_t size = source->GetSize();
    // Mends a size cut to 32 bits, which left reads past the data.
    if (size >= (uint64_t(1) << 32)) {
        Trace(str::Printf("TMemDataSource: sound too large to hold in memory (%llu bytes).",
                 static_cast<unsigned long long>(size)));
        return;
    }
    mData = new uint8_t[size ? size : 1];
    // A decoder may deliver less than it announced; keep what came.
    mSize = source->Read(mData, 0, uint32_t(size));
}

TMemDataSource::~TMemDataSource() { delete[] mData; }

unsigned TMemDataSource::Read(void* dst, unsigned pos, unsigned count)
{
    if (pos >= mSize)
        return 0;
    const unsigned n = count < mSize - pos ? count : mSize - pos;
    std::memcpy(dst, mData + pos, n);
    return n;
}

// Made on first use rather than before main: a builder registered from another
// file's static constructor would otherwise meet an unbuilt map (C++'s unordered
// static initialisation).
std::map<std::string, TSoundDataSourceBuilder*>& TSoundDataSourceBuilder::Registry()
{
    static std::map<std::string, TSoundDataSourceBuilder*> registry;
    return registry;
}

void TSoundDataSourceBuilder::AddBuilder(const str& ext, TSoundDataSourceBuilder* builder)
{
    Registry()[ext.c_str()] = builder;
}

boost::shared_ptr<TSoundDataSource> TSoundDataSourceBuilder::CreateDataSource(const str& fileName,
                                                                             bool streaming)
{
    const std::string file = fileName.c_str();
    const auto& reg = Registry();
    const size_t dot = file.rfind('.');
    if (dot != std::string::npos) {
        const std::string ext = file.substr(dot + 1);
        auto it = reg.find(ext);
        if (it != reg.end())
            return it->second->Create(fileName, streaming);
    }
    for (const auto& [ext, builder] : reg) {
        if (TFile::Exists(str((file + "." + ext).c_str())))
            return builder->Create(fileName, streaming);
    }
    return {};
}

str TSoundDataSourceBuilder::FindSoundFile(const str& soundName)
{
    const std::string name = soundName.c_str();
    if (TFile::Exists(soundName))
        return soundName;
    for (const auto& entry : Registry()) {
        const std::string candidate = name + "." + entry.first;
        if (TFile::Exists(str(candidate.c_str())))
            return str(candidate.c_str());
    }
    return "";
}

}  // namespace LS50

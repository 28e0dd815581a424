#include "audio/ogg_data_source.h"

#include "core/files/file.h"
#include "core/services/settings_access.h"
#include "core/base/str.h"

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace LS50 {

namespace {

// vorbisfile callbacks over an engine file (streaming).
size_t FileReadCallback(void* ptr, size_t size, size_t nmemb, void* src)
{
    auto* f = static_cast<TFile*>(src);
    if (size == 0)
        return 0;
    const int got = FileRead(f, ptr, int(size * nmemb));
    if (got <= 0)
        return 0;
    // Only whole elements count; step back over a partial one.
    const size_t partial = size_t(got) % size;
    if (partial)
        FileSeek(f, -int(partial), kSeekCurrent);
    return size_t(got) / size;
}

int FileSeekCallback(void* src, ogg_int64_t offset, int whence)
{
    const int mode = whence == SEEK_SET ? kSeekStart : whence == SEEK_CUR ? kSeekCurrent : kSeekEnd;
    FileSeek(static_cast<TFile*>(src), int(offset), mode);
    return 0;
}

int FileCloseCallback(void* src)
{
    FileClose(static_cast<TFile*>(src));
    return 0;
}

long FileTellCallback(void* src) { return FileTell(static_cast<TFile*>(src)); }

// vorbisfile callbacks over a copy of the whole file in memory.
struct TMemFile {
    std::vector<unsigned char> bytes;
    int64_t pos = 0;
};

size_t MemRead(void* ptr, size_t size, size_t nmemb, void* src)
{
    auto* m = static_cast<TMemFile*>(src);
    const int64_t left = int64_t(m->bytes.size()) - m->pos;
    size_t n = size * nmemb;
    if (int64_t(n) > left)
        n = size_t(left > 0 ? left : 0);
    if (n)
        std::memcpy(ptr, m->bytes.data() + m->pos, n);
    m->pos += int64_t(n);
    return n;
}

int MemSeek(void* src, ogg_int64_t offset, int whence)
{
    auto* m = static_cast<TMemFile*>(src);
    const int64_t size = int64_t(m->bytes.size());
    switch (whence) {
    case SEEK_SET: m->pos = offset; break;
    case SEEK_CUR: m->pos += offset; break;
    case SEEK_END: m->pos = size + offset; break;
    default: return -1;
    }
    if (m->pos < 0)
        m->pos = 0;
    if (m->pos > size)
        m->pos = size;
    return 0;
}

int MemClose(void* src)
{
    delete static_cast<TMemFile*>(src);
    return 0;
}

long MemTell(void* src) { return long(static_cast<TMemFile*>(src)->pos); }

TOggDataSourceBuilder gOggBuilder;

}  // namespace

TOggDataSource::~TOggDataSource()
{
    if (mVorbis) {
        ov_clear(mVorbis);  // closes the file or frees the memory copy
        delete mVorbis;
    }
}

bool TOggDataSource::Open(const str& fileName, bool streaming)
{
    const std::string name = fileName.c_str();
    mName = name;
    TFile* file = FileOpen(name.c_str(), kFileRead);
    if (!file) {
        mName = name + ".ogg";
        file = FileOpen(mName.c_str(), kFileRead);
    }
    if (!file)
        return false;

    auto* vf = new OggVorbis_File;
    std::memset(vf, 0, sizeof *vf);
    int rc;
    if (streaming) {
        ov_callbacks cb = {FileReadCallback, FileSeekCallback, FileCloseCallback, FileTellCallback};
        rc = ov_open_callbacks(file, vf, nullptr, 0, cb);
        if (rc < 0)
            FileClose(file);  // vorbisfile leaves the source open on failure
    } else {
        auto* mem = new TMemFile;
        FileSeek(file, 0, kSeekEnd);
        const int size = FileTell(file);
        FileSeek(file, 0, kSeekStart);
        mem->bytes.resize(size > 0 ? size_t(size) : 0);
        const int got = FileRead(file, mem->bytes.data(), int(mem->bytes.size()));
        mem->bytes.resize(got > 0 ? size_t(got) : 0);
        FileClose(file);
        ov_callbacks cb = {MemRead, MemSeek, MemClose, MemTell};
        rc = ov_open_callbacks(mem, vf, nullptr, 0, cb);
        if (rc < 0)
            delete mem;
    }
    if (rc < 0) {
        Trace("OGG file could not be opened");
        delete vf;
        return false;
    }
    mVorbis = vf;
    vorbis_info* info = ov_info(vf, -1);
    mSampleRate = info ? int(info->rate) : 0;
    mChannels = info ? info->channels : 0;
    mLength = ov_time_total(vf, -1);
    const ogg_int64_t frames = ov_pcm_total(vf, -1);
    mSize = frames > 0 ? uint64_t(frames) * uint64_t(mChannels) * 2 : 0;
    ov_pcm_seek(vf, 0);
    mReadPos = 0;
    return true;
}

unsigned TOggDataSource::Read(void* dst, unsigned pos, unsigned count)
{
    if (!mVorbis || mBroken || mChannels <= 0)
        return 0;
    if (pos != mReadPos) {
        mReadPos = pos;
        ov_pcm_seek(mVorbis, ogg_int64_t(pos / (2u * unsigned(mChannels))));
    }
    unsigned total = 0;
    char* out = static_cast<char*>(dst);
    while (total < count) {
        int section = 0;
        const long got = ov_read(mVorbis, out + total, int(count - total), 0, 2, 1, &section);
        if (got == 0)
            break;
        if (got < 0) {
            // An undecodable stream would otherwise be retried forever by the
            // sound thread; end its data here.
            Trace(str::Printf("OGG decoding error %ld in %s; the sound is stopped.", got, mName.c_str()));
            mBroken = true;
            break;
        }
        total += unsigned(got);
    }
    mReadPos += total;
    return total;
}

boost::shared_ptr<TSoundDataSource> TOggDataSourceBuilder::Create(const str& file, bool streaming)
{
    boost::shared_ptr<TOggDataSource> ogg(new TOggDataSource);
    if (!ogg->Open(file, streaming))
        return {};
    if (streaming)
        return ogg;
    const double len = ogg->GetLength();
    if ((!std::isnan(len) && len < 2.0) || GetEngineSettingBool("keepogguncompressed"))
        return boost::shared_ptr<TSoundDataSource>(new TMemDataSource(ogg.get()));
    return ogg;
}

void TOggDataSourceBuilder::Register() { AddBuilder("ogg", &gOggBuilder); }

}  // namespace LS50

#include "audio/ogg_data_source.h"

#include "audio/sound_support.h"

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace LS50 {

namespace {

// vorbisfile callbacks over an engine sound file (streaming).
size_t FileRead(void* ptr, size_t size, size_t nmemb, void* src)
{
    auto* f = static_cast<TSoundFile*>(src);
    if (size == 0)
        return 0;
    const size_t got = f->Read(ptr, size * nmemb);
    const size_t partial = got % size;
    if (partial)
        f->Seek(-int64_t(partial), SEEK_CUR);
    return got / size;
}

int FileSeek(void* src, ogg_int64_t offset, int whence)
{
    return static_cast<TSoundFile*>(src)->Seek(offset, whence) ? 0 : -1;
}

int FileClose(void* src)
{
    delete static_cast<TSoundFile*>(src);
    return 0;
}

long FileTell(void* src) { return long(static_cast<TSoundFile*>(src)->Tell()); }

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
    std::unique_ptr<TSoundFile> file = OpenSoundFile(name);
    if (!file) {
        mName = name + ".ogg";
        file = OpenSoundFile(mName);
    }
    if (!file)
        return false;

    auto* vf = new OggVorbis_File;
    std::memset(vf, 0, sizeof *vf);
    int rc;
    if (streaming) {
        ov_callbacks cb = {FileRead, FileSeek, FileClose, FileTell};
        TSoundFile* raw = file.release();
        rc = ov_open_callbacks(raw, vf, nullptr, 0, cb);
        if (rc < 0)
            delete raw;  // vorbisfile leaves the source open on failure
    } else {
        auto* mem = new TMemFile;
        file->Seek(0, SEEK_END);
        const int64_t size = file->Tell();
        file->Seek(0, SEEK_SET);
        mem->bytes.resize(size > 0 ? size_t(size) : 0);
        mem->bytes.resize(file->Read(mem->bytes.data(), mem->bytes.size()));
        file.reset();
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
    if ((!std::isnan(len) && len < 2.0) || SoundBoolSetting("keepogguncompressed"))
        return boost::shared_ptr<TSoundDataSource>(new TMemDataSource(ogg.get()));
    return ogg;
}

void TOggDataSourceBuilder::Register() { AddBuilder("ogg", &gOggBuilder); }

}  // namespace LS50

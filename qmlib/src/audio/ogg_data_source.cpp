#include "audio/ogg_data_source.h"

#include "core/files/file.h"
#include "core/services/settings_access.h"
#include "core/base/str.h"

#include <vorbis/vorbisfile.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace LS50 {

// What vorbisfile reads from: an engine file (streaming) or a copy of the
// whole file in memory. Seeks outside the data fail, as stdio's fail: a
// clamped seek reported as done leaves vorbisfile reading elsewhere than it
// believes. Each call into vorbisfile may seek a bounded number of times: a
// damaged file can otherwise keep its page search going for ever.
struct TOggSource {
    TFile* file = nullptr;
    std::vector<unsigned char> bytes;
    int64_t pos = 0;
    int seeksLeft = 0;

    int64_t Size() const { return file ? int64_t(file->Size()) : int64_t(bytes.size()); }
    int64_t Tell() const { return file ? int64_t(FileTell(file)) : pos; }
    // Enough for the page searches of a sound of this size.
    void RenewSeeks() { seeksLeft = 256 + int(Size() / 4096); }
};

namespace {

size_t SourceRead(void* ptr, size_t size, size_t nmemb, void* src)
{
    auto* s = static_cast<TOggSource*>(src);
    if (size == 0)
        return 0;
    if (s->file) {
        const int got = FileRead(s->file, ptr, int(size * nmemb));
        if (got <= 0)
            return 0;
        // Only whole elements count; step back over a partial one.
        const size_t partial = size_t(got) % size;
        if (partial)
            FileSeek(s->file, -int(partial), kSeekCurrent);
        return size_t(got) / size;
    }
    const int64_t left = int64_t(s->bytes.size()) - s->pos;
    size_t n = size * nmemb;
    if (int64_t(n) > left)
        n = size_t(left > 0 ? left : 0);
    if (n)
        std::memcpy(ptr, s->bytes.data() + s->pos, n);
    s->pos += int64_t(n);
    return n / size;  // fread's count of whole elements, not bytes, for any element size
}

int SourceSeek(void* src, ogg_int64_t offset, int whence)
{
    auto* s = static_cast<TOggSource*>(src);
    const int64_t size = s->Size();
    int64_t target;
    switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = s->Tell() + offset; break;
    case SEEK_END: target = size + offset; break;
    default: return -1;
    }
    if (target < 0 || target > size || --s->seeksLeft < 0)
        return -1;
    if (s->file)
        FileSeek(s->file, int(target), kSeekStart);
    else
        s->pos = target;
    return 0;
}

int SourceClose(void* src)
{
    auto* s = static_cast<TOggSource*>(src);
    if (s->file)
        FileClose(s->file);
    delete s;
    return 0;
}

long SourceTell(void* src) { return long(static_cast<TOggSource*>(src)->Tell()); }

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

    auto* source = new TOggSource;
    if (streaming) {
        source->file = file;
    } else {
        FileSeek(file, 0, kSeekEnd);
        const int64_t size = FileTell(file);
        FileSeek(file, 0, kSeekStart);
        source->bytes.resize(size > 0 && size < INT_MAX ? size_t(size) : 0);
        const int got = FileRead(file, source->bytes.data(), int(source->bytes.size()));
        source->bytes.resize(got > 0 ? size_t(got) : 0);
        FileClose(file);
    }
    source->RenewSeeks();
    auto* vf = new OggVorbis_File;
    std::memset(vf, 0, sizeof *vf);
    const ov_callbacks cb = {SourceRead, SourceSeek, SourceClose, SourceTell};
    const int rc = ov_open_callbacks(source, vf, nullptr, 0, cb);
    if (rc < 0) {
        SourceClose(source);  // vorbisfile leaves the source open on failure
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
    mSource = source;
    source->RenewSeeks();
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
        mSource->RenewSeeks();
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
    if ((!std::isnan(len) && len < 2.0) || GetBoolSetting("keepogguncompressed"))
        return boost::shared_ptr<TSoundDataSource>(new TMemDataSource(ogg.get()));
    return ogg;
}

void TOggDataSourceBuilder::Register() { AddBuilder("ogg", &gOggBuilder); }

}  // namespace LS50

#include "audio/sound_support.h"

#include <cstdio>
#include <sys/stat.h>

namespace LS50 {

bool SoundBoolSetting(const char* key)
{
    (void)key;
    return false;
}

namespace {

class TStdioSoundFile : public TSoundFile {
public:
    explicit TStdioSoundFile(FILE* f) : mFile(f) {}
    ~TStdioSoundFile() override { std::fclose(mFile); }
    size_t Read(void* dst, size_t bytes) override { return std::fread(dst, 1, bytes, mFile); }
    bool Seek(int64_t offset, int whence) override { return fseeko(mFile, offset, whence) == 0; }
    int64_t Tell() override { return ftello(mFile); }

private:
    FILE* mFile;
};

}  // namespace

std::unique_ptr<TSoundFile> OpenSoundFile(const std::string& name)
{
    if (!SoundFileExists(name))
        return nullptr;
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f)
        return nullptr;
    return std::unique_ptr<TSoundFile>(new TStdioSoundFile(f));
}

bool SoundFileExists(const std::string& name)
{
    struct stat st;
    return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace LS50

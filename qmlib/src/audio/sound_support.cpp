#include "audio/sound_support.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace LS50 {

void SoundLog(const char* fmt, ...)
{
    char line[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    std::fprintf(stderr, "%s\n", line);
}

bool SoundBoolSetting(const char* key)
{
    (void)key;
    return false;
}

int64_t SoundNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SoundSleepMs(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

unsigned TSoundClock::GetTime() const
{
    std::lock_guard<std::mutex> l(mMutex);
    return unsigned(mPaused ? mFrozen : SoundNowMs() - mBase);
}

void TSoundClock::Pause()
{
    std::lock_guard<std::mutex> l(mMutex);
    if (mPaused)
        return;
    mFrozen = SoundNowMs() - mBase;
    mPaused = true;
}

void TSoundClock::Resume()
{
    std::lock_guard<std::mutex> l(mMutex);
    if (!mPaused)
        return;
    mBase = SoundNowMs() - mFrozen;
    mPaused = false;
}

void TSoundClock::Reset()
{
    std::lock_guard<std::mutex> l(mMutex);
    mFrozen = 0;
    mPaused = true;
}

TSoundWorker::~TSoundWorker() { Join(); }

void TSoundWorker::Start()
{
    mStop = false;
    mThread = std::thread([this] { Run(&mStop); });
}

void TSoundWorker::Join()
{
    mStop = true;
    if (mThread.joinable())
        mThread.join();
    mStop = false;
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
    struct stat st;
    if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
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

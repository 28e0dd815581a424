// The few engine services the sound layer leans on, gathered in one place:
// log lines, the settings it reads, locks, the sound thread's body, the
// playback clock and file access for the decoders.
#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace LS50 {

// One log line on the error stream (printf-style).
void SoundLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Boolean engine setting ("1" is true); false when unset.
bool SoundBoolSetting(const char* key);

// Recursive, named lock; see the lock order in sound_manager.h.
class TSoundMutex {
public:
    explicit TSoundMutex(const char* name) : mName(name) {}
    void Lock() { mMutex.lock(); }
    void Unlock() { mMutex.unlock(); }
    const char* GetName() const { return mName; }

private:
    std::recursive_mutex mMutex;
    const char* mName;
};

class TSoundMutexLock {
public:
    explicit TSoundMutexLock(TSoundMutex& m) : mMutex(m) { mMutex.Lock(); }
    ~TSoundMutexLock() { mMutex.Unlock(); }
    TSoundMutexLock(const TSoundMutexLock&) = delete;
    TSoundMutexLock& operator=(const TSoundMutexLock&) = delete;

private:
    TSoundMutex& mMutex;
};

// A millisecond clock that can be paused and resumed; a new clock stands at 0.
class TSoundClock {
public:
    static boost::shared_ptr<TSoundClock> Create() { return boost::shared_ptr<TSoundClock>(new TSoundClock); }
    unsigned GetTime() const;
    void Pause();
    void Resume();
    void Reset();  // back to 0, paused

private:
    TSoundClock() = default;
    mutable std::mutex mMutex;  // read by the main thread's pump, set by callers
    bool mPaused = true;
    int64_t mBase = 0;    // steady ms at which the running time was 0
    int64_t mFrozen = 0;  // time shown while paused
};

int64_t SoundNowMs();
void SoundSleepMs(unsigned ms);

// A background thread that runs Run until its stop flag is set; the
// destructor stops and joins it.
class TSoundWorker {
public:
    TSoundWorker() = default;
    virtual ~TSoundWorker();
    void Start();
    void Join();

protected:
    virtual void Run(const std::atomic<bool>* stop) = 0;

private:
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

// A readable, seekable file for the decoders; closed when deleted.
class TSoundFile {
public:
    virtual ~TSoundFile() = default;
    virtual size_t Read(void* dst, size_t bytes) = 0;
    virtual bool Seek(int64_t offset, int whence) = 0;  // SEEK_SET / SEEK_CUR / SEEK_END
    virtual int64_t Tell() = 0;
};

std::unique_ptr<TSoundFile> OpenSoundFile(const std::string& name);
bool SoundFileExists(const std::string& name);

}  // namespace LS50

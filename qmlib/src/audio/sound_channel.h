// One playing sound's OpenAL source, fed by two streaming buffers that the
// sound thread refills from the sound's data source, with the instance's
// volume, group gain and fades.
//
// Locks, in order: the sound manager's, a channel's, the OpenAL lock
// (sound_device.h), the shared staging buffer's. Start runs on the caller's
// thread; Service and SetGroupGain on the sound thread under the manager lock.
#pragma once

#include "core/base/clock.h"
#include "core/base/mutex.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <deque>
#include <memory>

namespace LS50 {

class TSound;
class TSoundCallBack;
class TSoundDataSource;
class TSoundInstance;

// Reads decoded data for a channel: zero-fills, loops or ends it and queues
// the end-of-sound notice. Guarded by its channel's lock.
class TSoundSpooler {
public:
    struct TSDSQueueEntry {
        boost::shared_ptr<TSound> sound;
        boost::shared_ptr<TSoundDataSource> source;
    };

    TSoundSpooler(const boost::shared_ptr<TSoundDataSource>& source, const boost::shared_ptr<TSound>& sound);
    virtual ~TSoundSpooler() = default;

    void SetCallBack(TSoundCallBack* callBack) { mCallBack = callBack; }
    TSoundCallBack* GetCallBack() const { return mCallBack; }
    void SetInstance(const boost::shared_ptr<TSoundInstance>& instance) { mInstance = instance; }

    boost::shared_ptr<TSoundDataSource> GetCurrentSource() const;
    unsigned GetChannels() const;
    unsigned GetSampleRate() const;
    float GetTotalLength() const;
    bool IsEmpty() const { return mQueue.empty(); }
    void SetReadPosition(unsigned pos) { mReadPos = pos; }

    // Fills length bytes at dst (zeros past the data); count = bytes of data.
    // Returns true while data remains.
    bool Fill(void* dst, unsigned length, unsigned& count, bool loop);

private:
    void QueueEndNotice();

    std::deque<TSDSQueueEntry> mQueue;
    unsigned mReadPos = 0;  // unsigned: an int turned negative past 2 GiB of data
    TSoundCallBack* mCallBack = nullptr;  // not owned
    boost::weak_ptr<TSoundInstance> mInstance;
};

// A linear gain ramp on its own clock.
class TSoundFade {
public:
    TSoundFade(float duration, float from, float to, bool stopAtEnd, bool pauseAtEnd);
    // value = the gain factor now; false once the duration has passed.
    bool Evaluate(float& value) const;
    bool StopsAtEnd() const { return mStopAtEnd; }
    bool PausesAtEnd() const { return mPauseAtEnd; }

private:
    boost::shared_ptr<TClock> mClock;
    float mDuration, mFrom, mTo;
    bool mStopAtEnd, mPauseAtEnd;
};

class TSoundChannel {
public:
    TSoundChannel(const boost::shared_ptr<TSoundDataSource>& source, const boost::shared_ptr<TSound>& sound,
                  bool loop);
    ~TSoundChannel();
    TSoundChannel(const TSoundChannel&) = delete;
    TSoundChannel& operator=(const TSoundChannel&) = delete;

    void Start(bool rewind, float fadeIn);
    void Stop(float fadeOut);
    void Pause(bool pause, float fade);
    void SetVolume(float volume);
    void SetGroupGain(float gain);
    bool Service();  // sound thread; true while not finished

    bool IsFinished();
    bool IsEndOfData();
    bool IsPlaying();
    bool IsStarted();  // has a source (or plays silently without one)
    float GetVolume();

    TSoundSpooler& GetSpooler() { return mSpooler; }  // under GetMutex()
    TMutex& GetMutex() { return mMutex; }

private:
    static const unsigned kNone = ~0u;

    void Refill(bool first);
    void UnqueueProcessed();
    void CreateSource();
    void DeleteSource();
    void Rewind();
    void Release();
    void QueueBuffer(int index, const void* data, unsigned bytes, unsigned channels, unsigned rate);

    TSoundSpooler mSpooler;
    TMutex mMutex;
    float mVolume = 1.0f;
    float mGroupGain = 1.0f;
    std::unique_ptr<TSoundFade> mFade;
    bool mLoop;
    bool mPlaying = false;
    bool mFinished = false;
    bool mEndOfData = false;
    bool mPaused = false;
    int mFree[2] = {1, 1};
    unsigned mBuffers[2] = {kNone, kNone};
    unsigned mSource = kNone;

    // Silent playback without a device or source: queued buffers are "heard"
    // as engine time passes, so timing, loops and end notices behave as with
    // sound, on the clock the instances and fades keep.
    bool mSilent = false;
    struct TSilentBuffer {
        int index;
        double ms;
    };
    std::deque<TSilentBuffer> mSilentQueue;
    int64_t mSilentLastMs = 0;
};

}  // namespace LS50

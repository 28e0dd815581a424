/*
 * Plays a sound through OpenAL by keeping two buffers supplied from a data source.
 * TSoundSpooler::Fill writes samples into a staging buffer shared by the channels, and QueueBuffer
 * passes them to the source; mFree marks the buffers that may be filled again. Start creates the
 * source and makes the first fill, and repeated Service calls take back played buffers, refill
 * them and report whether sound remains. Without a device or source the channel runs silently,
 * timing its buffers by the engine timer. Locks nest in the order channel, OpenAL, staging.
 */
#include "audio/sound_channel.h"

#include "audio/sound.h"
#include "audio/sound_data_source.h"
#include "audio/sound_device.h"
#include "audio/sound_manager.h"
#include "core/base/str.h"
#include "core/base/time_source.h"

#include <AL/al.h>

#include <atomic>
#include <cmath>
#include <cstring>

namespace LS50 {

namespace {

// The size of one refill: for 16-bit stereo at 44100 Hz about 0.37 seconds, so two buffers bridge
// about 0.74 seconds between services. It has to stay a multiple of the sample frame, 2 bytes for
// mono and 4 for stereo.
const unsigned kStagingBytes = 65536;

// One staging buffer for every channel: no allocation per refill. Static
// and never freed: a block freed at exit could still be written by a refill
// of the sound thread (use after free).
uint8_t gSoundStreamBuffer[kStagingBytes];

// The staging buffer's lock, taken inside the OpenAL lock. Never destroyed,
// as that lock: the sound thread may still refill during static destruction.
TMutex& StagingMutex()
{
    static TMutex* mutex = new TMutex;
    return *mutex;
}

unsigned EndNoticeTime(const boost::shared_ptr<TSoundInstance>& instance)
{
    boost::shared_ptr<TSound> sound = instance->GetSound();
    if (!sound)
        return 0;
    const double ms = sound->GetLength() * 1000.0;
    // A negative length or one that is not a number fails this test and gives 0; converting it to
    // unsigned would be undefined.
    return ms > 0.0 ? unsigned(ms) : 0u;
}

}  // namespace

// ---- TSoundSpooler ---------------------------------------------------------

TSoundSpooler::TSoundSpooler(const boost::shared_ptr<TSoundDataSource>& source,
                             const boost::shared_ptr<TSound>& sound)
{
    // The entry is added even when the source is empty; Fill gets no data from it and takes it off
    // the queue.
    mQueue.push_back({sound, source});
}

boost::shared_ptr<TSoundDataSource> TSoundSpooler::GetCurrentSource() const
{
    return mQueue.empty() ? boost::shared_ptr<TSoundDataSource>() : mQueue.front().source;
}

unsigned TSoundSpooler::GetChannels() const
{
    auto s = GetCurrentSource();
    return s ? s->GetChannels() : 0;
}

unsigned TSoundSpooler::GetSampleRate() const
{
    auto s = GetCurrentSource();
    return s ? s->GetSampleRate() : 0;
}

float TSoundSpooler::GetTotalLength() const
{
    double total = 0.0;
    for (const auto& e : mQueue)
        if (e.source)
            total += e.source->GetLength();
    return float(total);
}

// Without a callback, a live instance and the manager the notice is dropped.
// TSoundInstance::SetCallBack makes up for a callback that is set after the data has ended.
void TSoundSpooler::QueueEndNotice()
{
    boost::shared_ptr<TSoundInstance> instance = mInstance.lock();
    TSoundManager* mgr = TSoundManager::GetInstance();
    if (!mCallBack || !instance || !mgr)
        return;
    SoundDataSourceCallbackInfo info;
    info.instance = instance;
    info.callBack = mCallBack;
    info.time = EndNoticeTime(instance);
    mgr->QueueCallBack(info);
}

// Writes up to length bytes, running on over loop rewinds and queue entries. count receives the
// bytes of sound and the rest of dst stays silent. The result is false once the queue is empty,
// but count can be above 0 even then, so Refill goes by count.
bool TSoundSpooler::Fill(void* dst, unsigned length, unsigned& count, bool loop)
{
    std::memset(dst, 0, length);
    count = 0;
    bool done = mQueue.empty();
    int emptyRewinds = 0;
    while (length != 0 && !done) {
        TSoundDataSource* source = mQueue.front().source.get();
        const uint64_t size = source ? source->GetSize() : 0;
        unsigned n;
        // With a size of 100000 and a length of 65536, the first call reads 65536 bytes and the
        // second takes the other branch for the last 34464. From 4 GiB on, the size is left out of
        // it and a short read marks the end.
        if (size >= (uint64_t(1) << 32) || uint64_t(mReadPos) + length < size) {
            n = length;
        } else {
            n = size > mReadPos ? unsigned(size - mReadPos) : 0;
            done = true;
        }
        const unsigned got = source && n ? source->Read(static_cast<uint8_t*>(dst) + count, mReadPos, n) : 0;
        // A source can deliver less than its size promised, as the Ogg source does after a
        // decoding error. That counts as the entry's end; otherwise this loop would keep asking.
        if (got < n) {
            n = got;
            done = true;
        }
        mReadPos += n;
        count += n;
        length -= n;
        if (!done)
            continue;
        // A looping entry that yields nothing twice running has no data
        // (empty or undecodable): end it rather than spin here forever.
        if (loop && !(n == 0 && ++emptyRewinds > 1)) {
            if (n > 0)
                emptyRewinds = 0;
            // The loop goes on filling the same buffer from the start of the sound, so there is no
            // gap: in the example above, 31072 more bytes.
            mReadPos = 0;
            done = false;
            continue;
        }
        mQueue.pop_front();
        mReadPos = 0;
        done = mQueue.empty();
        // Sent when the last data has been read, which is before it is heard.
        QueueEndNotice();
    }
    return !done;
}

// ---- TSoundFade ------------------------------------------------------------

TSoundFade::TSoundFade(float duration, float from, float to, bool stopAtEnd, bool pauseAtEnd)
    : mClock(TClock::Create()), mDuration(duration), mFrom(from), mTo(to),
      mStopAtEnd(stopAtEnd), mPauseAtEnd(pauseAtEnd)
{
    mClock->Resume();
}

// Blends linearly by time: from 1 to 0 over 2 seconds gives 0.75 after half a second. False means
// the fade is over and value holds its end point. The duration has to be above 0, which the code
// creating fades checks.
bool TSoundFade::Evaluate(float& value) const
{
    const float t = float(mClock->GetTime()) / 1000.0f;
    if (t > mDuration) {
        value = mTo;
        return false;
    }
    const float r = t / mDuration;
    value = r * mTo + (1.0f - r) * mFrom;
    return true;
}

// ---- TSoundChannel ---------------------------------------------------------

TSoundChannel::TSoundChannel(const boost::shared_ptr<TSoundDataSource>& source,
                             const boost::shared_ptr<TSound>& sound, bool loop)
    : mSpooler(source, sound), mLoop(loop)
{
}

TSoundChannel::~TSoundChannel()
{
    // Waits for a refill under way on the sound thread before the source and buffers are freed.
    TMutexLock lock(mMutex);
    Stop(0.0f);
    mFade.reset();
}

bool TSoundChannel::IsFinished()
{
    TMutexLock lock(mMutex);
    return mFinished;
}

bool TSoundChannel::IsEndOfData()
{
    TMutexLock lock(mMutex);
    return mEndOfData;
}

bool TSoundChannel::IsPlaying()
{
    TMutexLock lock(mMutex);
    return mPlaying;
}

bool TSoundChannel::IsStarted()
{
    TMutexLock lock(mMutex);
    return mSilent || mSource != kNone;
}

float TSoundChannel::GetVolume()
{
    TMutexLock lock(mMutex);
    return mVolume;
}

void TSoundChannel::Rewind()
{
    TMutexLock lock(mMutex);
    // Fill takes an entry off the queue at its end, so a sound read to the end cannot be rewound.
    if (mSpooler.IsEmpty())
        return;
    mSpooler.SetReadPosition(0);
    // Negated rather than written as "<= 0", so that a length that is not a number also counts as
    // no data.
    mEndOfData = !(0.0f < mSpooler.GetTotalLength());
}

void TSoundChannel::Start(bool rewind, float fadeIn)
{
    // Rewind, SetGroupGain and Refill lock this mutex again while it is held here, and the last
    // two also the OpenAL one, so both locks have to be recursive.
    TMutexLock lock(mMutex);
    if (mPlaying)
        return;
    if (rewind)
        Rewind();
    // A stop marks the channel finished (so the manager drops it); a start
    // after it must not inherit that, nor a pause.
    mFinished = false;
    mPaused = false;
    {
        TMutexLock al(GetOpenALMutex());
        mSilent = !TSoundDevice::IsOpen();
        if (!mSilent) {
            // Clears an error left by an earlier call, which would otherwise be taken for a
            // failure of alGenBuffers.
            alGetError();
            ALuint b[2] = {0, 0};
            alGenBuffers(2, b);
            if (alGetError() == AL_NO_ERROR) {
                mBuffers[0] = b[0];
                mBuffers[1] = b[1];
                CreateSource();
                if (mSource == kNone) {
                    alDeleteBuffers(2, b);
                    alGetError();
                    mBuffers[0] = mBuffers[1] = kNone;
                }
            }
            if (mSource == kNone) {
                // Without a source the sound would never end; it plays
                // silently instead so its instance finishes on time.
                static std::atomic<bool> sLogged{false};
                if (!sLogged.exchange(true))
                    Trace("TSoundChannel: no OpenAL source or buffers left; sounds play silently.");
                mSilent = true;
            }
        }
        if (mSilent) {
            mSilentQueue.clear();
            mSilentLastMs = int64_t(GetEngineTimer());
        }
        mFade.reset();
        if (fadeIn > 0.0f)
            mFade.reset(new TSoundFade(fadeIn, 0.0f, 1.0f, false, false));
        // Passes the stored gain back in so that the volume and the fade's first value reach the
        // source before it plays; a new source has a gain of 1 and would begin a fade-in at full
        // loudness.
        SetGroupGain(mGroupGain);
        // Has to come before Play: a source with nothing queued stops at once.
        Refill(true);
        if (!mSilent) {
            TSoundDevice::Play(mSource);
            alGetError();
        }
        mPlaying = true;
    }
}

void TSoundChannel::CreateSource()
{
    TMutexLock al(GetOpenALMutex());
    ALuint s = 0;
    alGenSources(1, &s);
    // mSource stays kNone on failure, which Start takes as the sign to play silently.
    if (alGetError() != AL_NO_ERROR)
        return;
    mSource = s;
    TSoundDevice::AddSource(s);
    // No distance falloff and a position relative to the listener: the sound is the same wherever
    // the listener is.
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alGetError();
}

void TSoundChannel::DeleteSource()
{
    TMutexLock al(GetOpenALMutex());
    if (mSource == kNone)
        return;
    ALuint s = mSource;
    alSourceStop(s);
    alDeleteSources(1, &s);
    TSoundDevice::RemoveSource(s);
    alGetError();
    mSource = kNone;
}

void TSoundChannel::UnqueueProcessed()
{
    if (mSilent) {
        const int64_t now = int64_t(GetEngineTimer());
        // Time counts only while playing. The stamp moves on regardless, so a pause is not charged
        // later.
        double elapsed = (mPlaying && !mPaused) ? double(now - mSilentLastMs) : 0.0;
        mSilentLastMs = now;
        // With two buffers of 370 ms queued and 400 ms gone, the first is freed and the remaining
        // 30 ms come off the second, leaving 340.
        while (!mSilentQueue.empty() && elapsed >= mSilentQueue.front().ms) {
            elapsed -= mSilentQueue.front().ms;
            mFree[mSilentQueue.front().index] = 1;
            mSilentQueue.pop_front();
        }
        if (!mSilentQueue.empty())
            mSilentQueue.front().ms -= elapsed;
        return;
    }
    if (mSource == kNone)
        return;
    TMutexLock al(GetOpenALMutex());
    ALint processed = 0;
    alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
    alGetError();
    while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(mSource, 1, &b);
        if (alGetError() != AL_NO_ERROR)
            break;
        mFree[b == mBuffers[0] ? 0 : 1] = 1;
    }
}

void TSoundChannel::QueueBuffer(int index, const void* data, unsigned bytes, unsigned channels, unsigned rate)
{
    if (mSilent) {
        // Two bytes per sample: 65536 bytes of stereo at 44100 Hz last about 371.5 ms. A rate or
        // channel count of 0 gives 0 ms, so the buffer is taken back at the next look.
        const double bytesPerSecond = double(rate) * channels * 2.0;
        mSilentQueue.push_back({index, bytesPerSecond > 0 ? bytes * 1000.0 / bytesPerSecond : 0.0});
        return;
    }
    ALuint b = mBuffers[index];
    // OpenAL copies the data, so the shared staging buffer can be reused as soon as this returns.
    alBufferData(b, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data, ALsizei(bytes), ALsizei(rate));
    alGetError();
    alSourceQueueBuffers(mSource, 1, &b);
    alGetError();
}

void TSoundChannel::Refill(bool first)
{
    TMutexLock lock(mMutex);
    UnqueueProcessed();
    for (int i = 0; i < 2; ++i) {
        if (mFree[i] != 1)
            continue;
        // Read before Fill, which may take the last entry off the queue; both would then be 0 for
        // the data just read.
        const unsigned channels = mSpooler.GetChannels();
        const unsigned rate = mSpooler.GetSampleRate();
        unsigned count = 0;
        TMutexLock al(GetOpenALMutex());
        TMutexLock staging(StagingMutex());
        if (first && i == 0) {
            // A tenth of a second of silence ahead of the sound, in whole
            // sample frames: a lead of part of a frame shifted every later
            // sample (noise, or left and right swapped).
            const unsigned frameBytes = 2 * (channels ? channels : 1);
            // At 44100 Hz stereo this is 4410 frames of 4 bytes, 17640 bytes, leaving 47896 for
            // the sound. At 192000 Hz it would be 76800, so it is cut to the buffer's size and the
            // sound begins in the second buffer.
            unsigned lead = unsigned(double(rate) * 0.1) * frameBytes;
            if (lead > kStagingBytes)
                lead = kStagingBytes / frameBytes * frameBytes;
            std::memset(gSoundStreamBuffer, 0, lead);
            unsigned filled = 0;
            if (lead < kStagingBytes)
                mSpooler.Fill(gSoundStreamBuffer + lead, kStagingBytes - lead, filled, mLoop);
            count = lead + filled;
        } else {
            mSpooler.Fill(gSoundStreamBuffer, kStagingBytes, count, mLoop);
        }
        if (count == 0) {
            mEndOfData = true;
            break;
        }
        QueueBuffer(i, gSoundStreamBuffer, count, channels, rate);
        mFree[i] = 0;
    }
    // A buffer still free after the loop means the data has run out; one still in use means sound
    // is left to hear. The channel is finished when both are free.
    mFinished = mFree[0] == 1 && mFree[1] == 1;
}

bool TSoundChannel::Service()
{
    TMutexLock lock(mMutex);
    // A held channel reads no further data; it just takes back what has been played.
    if (mPaused || !mPlaying)
        UnqueueProcessed();
    else
        Refill(false);
    if (mPlaying && !mPaused && !mFinished && !mSilent && mSource != kNone) {
        TMutexLock al(GetOpenALMutex());
        ALint state = 0;
        alGetSourcei(mSource, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            // It may have stopped after the refill looked: what it played
            // then is processed, and playing it again would repeat it.
            UnqueueProcessed();
            ALint queued = 0;
            alGetSourcei(mSource, AL_BUFFERS_QUEUED, &queued);
            if (queued > 0)
                TSoundDevice::Play(mSource);  // ran dry while data remains
            // The second look may have freed the last buffer, so the end is judged again.
            mFinished = mFree[0] == 1 && mFree[1] == 1;
        }
        alGetError();
    }
    return !mFinished;
}

// Also moves the fade on: it is evaluated here alone, so a fade advances, and carries out its stop
// or pause at the end, only when this is called.
void TSoundChannel::SetGroupGain(float gain)
{
    TMutexLock lock(mMutex);
    TMutexLock al(GetOpenALMutex());
    mGroupGain = gain;
    float factor = 1.0f;
    if (mFade && !mFade->Evaluate(factor)) {
        // Taken out before acting on it: Stop and Pause reset mFade themselves, and later calls
        // then find no fade and use a factor of 1.
        std::unique_ptr<TSoundFade> ended = std::move(mFade);
        if (ended->StopsAtEnd())
            Stop(0.0f);
        else if (ended->PausesAtEnd())
            Pause(true, 0.0f);
    }
    if (mSource != kNone) {
        // The three factors multiply: a volume of 0.5, a group gain of 0.8 and a fade at 0.5 give
        // 0.2.
        const float target = mVolume * mGroupGain * factor;
        ALfloat current = 0.0f;
        alGetSourcef(mSource, AL_GAIN, &current);
        if (current != target)
            alSourcef(mSource, AL_GAIN, target);
        alGetError();
    }
}

void TSoundChannel::SetVolume(float volume)
{
    TMutexLock lock(mMutex);
    // A value that is not a number would pass both comparisons of the clamp unchanged, so it
    // becomes full volume first.
    if (std::isnan(volume))
        volume = 1.0f;
    mVolume = volume > 1.0f ? 1.0f : (volume < 0.0f ? 0.0f : volume);
    SetGroupGain(mGroupGain);
}

void TSoundChannel::Release()
{
    TMutexLock al(GetOpenALMutex());
    // The source goes before the buffers, as OpenAL refuses to delete a buffer still queued on
    // one.
    if (mSource != kNone) {
        mFree[0] = mFree[1] = 1;
        DeleteSource();
    }
    if (mBuffers[0] != kNone) {
        ALuint b[2] = {mBuffers[0], mBuffers[1]};
        alDeleteBuffers(2, b);
        alGetError();
        mBuffers[0] = mBuffers[1] = kNone;
    }
    mSilentQueue.clear();
    mFree[0] = mFree[1] = 1;
}

void TSoundChannel::Stop(float fadeOut)
{
    TMutexLock lock(mMutex);
    mFade.reset();
    // With a fade the channel plays on and is not finished yet; SetGroupGain calls Stop(0) when
    // the fade is over.
    if (fadeOut > 0.0f) {
        mFade.reset(new TSoundFade(fadeOut, 1.0f, 0.0f, true, false));
        return;
    }
    Release();
    // A stopped channel is done: else its instance would stay in the manager for ever.
    mFinished = true;
    mPlaying = false;
    mPaused = false;
}

void TSoundChannel::Pause(bool pause, float fade)
{
    TMutexLock lock(mMutex);
    // Drops an earlier fade together with its end action, so a resume during a fade to a pause is
    // not paused after all.
    mFade.reset();
    if (fade > 0.0f)
        mFade.reset(pause ? new TSoundFade(fade, 1.0f, 0.0f, false, true)
                          : new TSoundFade(fade, 0.0f, 1.0f, false, false));
    TMutexLock al(GetOpenALMutex());
    if (pause) {
        // With a fade the source plays on for now; SetGroupGain calls back with a fade of 0 at its
        // end, and that call does the pausing.
        if (!mPaused && !(fade > 0.0f)) {
            if (mSource != kNone) {
                alSourcePause(mSource);
                alGetError();
            }
            if (mSilent)
                UnqueueProcessed();  // count the time heard up to now
            mPaused = true;
        }
    } else if (mPaused) {
        if (mSource != kNone) {
            TSoundDevice::Play(mSource);
            alGetError();
        }
        // Counts from now, so that the time spent paused does not pass as played.
        if (mSilent)
            mSilentLastMs = int64_t(GetEngineTimer());
        mPaused = false;
    }
}

}  // namespace LS50

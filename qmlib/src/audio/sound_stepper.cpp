/*
 * Tick appends one millisecond of rendered sound to a buffer indexed from the clock's start, then
 * runs the sound step once per thread period. WriteWave saves that buffer behind a 44-byte header
 * and leaves it in place.
 */
#include "audio/sound_stepper.h"

#include "audio/sound_device.h"
#include "audio/sound_manager.h"

#include <cstdio>

namespace LS50 {

namespace {

size_t FramesIn(unsigned ms) { return size_t(ms) * TSoundDevice::kLoopbackRate / 1000; }

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

TSoundStepper::TSoundStepper(std::function<void()> threadStep) : mThreadStep(std::move(threadStep)) {}

void TSoundStepper::Tick()
{
    // Subtracting running totals loses no fractions: at 44100 frames a second the first tick gives
    // 44 frames and the tenth 441 - 396 = 45.
    const size_t from = FramesIn(mMs);
    ++mMs;
    const size_t to = FramesIn(mMs);
    // New samples start at zero, so a tick without a manager adds silence.
    mHeard.resize(to * 2);
    TSoundManager* mgr = TSoundManager::GetInstance();
    if (mgr)
        mgr->GetDevice().Render(&mHeard[from * 2], unsigned(to - from));
    if (mMs % TSoundThread::kPeriodMs != 0)
        return;
    if (mThreadStep)
        mThreadStep();
    else if (mgr)
        mgr->ThreadUpdate();
}

std::vector<int16_t> TSoundStepper::TakeHeard()
{
    std::vector<int16_t> heard;
    heard.swap(mHeard);
    return heard;
}

bool TSoundStepper::WriteWave(const std::string& path) const
{
    const uint32_t rate = TSoundDevice::kLoopbackRate, bytes = uint32_t(mHeard.size() * 2);
    std::vector<uint8_t> header;
    header.insert(header.end(), {'R', 'I', 'F', 'F'});
    // This size leaves out the first 8 of the 44 header bytes.
    PutLe(header, 36 + bytes, 4);
    header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(header, 16, 4);
    PutLe(header, 1, 2);  // PCM
    PutLe(header, 2, 2);  // channels
    PutLe(header, rate, 4);
    PutLe(header, rate * 4, 4);
    PutLe(header, 4, 2);   // bytes a frame
    PutLe(header, 16, 2);  // bits a sample
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    PutLe(header, bytes, 4);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    for (int16_t sample : mHeard) {
        const uint8_t le[2] = {uint8_t(uint16_t(sample)), uint8_t(uint16_t(sample) >> 8)};
        ok = ok && std::fwrite(le, 1, 2, file) == 2;
    }
    // Closing comes first so that a failed write still releases the file; a failed final flush
    // also returns false.
    return std::fclose(file) == 0 && ok;
}

}  // namespace LS50

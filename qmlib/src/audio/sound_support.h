// Engine services the sound layer uses, and the file access of its decoders
// (a narrow reader so the decoders can run on plain files).
#pragma once

#include "core/clock.h"
#include "core/mutex.h"
#include "core/str.h"
#include "core/thread.h"
#include "core/time_source.h"

#include <cstdint>
#include <memory>
#include <string>

namespace LS50 {

// Boolean engine setting ("1" is true); false when unset.
bool SoundBoolSetting(const char* key);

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

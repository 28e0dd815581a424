// Engine services the sound layer uses.
#pragma once

#include "core/clock.h"
#include "core/mutex.h"
#include "core/str.h"
#include "core/thread.h"
#include "core/time_source.h"

namespace LS50 {

// Boolean engine setting ("1" is true); false when unset.
bool SoundBoolSetting(const char* key);

}  // namespace LS50

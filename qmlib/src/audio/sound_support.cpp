/*
 * The setting lookup ignores its key and answers false.
 */
#include "audio/sound_support.h"

namespace LS50 {

bool SoundBoolSetting(const char* key)
{
    (void)key;
    return false;
}

}  // namespace LS50

#pragma once

#include "core/str.h"

namespace LS50 {

// How the file, cipher and string-table code reads engine settings. The
// platform's settings map answers through a reader installed at start-up;
// without one every key reads as its default.
typedef str (*TSettingReader)(str key, str defaultValue);
void SetSettingReader(TSettingReader reader);

str GetEngineSetting(str key, str defaultValue);
// True when the value read as atoi is not 0.
bool GetEngineSettingBool(str key);

}  // namespace LS50

#pragma once

#include "core/base/str.h"

namespace LS50 {

// How the file, cipher and string-table code reads engine settings. The
// platform's settings map answers through a reader installed at start-up;
// without one every key reads as its default.
typedef str (*TSettingReader)(str key, str defaultValue);
void SetSettingReader(TSettingReader reader);

str GetEngineSetting(str key, str defaultValue);

// How engine code writes a setting (the sprite count, for one); the platform
// installs the writer of its settings map. Without one a write is dropped.
typedef void (*TSettingWriter)(str key, str value);
void SetSettingWriter(TSettingWriter writer);
void SetEngineSetting(str key, str value);
// True when the value read as atoi is not 0.
bool GetBoolSetting(str key);

}  // namespace LS50

/*
 * Keeps the installed setting reader and writer in two atomic pointers, so one thread may install
 * them while others use settings. Each call loads its pointer once, so the null test and the call
 * agree.
 */
#include "core/services/settings_access.h"

#include <atomic>
#include <cstdlib>

namespace LS50 {

namespace {
std::atomic<TSettingReader> gReader{nullptr};
std::atomic<TSettingWriter> gWriter{nullptr};
}

void SetSettingReader(TSettingReader reader) { gReader.store(reader); }

str GetEngineSetting(str key, str defaultValue) {
  TSettingReader reader = gReader.load();
  return reader ? reader(key, defaultValue) : defaultValue;
}

void SetSettingWriter(TSettingWriter writer) { gWriter.store(writer); }

void SetEngineSetting(str key, str value) {
  if (TSettingWriter writer = gWriter.load()) writer(key, value);
}

bool GetBoolSetting(str key) { return std::atoi(GetEngineSetting(key, str()).c_str()) != 0; }

}  // namespace LS50

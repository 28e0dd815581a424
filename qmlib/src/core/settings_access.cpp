/*
 * Forwards setting reads to an atomically held reader, loaded once per call so that the null test
 * and the call use the same pointer.
 */
#include "core/settings_access.h"

#include <atomic>
#include <cstdlib>

namespace LS50 {

namespace {
std::atomic<TSettingReader> gReader{nullptr};
}

void SetSettingReader(TSettingReader reader) { gReader.store(reader); }

str GetEngineSetting(str key, str defaultValue) {
  TSettingReader reader = gReader.load();
  return reader ? reader(key, defaultValue) : defaultValue;
}

bool GetEngineSettingBool(str key) { return std::atoi(GetEngineSetting(key, str()).c_str()) != 0; }

}  // namespace LS50

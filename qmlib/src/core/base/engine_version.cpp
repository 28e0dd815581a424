/*
 * Supplies the engine's version as a literal that callers must not free.
 */
#include "core/base/engine_version.h"

namespace LS50 {

const char* EngineVersion() { return "1.0.0"; }

}  // namespace LS50

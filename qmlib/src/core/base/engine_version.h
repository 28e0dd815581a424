#pragma once

namespace LS50 {

// The engine's own name, as it appears in its fatal log line.
constexpr const char* kEngineName = "Larkspin";
const char* EngineVersion();

}  // namespace LS50

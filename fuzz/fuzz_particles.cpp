// Particle descriptions are Lua programs: they are compiled here, not run
// (a description may loop by design).
#include "core/script/script_code.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::TMemoryInput input("fx/fuzz", ".lua", data, size);
  LS50::str error;
  if (LS50::TScriptCode::Compile(LS50::str(input.Name().c_str()), LS50::str("fx/?"), &error)) qmfuzz::Reached();
  return 0;
}

// Collada model files.
#include "fuzz_model.h"

// Passes the input on whole, even when empty; no leading byte selects a format.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::ReadModelFile(".dae", data, size);
  return 0;
}

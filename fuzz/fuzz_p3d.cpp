// p3d model files (protobuf).
#include "fuzz_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::ReadModelFile(".p3d", data, size);
  return 0;
}

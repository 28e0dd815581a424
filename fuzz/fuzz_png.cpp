// PNG pictures through the engine's decoder.
#include "core/files/image_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::TMemoryInput input("fuzz", ".png", data, size);
  void* pixels = nullptr;
  int width = 0, height = 0, alpha = 0;
  // A rejected picture also returns 0, so a replay counts it as replayed but not as reached, which
  // is what --require-reached tests.
  if (LS50::ReadPng(input.Name().c_str(), &pixels, &width, &height, nullptr, &alpha)) {
    qmfuzz::Reached();
    LS50::FreePngPixels(pixels);
  }
  return 0;
}

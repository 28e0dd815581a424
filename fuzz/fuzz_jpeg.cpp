// JPEG pictures through the engine's decoder.
#include "core/files/image_files.h"
#include "fuzz_support.h"

// Each call stands alone: the input is registered, decoded and dropped again, and a rejected
// picture simply ends the call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::TMemoryInput input("fuzz", ".jpg", data, size);
  void* pixels = nullptr;
  int width = 0, height = 0;
  if (LS50::ReadJpeg(input.Name().c_str(), &pixels, &width, &height)) {
    qmfuzz::Reached();
    // ReadJpeg's pixels go back through its matching release function, or they would pile up over
    // many inputs.
    LS50::FreeJpegPixels(pixels);
  }
  return 0;
}

// JPEG-2000 pictures (JP2 or bare code stream) through the engine's decoder.
#include "core/files/image_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::TMemoryInput input("fuzz", ".jp2", data, size);
  int* pixels = nullptr;
  int width = 0, height = 0;
  bool alpha = false;
  if (LS50::ReadJpeg2000(input.Name().c_str(), &pixels, &width, &height, &alpha)) {
    qmfuzz::Reached();
    LS50::FreeJpeg2000Pixels(pixels);
  }
  return 0;
}

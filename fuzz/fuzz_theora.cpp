// Theora movies: opened and decoded for a bounded number of frames.
#include "audio/video_decoder.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::TMemoryInput input("fuzz", ".ogv", data, size);
  LS50::TVideoDecoder decoder;
  if (decoder.Open(LS50::str(input.Name().c_str())) <= 0) return 0;
  qmfuzz::Reached();
  for (int step = 0; step < 200; ++step) {
    bool repeated = false;
    if (decoder.NextFrame(&repeated).ended) break;
  }
  return 0;
}

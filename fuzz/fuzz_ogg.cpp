// Ogg Vorbis sounds, in memory and streamed: opened, read, read again
// after a seek.
#include <vector>

#include "audio/ogg_data_source.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::TMemoryInput input("fuzz", ".ogg", data, size);
  std::vector<char> buffer(16384);
  for (bool streaming : {false, true}) {
    LS50::TOggDataSource source;
    if (!source.Open(LS50::str(input.Name().c_str()), streaming)) continue;
    qmfuzz::Reached();
    unsigned at = 0;
    for (int i = 0; i < 64; ++i) {
      const unsigned got = source.Read(buffer.data(), at, unsigned(buffer.size()));
      if (got == 0) break;
      at += got;
    }
    source.Read(buffer.data(), at / 3, 4096);
  }
  return 0;
}

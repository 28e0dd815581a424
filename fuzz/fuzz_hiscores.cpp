// The hiscore file: loaded at construction, then its tables and medals read.
#include "core/services/hiscores.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::ClearUserFolder();
  qmfuzz::WriteUserFile("hiscore.dat", data, size);
  LS50::TQmHiscores hiscores(false);
  for (int i = 0; i < hiscores.GetMedalCount() && i < 64; ++i) hiscores.GetMedal(i, nullptr, nullptr, nullptr, nullptr);
  hiscores.GetUnsubmittedMedalCount();
  return 0;
}

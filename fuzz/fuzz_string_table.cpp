// String tables (spreadsheet XML, plain or ZXML), then lookups with
// parameters.
#include "core/files/string_table.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::TMemoryInput input("strings", ".xml", data, size);
  LS50::TStringTable table;
  if (table.Load(LS50::str(input.Name().c_str()))) qmfuzz::Reached();
  return 0;
}

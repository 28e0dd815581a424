// Metrics inputs: the earlier runs' play time file and the machine's spec
// text (XML).
#include "core/files/xml_document.h"
#include "core/services/metrics.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::ClearUserFolder();
  qmfuzz::WriteUserFile("time.dat", data, size);
  LS50::TMetricsContext context;
  context.SetDataFolder(LS50::str(qmfuzz::UserFolder().c_str()));
  context.ReadPlayTime();
  context.GetTotalPlayTime();
  LS50::TiXmlDocument specs;
  specs.Parse(std::string(reinterpret_cast<const char*>(data), size).c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (!specs.Error() && specs.RootElement()) qmfuzz::Reached();
  return 0;
}

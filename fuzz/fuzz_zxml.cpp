// ZXML containers: unpacked, then parsed as the XML readers parse them.
#include "core/files/xml_document.h"
#include "core/files/zxml.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  std::string text;
  if (LS50::UnpackZxml(std::string(reinterpret_cast<const char*>(data), size), &text)) {
    LS50::TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (!document.Error()) qmfuzz::Reached();
  }
  return 0;
}

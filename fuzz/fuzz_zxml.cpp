// ZXML containers: unpacked, then parsed as the XML readers parse them.
#include <string>

#include "core/files/xml_document.h"
#include "core/files/zxml.h"
#include "fuzz_support.h"

// The first byte chooses the input's form: odd, a container as it is; even,
// the text, packed here first, so mutations of the text reach the parse.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  if (size < 1) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string text;
  if (LS50::UnpackZxml(data[0] & 1 ? rest : LS50::PackZxml(rest), &text)) {
    LS50::TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (!document.Error()) qmfuzz::Reached();
  }
  return 0;
}

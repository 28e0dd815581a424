// XML files (plain or ZXML) loaded through the file layer, every element
// and attribute visited.
#include "core/files/xml_document.h"
#include "fuzz_support.h"

namespace {
int Visit(const TiXmlElement* element, int depth) {
  int count = 0;
  for (; element; element = element->NextSiblingElement()) {
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) count += a->Value()[0] != 0;
    count += int(LS50::ElementText(element).ByteLength()) + Visit(element->FirstChildElement(), depth + 1);
  }
  return count;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::TMemoryInput input("fuzz", ".xml", data, size);
  LS50::TiXmlDocument document;
  if (document.LoadFile(LS50::str(input.Name().c_str()))) {
    qmfuzz::Reached();
    Visit(document.RootElement(), 0);
  }
  return 0;
}

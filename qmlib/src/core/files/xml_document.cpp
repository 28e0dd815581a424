#include "core/files/xml_document.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files/zxml.h"

namespace LS50 {

bool TiXmlDocument::LoadFile(TiXmlEncoding encoding) { return LoadFile(Value(), encoding); }

bool TiXmlDocument::LoadFile(str fileName, TiXmlEncoding encoding) {
  return LoadFile(fileName.c_str(), encoding);
}

bool TiXmlDocument::LoadFile(const char* fileName, TiXmlEncoding encoding) {
  const std::string name = fileName ? fileName : "";  // may be our own Value()
  SetValue(name.c_str());
  TFile file;
  if (!file.Open(str(name.c_str()), kFileRead)) {
    SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    return false;
  }
  return LoadFile(&file, encoding);
}

bool TiXmlDocument::LoadFile(TFile* file, TiXmlEncoding encoding) {
  Clear();
  ClearError();
  if (!file || file->Size() < 1) {
    SetError(TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    return false;
  }
  std::string raw;
  if (ReadZxmlOrPlain(*file, str(Value()), &raw) == kZxmlDamaged) {
    SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    return false;
  }
  // Line ends become "\n" so that line numbers agree whatever wrote the file;
  // the text ends at its first NUL.
  std::string text;
  text.reserve(raw.size());
  for (size_t i = 0; i < raw.size() && raw[i] != '\0'; ++i) {
    if (raw[i] == '\r') {
      text += '\n';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else {
      text += raw[i];
    }
  }
  mWriteBom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  Parse(text.c_str(), nullptr, encoding);
  if (Error()) {
    Trace(str::Printf("XML: %s: %s (line %d, column %d)", Value(), ErrorDesc(), ErrorRow(), ErrorCol()));
    return false;
  }
  return true;
}

const char* TiXmlDocument::Parse(const char* text, TiXmlParsingData* data, TiXmlEncoding encoding) {
  if (!text) return ::TiXmlDocument::Parse(text, data, encoding);
  // A UTF-8 sequence is at most four bytes: three more NULs stop any step.
  const size_t length = std::strlen(text);
  std::string padded(text, length);
  padded.append(4, '\0');
  const char* end = ::TiXmlDocument::Parse(padded.c_str(), data, encoding);
  if (!end) return nullptr;
  return text + std::min(length, static_cast<size_t>(end - padded.c_str()));
}

bool TiXmlDocument::SaveFile(TFile* file) const {
  if (!file || !file->IsOpen()) return false;
  if (mWriteBom) file->Write("\xEF\xBB\xBF", 3);
  char* printed = nullptr;
  size_t length = 0;
  FILE* stream = open_memstream(&printed, &length);
  if (!stream) return false;
  Print(stream, 0);
  std::fclose(stream);
  file->Write(printed, static_cast<int>(length));
  std::free(printed);
  return file->IsOpen();
}

bool TiXmlDocument::SaveFile(str fileName) const {
  TFile file;
  return file.Open(fileName, kFileWrite) && SaveFile(&file);
}

str TiXmlDocument::SaveToString() const {
  TFile buffer;
  buffer.Open(str("buffer:"), kFileWrite);
  SaveFile(&buffer);
  return str(static_cast<const char*>(buffer.GetBuffer()), buffer.Size());
}

str ElementText(const TiXmlElement* element) {
  if (!element) return str();
  const TiXmlNode* child = element->FirstChild();
  if (!child || !child->ToText()) return str();
  return str(child->Value());
}

}  // namespace LS50

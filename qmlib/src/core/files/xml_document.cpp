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
  mTooDeep = false;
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

namespace {

const char kTooDeep[] = "elements nested deeper than 256 levels";

// Where the text from `at` on first holds `end`, past it; else the length.
size_t SkipPast(const char* text, size_t length, size_t at, const char* end) {
  const size_t n = std::strlen(end);
  const void* found = at < length ? memmem(text + at, length - at, end, n) : nullptr;
  return found ? size_t(static_cast<const char*>(found) - text) + n : length;
}

}  // namespace

bool XmlNestsDeeperThan(const char* text, size_t length, int limit) {
  int depth = 0;
  size_t i = 0;
  while (i < length) {
    const void* open = std::memchr(text + i, '<', length - i);
    if (!open) break;
    i = size_t(static_cast<const char*>(open) - text) + 1;
    if (i >= length) break;
    const char c = text[i];
    if (c == '?') {
      i = SkipPast(text, length, i, "?>");
    } else if (c == '!') {
      if (length - i >= 3 && std::memcmp(text + i, "!--", 3) == 0) i = SkipPast(text, length, i, "-->");
      else if (length - i >= 8 && std::memcmp(text + i, "![CDATA[", 8) == 0) i = SkipPast(text, length, i, "]]>");
      else i = SkipPast(text, length, i, ">");
    } else if (c == '/') {
      if (depth > 0) --depth;
      i = SkipPast(text, length, i, ">");
    } else {
      // A start tag: its end is the first '>' outside quoted values.
      char quote = 0;
      bool empty = false;
      for (; i < length; ++i) {
        const char d = text[i];
        if (quote) {
          if (d == quote) quote = 0;
        } else if (d == '"' || d == '\'') {
          quote = d;
        } else if (d == '>') {
          empty = text[i - 1] == '/';
          break;
        }
      }
      if (!empty && ++depth > limit) return true;
    }
  }
  return false;
}

const char* TiXmlDocument::ErrorDesc() const { return mTooDeep ? kTooDeep : ::TiXmlDocument::ErrorDesc(); }

const char* TiXmlDocument::Parse(const char* text, TiXmlParsingData* data, TiXmlEncoding encoding) {
  mTooDeep = false;
  if (!text) return ::TiXmlDocument::Parse(text, data, encoding);
  // A UTF-8 sequence is at most four bytes: three more NULs stop any step.
  const size_t length = std::strlen(text);
  if (XmlNestsDeeperThan(text, length, kMaxXmlDepth)) {
    Clear();
    ClearError();
    SetError(TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, encoding);
    mTooDeep = true;
    return nullptr;
  }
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

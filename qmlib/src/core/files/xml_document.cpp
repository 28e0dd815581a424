#include "core/files/xml_document.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
    // Also for a container header cut short: a false answer with no error set would leave its caller no reason to show.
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
    // One line naming the file and the place (mends a silent failure): a
    // damaged file would otherwise show only as whatever its caller falls
    // back to.
    Trace(str::Printf("XML: %s: %s (line %d, column %d)", Value(), ErrorDesc(), ErrorRow(), ErrorCol()));
    return false;
  }
  return true;
}

namespace {

const char kTooDeep[] = "elements nested deeper than 256 levels";

}  // namespace

// The walk follows the library's parser step by step: its own readers and
// node parsers end every name, attribute, text, comment, CDATA section,
// declaration and unknown node, and the encoding changes where its document
// parse changes it (a multi-byte step can swallow a '<'). Only elements are
// read here, so that their nesting is counted instead of recursed. Where the
// parser would stop on an error the walk stops too.
bool TiXmlDocument::NestsDeeperThan(const char* p, int limit, TiXmlEncoding encoding) {
  if (!p || !*p) return false;
  if (encoding == TIXML_ENCODING_UNKNOWN) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    if (u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
      encoding = TIXML_ENCODING_UTF8;
    }
  }
  std::vector<std::string> open;  // names of the elements whose content is being read
  const char* withWhiteSpace = p;
  p = SkipWhiteSpace(p, encoding);
  while (p && *p) {
    if (*p != '<') {
      if (open.empty()) return false;  // the document ends at text outside elements
      TiXmlText text("");
      p = text.Parse(IsWhiteSpaceCondensed() ? p : withWhiteSpace, nullptr, encoding);
    } else if (!open.empty() && StringEqual(p, "</", false, encoding)) {
      const std::string endTag = "</" + open.back();
      if (!StringEqual(p, endTag.c_str(), false, encoding)) return false;
      p = SkipWhiteSpace(p + endTag.size(), encoding);
      if (!p || *p != '>') return false;
      ++p;
      open.pop_back();
    } else if (StringEqual(p, "<?xml", true, encoding)) {
      TiXmlDeclaration declaration;
      p = declaration.Parse(p, nullptr, encoding);
      if (open.empty() && encoding == TIXML_ENCODING_UNKNOWN) {
        const char* named = declaration.Encoding();
        const bool utf8 = *named == 0 || StringEqual(named, "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
                          StringEqual(named, "UTF8", true, TIXML_ENCODING_UNKNOWN);
        encoding = utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY;
      }
    } else if (StringEqual(p, "<!--", false, encoding)) {
      TiXmlComment comment;
      p = comment.Parse(p, nullptr, encoding);
    } else if (StringEqual(p, "<![CDATA[", false, encoding)) {
      TiXmlText text("");
      text.SetCDATA(true);
      p = text.Parse(p, nullptr, encoding);
    } else if (IsAlpha(static_cast<unsigned char>(p[1]), encoding) || p[1] == '_') {
      std::string name;
      p = ReadName(SkipWhiteSpace(p + 1, encoding), &name, encoding);
      if (!p || !*p) return false;
      while (p && *p) {
        p = SkipWhiteSpace(p, encoding);
        if (!p || !*p) return false;
        if (*p == '/') {
          if (p[1] != '>') return false;
          p += 2;
          break;
        }
        if (*p == '>') {
          ++p;
          open.push_back(name);
          if (static_cast<int>(open.size()) > limit) return true;
          break;
        }
        TiXmlAttribute attribute;
        p = attribute.Parse(p, nullptr, encoding);
        if (!p || !*p) return false;
      }
    } else {
      TiXmlUnknown unknown;
      p = unknown.Parse(p, nullptr, encoding);
    }
    withWhiteSpace = p;
    p = SkipWhiteSpace(p, encoding);
  }
  return false;
}

bool XmlNestsDeeperThan(const char* text, size_t length, int limit, TiXmlEncoding encoding) {
  std::string padded(text, length);
  padded.append(4, '\0');
  return TiXmlDocument::NestsDeeperThan(padded.c_str(), limit, encoding);
}

const char* TiXmlDocument::ErrorDesc() const { return mTooDeep ? kTooDeep : ::TiXmlDocument::ErrorDesc(); }

const char* TiXmlDocument::Parse(const char* text, TiXmlParsingData* data, TiXmlEncoding encoding) {
  mTooDeep = false;
  if (!text) return ::TiXmlDocument::Parse(text, data, encoding);
  // A UTF-8 sequence is at most four bytes: three more NULs stop any step.
  const size_t length = std::strlen(text);
  std::string padded(text, length);
  padded.append(4, '\0');
  if (NestsDeeperThan(padded.c_str(), kMaxXmlDepth, encoding)) {
    Clear();
    ClearError();
    SetError(TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, encoding);
    mTooDeep = true;
    return nullptr;
  }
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
  return str(static_cast<const char*>(buffer.GetBuffer()), static_cast<int>(buffer.Size()));
}

str ElementText(const TiXmlElement* element) {
  if (!element) return str();
  const TiXmlNode* child = element->FirstChild();
  if (!child || !child->ToText()) return str();
  return str(child->Value());
}

}  // namespace LS50

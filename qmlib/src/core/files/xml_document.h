#pragma once

#include <tinyxml.h>

#include "core/files/file.h"
#include "core/base/str.h"

namespace LS50 {

// TinyXML's node classes, under the engine's namespace.
using ::TiXmlAttribute;
using ::TiXmlComment;
using ::TiXmlDeclaration;
using ::TiXmlElement;
using ::TiXmlHandle;
using ::TiXmlNode;
using ::TiXmlPrinter;
using ::TiXmlText;
using ::TiXmlUnknown;

// A TinyXML document that loads and saves through the engine's file layer
// (virtual names, packs, ZXML containers) and prints into a string. Used by
// one thread at a time.
class TiXmlDocument : public ::TiXmlDocument {
 public:
  TiXmlDocument() {}
  explicit TiXmlDocument(const char* name) : ::TiXmlDocument(name) {}
  explicit TiXmlDocument(str name) : ::TiXmlDocument(name.c_str()) {}

  bool LoadFile(TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
  bool LoadFile(const char* fileName, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
  bool LoadFile(str fileName, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
  bool LoadFile(TFile* file, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

  // Parses a copy of the text followed by spare NULs: the library steps
  // over a whole multi-byte sequence from its lead byte, past the end of a
  // text cut inside one. The result points into the given text.
  // A text whose elements nest deeper than kMaxXmlDepth is refused before
  // the library sees it (its parse recurses once per level).
  const char* Parse(const char* text, TiXmlParsingData* data = nullptr,
                    TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING) override;
  // True when the library's parse of the text (followed by spare NULs) would
  // nest elements deeper than limit levels before it ends or fails.
  static bool NestsDeeperThan(const char* text, int limit, TiXmlEncoding encoding);
  // The library's description, or the depth refusal's.
  const char* ErrorDesc() const;

  bool SaveFile(TFile* file) const;
  // Saves through the file layer under a virtual name.
  bool SaveFile(str fileName) const;
  str SaveToString() const;

  // The UTF-8 byte-order mark is written when the loaded text had one, or
  // when asked.
  bool GetWriteBom() const { return mWriteBom; }
  void SetWriteBom(bool on) { mWriteBom = on; }

 private:
  bool mWriteBom = false;
  bool mTooDeep = false;
};

// The deepest element nesting any reader accepts.
const int kMaxXmlDepth = 256;
// True when the parse of the text would nest elements deeper than limit
// levels; one pass over it, without building the tree.
bool XmlNestsDeeperThan(const char* text, size_t length, int limit,
                        TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// The text of an element's first child when it is a text node, else "".
str ElementText(const TiXmlElement* element);

}  // namespace LS50

#pragma once
// The mark-up reader of the text layout: tags found in a text's code points
// and their attribute values. Internal to the text graphic's sources.

#include <cstdint>
#include <vector>

#include "core/base/colour.h"
#include "core/base/str.h"

namespace LS50 {

enum ETextTag {
  kTagNone = -1,  // unknown: swallowed without effect
  kTagBr,
  kTagEndP,
  kTagA,
  kTagEndA,
  kTagB,
  kTagEndB,
  kTagI,
  kTagEndI,
  kTagU,
  kTagEndU,
  kTagCursor,
  kTagCenter,
  kTagLeft,
  kTagRight,
  kTagEndCenter,
  kTagEndLeft,
  kTagEndRight,
  kTagFont,
  kTagEndFont,
  kTagOutline,
  kTagEndOutline,
  kTagTab,
};

struct TTextTag {
  ETextTag kind = kTagNone;
  str text;  // the tag as read: blanks dropped outside quotes, names lower-cased
  // Value of an attribute between quotation marks; false when absent.
  bool Attribute(const char* name, str* value) const;
  // Hexadecimal "RRGGBB" (alpha 255) or, when eight are allowed, "RRGGBBAA";
  // an optional leading "#".
  bool ColorAttribute(const char* name, bool allowAlpha, TColor* color) const;
};

// Reads the tag that starts with the '<' at chars[at]. False when no '>'
// closes it before the end of the text (the '<' is then plain text). end
// receives the index of the '>'.
bool ReadTextTag(const std::vector<uint32_t>& chars, int at, TTextTag* tag, int* end);

// Decodes UTF-8 into code points.
void DecodeText(const str& text, std::vector<uint32_t>* chars);

}  // namespace LS50

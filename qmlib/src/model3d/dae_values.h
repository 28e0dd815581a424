#pragma once
// Number and name lists of Collada documents and the attribute helpers of
// the reader. Values are separated by any white space (exporters break long
// lists over lines and indent them with tabs).

#include <vector>

#include "core/base/matrix.h"
#include "core/base/str.h"

class TiXmlElement;

namespace LS50 {

// Reads up to count floats; a list that ends early leaves the rest 0.
// Returns how many values the text held (at most count).
size_t ParseFloats(const char* text, size_t count, std::vector<float>& out);
// Every int of the text, in order.
std::vector<int> ParseInts(const char* text);
// count white-space separated names; false when the text ends early.
bool ParseNames(const char* text, size_t count, std::vector<str>& out);
// Sixteen floats, row after row; the translation (column 3) times factor.
// False (and identity) when the text holds fewer than sixteen values: zeros
// for the missing ones would collapse the node to a point.
bool ParseMatrix(const char* text, float factor, TMat4& out);
// Values a parameter of that Collada type takes (case-insensitive); 1 for
// names not in the table.
unsigned ParamTypeWidth(str type);

// The text of an element, "" for none.
const char* NodeText(const TiXmlElement* element);
// An attribute, "" when absent.
str Attr(const TiXmlElement* element, const char* name);
// An unsigned attribute, 0 when absent or not a number.
unsigned UnsignedAttr(const TiXmlElement* element, const char* name);
// A reference ("#id") without its first character.
str RefAttr(const TiXmlElement* element, const char* name);

}  // namespace LS50

/*
 * Turns the text and attributes of Collada elements into numbers, names and matrices. The list
 * parsers share one walk: skip white space, read a token, skip to its end, until the text or the
 * wanted count runs out. The attribute helpers map a missing element or attribute to "" or 0, so
 * callers can chain them without null checks. Nothing is kept between calls but a constant width
 * table.
 */
#include "model3d/dae_values.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdlib>
#include <map>

namespace LS50 {

namespace {

// Any white space separates values. Mends: splitting at spaces alone dropped the value after each
// line break or tab (exporters break long arrays into lines) and added a 0 for a trailing space.
const char* SkipSpace(const char* p) {
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  return p;
}

const char* SkipToken(const char* p) {
  while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
  return p;
}

}  // namespace

size_t ParseFloats(const char* text, size_t count, std::vector<float>& out) {
  out.assign(count, 0.0f);
  const char* p = SkipSpace(text ? text : "");
  size_t n = 0;
  for (; n < count && *p; ++n) {
    // A token that is no number gives 0 and still counts. SkipToken, not the end strtof found,
    // moves p on, so such a token cannot stall the loop.
    out[n] = std::strtof(p, nullptr);
    p = SkipSpace(SkipToken(p));
  }
  return n;
}

std::vector<int> ParseInts(const char* text) {
  std::vector<int> out;
  for (const char* p = SkipSpace(text ? text : ""); *p; p = SkipSpace(SkipToken(p)))
    out.push_back(static_cast<int>(std::strtol(p, nullptr, 10)));
  return out;
}

bool ParseNames(const char* text, size_t count, std::vector<str>& out) {
  out.assign(count, str());
  const char* p = SkipSpace(text ? text : "");
  for (size_t n = 0; n < count; ++n) {
    // Names read so far stay in out; the rest are empty.
    if (!*p) return false;
    const char* end = SkipToken(p);
    out[n] = str(p, static_cast<int>(end - p));
    p = SkipSpace(end);
  }
  return true;
}

bool ParseMatrix(const char* text, float factor, TMat4& out) {
  std::vector<float> v;
  // Mends: a matrix cut short was taken with zeros (a collapsed node); the caller hears of it.
  if (ParseFloats(text, 16, v) < 16) {
    out = TMat4();
    return false;
  }
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) out(r, c) = v[size_t(r * 4 + c)];
  }
  // Only the translation has a length unit: at factor 0.01 an x of 250 becomes 2.5, while rotation
  // and the bottom row stay.
  for (int r = 0; r < 3; ++r) out(r, 3) *= factor;
  return true;
}

unsigned ParamTypeWidth(str type) {
  static const std::map<str, unsigned> kWidths = {
      {"bool2", 2},    {"bool3", 3},    {"bool4", 4},     {"float2", 2},   {"float3", 3},   {"float4", 4},
      {"float2x2", 4}, {"float2x3", 6}, {"float2x4", 8},  {"float3x2", 6}, {"float3x3", 9}, {"float3x4", 12},
      {"float4x2", 8}, {"float4x3", 12}, {"float4x4", 16}, {"float7", 7},  {"int2", 2},     {"int3", 3},
      {"int4", 4},     {"int2x2", 4},   {"int3x3", 9},    {"int4x4", 16}};
  // The keys are lower case, hence ToLower. Plain "float" is not listed and gets 1.
  auto it = kWidths.find(type.ToLower());
  return it == kWidths.end() ? 1 : it->second;
}

const char* NodeText(const TiXmlElement* element) {
  const char* text = element ? element->GetText() : nullptr;
  return text ? text : "";
}

str Attr(const TiXmlElement* element, const char* name) {
  const char* value = element ? element->Attribute(name) : nullptr;
  return str(value ? value : "");
}

unsigned UnsignedAttr(const TiXmlElement* element, const char* name) {
  const str value = Attr(element, name);
  const long n = std::strtol(value.c_str(), nullptr, 10);
  // Negative values become 0 as well.
  return n > 0 ? static_cast<unsigned>(n) : 0;
}

str RefAttr(const TiXmlElement* element, const char* name) {
  const str value = Attr(element, name);
  return value.ByteLength() == 0 ? value : value.Substr(1);
}

}  // namespace LS50

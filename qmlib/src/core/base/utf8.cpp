/*
 * Converts between code points and UTF-8 bytes, one character per call, and lower-cases ASCII.
 * EncodeUTF8 picks the byte count from the size of the code point, while DecodeUTF8 takes it from
 * the lead byte.
 */
#include "core/base/utf8.h"

#include <cctype>

namespace LS50 {

int EncodeUTF8(unsigned int cp, char* out) {
  if (cp > 0x10FFFF || cp == 0xFEFF || cp == 0xFFFE || cp == 0xFFFF) return 0;
  if (cp <= 0x7F) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp <= 0x7FF) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp <= 0xFFFF) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

unsigned int DecodeUTF8(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char lead = p[0];
  if (lead < 0x80) return lead;
  if (lead < 0xC0) return 0;
  // Indexed by width: the sum of the marker bits that the shifts below carry along. For C3 A9 the
  // sum is (0xC3 << 6) + 0xA9 = 0x3169, and taking off 0x3080 leaves 0xE9.
  static const unsigned int kOffsets[5] = {0, 0, 0x3080, 0xE2080, 0x3C82080};
  const int width = UTF8LeadWidth(lead);
  unsigned int sum = lead;
  for (int i = 1; i < width; ++i) {
    // Checked one byte at a time, so a NUL stops the read.
    if (!(p[i] & 0x80)) return 0;
    sum = (sum << 6) + p[i];
  }
  return sum - kOffsets[width];
}

unsigned int ToLowerChar(unsigned int cp) {
  return cp <= 127 ? static_cast<unsigned int>(std::tolower(static_cast<int>(cp))) : 0;
}

}  // namespace LS50

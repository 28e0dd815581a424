#pragma once

// Helpers shared by the string's source files; not part of its interface.

#include <cstdint>
#include <cstring>

#include "core/base/str.h"

namespace LS50 {
namespace str_detail {

// Engine thread id of the calling thread, for buffer ownership.
int CurrentEngineThreadId();
// Byte offset of the character after the one that starts at offset. The
// lead byte is trusted for the width, but a NUL inside the character ends it
// there: a truncated character at the end never reads past the text.
inline int NextOffset(const char* text, int offset) {
  const unsigned char lead = static_cast<unsigned char>(text[offset]);
  if (lead < 0xC0) return offset + 1;
  const int width = UTF8LeadWidth(lead);
  for (int i = 1; i < width; ++i) {
    if (text[offset + i] == '\0') return offset + i;
  }
  return offset + width;
}
// Walks characters from (offset, index) until offset reaches target or, when
// target falls inside a character, the first boundary past it. The text holds
// no NUL before target. Runs of ASCII are skipped eight bytes at a time.
inline void WalkToOffset(const char* text, int target, int& offset, int& index) {
  while (offset < target) {
    if (offset + 8 <= target) {
      uint64_t word;
      std::memcpy(&word, text + offset, sizeof word);
      if ((word & 0x8080808080808080ull) == 0) {
        offset += 8;
        index += 8;
        continue;
      }
    }
    offset = NextOffset(text, offset);
    ++index;
  }
}

// The text at a character index for the numeric conversions, or null.
const char* TextAt(const str& s, TStrData* data, int index);

}  // namespace str_detail
}  // namespace LS50

#pragma once
// The Unicode block of a character, by name, for messages about characters
// a font lacks (the font tool and text drawing name the range once, not
// every character). Header only: the font tool shares it.
#include <cstdint>
#include <cstdio>
#include <string>

namespace LS50 {

struct TCharacterRange {
  uint32_t first, last;
  const char* name;  // null for a block not listed: named by its numbers

  // "Cyrillic (U+0400-U+04FF)", or "U+2A00-U+2AFF".
  std::string Describe() const {
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "U+%04X-U+%04X", unsigned(first), unsigned(last));
    return name ? std::string(name) + " (" + numbers + ")" : std::string(numbers);
  }
};

// The block holding the character: a listed one, else its 256 characters.
inline TCharacterRange CharacterRangeOf(uint32_t code) {
  static const TCharacterRange kRanges[] = {
      {0x0000, 0x007F, "Basic Latin"},
      {0x0080, 0x00FF, "Latin-1 Supplement"},
      {0x0100, 0x017F, "Latin Extended-A"},
      {0x0180, 0x024F, "Latin Extended-B"},
      {0x0250, 0x02AF, "IPA Extensions"},
      {0x02B0, 0x02FF, "Spacing Modifier Letters"},
      {0x0300, 0x036F, "Combining Diacritical Marks"},
      {0x0370, 0x03FF, "Greek and Coptic"},
      {0x0400, 0x04FF, "Cyrillic"},
      {0x0500, 0x052F, "Cyrillic Supplement"},
      {0x0530, 0x058F, "Armenian"},
      {0x0590, 0x05FF, "Hebrew"},
      {0x0600, 0x06FF, "Arabic"},
      {0x0900, 0x097F, "Devanagari"},
      {0x0E00, 0x0E7F, "Thai"},
      {0x10A0, 0x10FF, "Georgian"},
      {0x1E00, 0x1EFF, "Latin Extended Additional"},
      {0x1F00, 0x1FFF, "Greek Extended"},
      {0x2000, 0x206F, "General Punctuation"},
      {0x2070, 0x209F, "Superscripts and Subscripts"},
      {0x20A0, 0x20CF, "Currency Symbols"},
      {0x2100, 0x214F, "Letterlike Symbols"},
      {0x2150, 0x218F, "Number Forms"},
      {0x2190, 0x21FF, "Arrows"},
      {0x2200, 0x22FF, "Mathematical Operators"},
      {0x2500, 0x257F, "Box Drawing"},
      {0x25A0, 0x25FF, "Geometric Shapes"},
      {0x2600, 0x26FF, "Miscellaneous Symbols"},
      {0x2700, 0x27BF, "Dingbats"},
      {0x3000, 0x303F, "CJK Symbols and Punctuation"},
      {0x3040, 0x309F, "Hiragana"},
      {0x30A0, 0x30FF, "Katakana"},
      {0x4E00, 0x9FFF, "CJK Unified Ideographs"},
      {0xAC00, 0xD7AF, "Hangul Syllables"},
      {0xFB00, 0xFB4F, "Alphabetic Presentation Forms"},
      {0xFF00, 0xFFEF, "Halfwidth and Fullwidth Forms"},
      {0x1F300, 0x1FAFF, "Pictographs and Emoji"},
  };
  for (const TCharacterRange& range : kRanges)
    if (code >= range.first && code <= range.last) return range;
  return {code & ~0xFFu, code | 0xFFu, nullptr};
}

}  // namespace LS50

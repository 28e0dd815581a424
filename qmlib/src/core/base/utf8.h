#pragma once

namespace LS50 {

// Writes the UTF-8 form of a code point (1 to 4 bytes, no NUL) and returns
// the byte count; 0, with nothing written, for code points above U+10FFFF
// and for U+FEFF, U+FFFE and U+FFFF.
int EncodeUTF8(unsigned int codePoint, char* out);

// The code point of the character at the pointer, or 0 for a stray
// continuation byte or a multi-byte character cut short. Never reads past a
// NUL: the first following byte without its high bit ends the decode.
unsigned int DecodeUTF8(const char* text);

// Width in bytes of the character that starts with this lead byte, read from
// the lead byte alone.
inline int UTF8LeadWidth(unsigned char lead) {
  if (lead > 0xEF) return 4;
  if (lead > 0xDF) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// tolower for ASCII code points, 0 for any other.
unsigned int ToLowerChar(unsigned int codePoint);
// Byte-wise ASCII case folding without the locale; every other byte (UTF-8
// sequences included) is left as it is.
inline unsigned char LowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c; }
inline unsigned char UpperAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c; }
inline bool IsDigitChar(unsigned int codePoint) { return codePoint >= '0' && codePoint <= '9'; }

}  // namespace LS50

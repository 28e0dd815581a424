/*
 * Turns bytes into Base64 text and back, three bytes to four characters at a time, in buffers that
 * the caller sizes with the two size functions. Both directions share one alphabet string:
 * encoding indexes it, and decoding inverts it into a table built on the first lookup that needs
 * it.
 */
#include "core/base/base64.h"

namespace LS50 {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
const unsigned char kPad = 64;
const unsigned char kInvalid = 255;

struct TDecodeTable {
  unsigned char value[128];
  TDecodeTable() {
    for (unsigned char& v : value) v = kInvalid;
    // Runs to 65 so that "=", at index 64, maps to kPad.
    for (int i = 0; i < 65; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
  }
};

// Bytes from 0x80 up have no entry in the table.
unsigned char Lookup(const char* text, int count, int index) {
  if (index >= count) return kPad;  // a short text is padded
  const unsigned char c = static_cast<unsigned char>(text[index]);
  static const TDecodeTable table;
  return c < 128 ? table.value[c] : kInvalid;
}

}  // namespace

// Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
int Base64EncodedSize(int byteCount) { return (byteCount + 2) / 3 * 4; }

int Base64Encode(char* text, const unsigned char* bytes, int byteCount) {
  int written = 0;
  for (int i = 0; i < byteCount; i += 3) {
    const int left = byteCount - i;
    const unsigned b0 = bytes[i];
    const unsigned b1 = left > 1 ? bytes[i + 1] : 0;
    const unsigned b2 = left > 2 ? bytes[i + 2] : 0;
    text[written++] = kAlphabet[b0 >> 2];
    text[written++] = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
    // A lone last byte 77 gives indexes 19 and 16, so "TQ" and two pads.
    text[written++] = left > 1 ? kAlphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=';
    text[written++] = left > 2 ? kAlphabet[b2 & 63] : '=';
  }
  return written;
}

int Base64DecodedSize(int charCount) { return (charCount + 3) / 4 * 3; }

int Base64Decode(unsigned char* bytes, const char* text, int charCount) {
  int count = 0;
  for (int i = 0; i < charCount; i += 4) {
    const unsigned s0 = Lookup(text, charCount, i);
    const unsigned s1 = Lookup(text, charCount, i + 1);
    const unsigned s2 = Lookup(text, charCount, i + 2);
    const unsigned s3 = Lookup(text, charCount, i + 3);
    // Refused, not decoded: damaged text (a key read from a damaged file) would turn into bytes it never held.
    if (s0 >= kPad || s1 >= kPad || s2 == kInvalid || s3 == kInvalid) return -1;
    if (s2 == kPad && s3 != kPad) return -1;
    bytes[count] = static_cast<unsigned char>((s0 << 2) | ((s1 >> 4) & 3));
    bytes[count + 1] = static_cast<unsigned char>((s1 << 4) | ((s2 >> 2) & 15));
    // A pad is 64, a bit that the masks and casts drop, so it adds only zeros: "TQ==" writes 77,
    // 0, 0 and counts 1.
    bytes[count + 2] = static_cast<unsigned char>((s2 << 6) | (s3 & 63));
    count += 3;
    if (s3 == kPad) count -= s2 == kPad ? 2 : 1;
  }
  return count;
}

}  // namespace LS50

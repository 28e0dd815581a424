#pragma once

namespace LS50 {

// Base64 with the standard alphabet and "=" padding, over caller-owned
// buffers; no NUL and no line breaks are written.

// Characters that Base64Encode writes for n bytes.
int Base64EncodedSize(int byteCount);
// Returns the number of characters written.
int Base64Encode(char* text, const unsigned char* bytes, int byteCount);

// Room that Base64Decode needs for n characters (pads not subtracted).
int Base64DecodedSize(int charCount);
// Writes three bytes per group of four characters (a short text is taken as
// padded with "=") and returns how many of them are data. Text that is not
// Base64 (a character outside the alphabet, a pad in the first half of a
// group or before a non-pad) gives -1; the buffer contents are then
// undefined.
int Base64Decode(unsigned char* bytes, const char* text, int charCount);

}  // namespace LS50

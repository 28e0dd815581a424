#include "core/base/str_format_direct.h"

#include <charconv>
#include <cmath>

namespace LS50 {
namespace qmStrFormat {
namespace direct {

namespace {

// Flags, width and precision of a specifier built by BuildSpec.
struct TSpecFields {
  bool left = false, plus = false, space = false, alternate = false, zero = false;
  int width = 0;
  int precision = -1;
  const char* rest = nullptr;  // the length letters and conversion
};

// False for widths and precisions beyond the direct paths' limit.
bool ReadSpecFields(const char* spec, TSpecFields& f) {
  const char* p = spec + 1;
  for (;; ++p) {
    if (*p == '-') f.left = true;
    else if (*p == '+') f.plus = true;
    else if (*p == ' ') f.space = true;
    else if (*p == '#') f.alternate = true;
    else if (*p == '0') f.zero = true;
    else break;
  }
  for (; IsDigitChar(static_cast<unsigned char>(*p)); ++p) {
    f.width = f.width * 10 + (*p - '0');
    if (f.width > 4096) return false;
  }
  if (*p == '.') {
    f.precision = 0;
    for (++p; IsDigitChar(static_cast<unsigned char>(*p)); ++p) {
      f.precision = f.precision * 10 + (*p - '0');
      if (f.precision > 4096) return false;
    }
  }
  f.rest = p;
  return true;
}

void AppendRepeated(TFormatInfo& info, char c, int count) {
  static const char kBlanks[] = "                                ";
  static const char kZeros[] = "00000000000000000000000000000000";
  const char* run = c == '0' ? kZeros : kBlanks;
  while (count > 0) {
    const int n = count < 32 ? count : 32;
    info.Append(run, n);
    count -= n;
  }
}

// Pads a signed piece to the specifier's width as printf does.
void AppendPadded(TFormatInfo& info, const TSpecFields& f, char sign, const char* body, int bodyLength,
                  bool zeroPad) {
  const int shown = bodyLength + (sign ? 1 : 0);
  const int pad = f.width > shown ? f.width - shown : 0;
  if (!f.left && !zeroPad) AppendRepeated(info, ' ', pad);
  if (sign) info.AppendChar(sign);
  if (!f.left && zeroPad) AppendRepeated(info, '0', pad);
  info.Append(body, bodyLength);
  if (f.left) AppendRepeated(info, ' ', pad);
}

}  // namespace

// printf's integer conversions d i u o x X for the common flags, widths and
// precisions, without printf's per-call set-up. Answers false, writing
// nothing, for what it leaves to printf (grouping, odd orders, huge widths).
bool AppendInteger(TFormatInfo& info, const char* spec, bool negative, unsigned long long magnitude) {
  TSpecFields f;
  if (!ReadSpecFields(spec, f)) return false;
  const char* p = f.rest;
  while (*p == 'l') ++p;
  const char conversion = *p;
  if (p[1] != '\0') return false;
  const int precision = f.precision;
  const unsigned base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;
  const char* digitSet = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  char digits[24];
  char* end = digits + sizeof digits;
  char* begin = end;
  if (!(magnitude == 0 && precision == 0)) {
    do {
      *--begin = digitSet[magnitude % base];
      magnitude /= base;
    } while (magnitude);
  }
  int digitCount = static_cast<int>(end - begin);
  const bool isSigned = conversion == 'd' || conversion == 'i';
  char prefix[2];
  int prefixLength = 0;
  if (isSigned && negative) prefix[prefixLength++] = '-';
  else if (isSigned && f.plus) prefix[prefixLength++] = '+';
  else if (isSigned && f.space) prefix[prefixLength++] = ' ';
  if (f.alternate && base == 16 && digitCount > 0 && !(digitCount == 1 && *begin == '0')) {
    prefix[prefixLength++] = '0';
    prefix[prefixLength++] = conversion;
  }
  int zeros = precision > digitCount ? precision - digitCount : 0;
  if (f.alternate && base == 8 && zeros == 0 && (digitCount == 0 || *begin != '0')) zeros = 1;
  const int body = prefixLength + zeros + digitCount;
  int pad = f.width > body ? f.width - body : 0;
  if (f.zero && !f.left && precision < 0) {
    zeros += pad;
    pad = 0;
  }
  if (!f.left) AppendRepeated(info, ' ', pad);
  info.Append(prefix, prefixLength);
  AppendRepeated(info, '0', zeros);
  info.Append(begin, digitCount);
  if (f.left) AppendRepeated(info, ' ', pad);
  return true;
}

// printf's e E f g G for finite doubles through std::to_chars, which rounds
// exactly as printf does, without printf's per-call set-up. False, writing
// nothing, for what it leaves to printf ("#", infinities and NaN).
bool AppendFloat(TFormatInfo& info, const char* spec, double value) {
  TSpecFields f;
  if (!ReadSpecFields(spec, f) || f.alternate || !std::isfinite(value)) return false;
  const char conversion = f.rest[0];
  if (f.rest[1] != '\0') return false;
  std::chars_format format;
  switch (conversion) {
    case 'f': format = std::chars_format::fixed; break;
    case 'e': case 'E': format = std::chars_format::scientific; break;
    case 'g': case 'G': format = std::chars_format::general; break;
    default: return false;
  }
  char digits[400];
  const std::to_chars_result r =
      std::to_chars(digits, digits + sizeof digits, std::fabs(value), format, f.precision < 0 ? 6 : f.precision);
  if (r.ec != std::errc()) return false;
  const int length = static_cast<int>(r.ptr - digits);
  if (conversion == 'E' || conversion == 'G') {
    for (int i = 0; i < length; ++i) {
      if (digits[i] == 'e') digits[i] = 'E';
    }
  }
  const char sign = std::signbit(value) ? '-' : f.plus ? '+' : f.space ? ' ' : '\0';
  AppendPadded(info, f, sign, digits, length, f.zero);
  return true;
}

bool AppendText(TFormatInfo& info, const char* spec, const char* text, int byteLength) {
  TSpecFields f;
  if (!ReadSpecFields(spec, f) || f.rest[0] != 's' || f.rest[1] != '\0') return false;
  // As printf does for %s: precision cuts bytes, width pads with blanks, and
  // "-" is the only flag that matters.
  const int shown = f.precision >= 0 && f.precision < byteLength ? f.precision : byteLength;
  const int pad = f.width > shown ? f.width - shown : 0;
  if (!f.left) AppendRepeated(info, ' ', pad);
  info.Append(text, shown);
  if (f.left) AppendRepeated(info, ' ', pad);
  return true;
}

}  // namespace direct
}  // namespace qmStrFormat
}  // namespace LS50

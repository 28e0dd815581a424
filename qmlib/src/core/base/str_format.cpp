/*
 * Builds a string by walking a printf-style format and letting the type of each argument decide
 * how it fills a specifier. Run calls NextParam, which copies the literal text and records the
 * next specifier in TFormatInfo, then calls the handler of the chosen argument. The handlers
 * branch on Kind and end in shared routines for text, integers and floating values, which rebuild
 * a clean specifier with BuildSpec and fall back on vsnprintf when the direct writers decline. The
 * specifier accessors describe the current specifier, so they are meaningful only after NextParam
 * has returned true. Inserted text is not scanned again, because the scan runs over the format and
 * not over the output.
 */
#include "core/base/str_format.h"
#include "core/base/str_format_direct.h"

#include <cmath>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace LS50 {

// Text without a percent sign is handed back without an edit. Replace continues after each
// inserted pair, so "50%" becomes "50%%" and the loop ends.
str EscapePercents(str text) {
  if (!std::strchr(text.c_str(), '%')) return text;
  return text.Replace("%", "%%", str::kAll);
}

namespace qmStrFormat {

namespace {

// The first of these characters after a percent sign ends the specifier, whatever stands between
// them. In "5% apples" the specifier is therefore "% ap"; a literal percent sign has to be
// doubled.
constexpr const char* kConversions = "cdieEfgGosuxXpn";
// One formatted piece larger than this is dropped as a formatting error: a
// width taken from outside text must not allocate gigabytes.
constexpr int kMaxPiece = 1 << 24;

// Character classes of the specifier scan, as tables: the scan runs once per
// character of every specifier.
struct TCharClasses {
  bool conversion[256] = {};
  bool flagOrWidth[256] = {};
  TCharClasses() {
    // The cast keeps bytes from 0x80 up, negative where char is signed, inside the table.
    for (const char* c = kConversions; *c; ++c) conversion[static_cast<unsigned char>(*c)] = true;
    // "*", "$" and the length letters are absent on purpose for BuildSpec, which copies only what
    // is listed here.
    for (const char* c = "0123456789-+ #.'"; *c; ++c) flagOrWidth[static_cast<unsigned char>(*c)] = true;
  }
};
const TCharClasses kClasses;

bool IsConversion(char c) { return kClasses.conversion[static_cast<unsigned char>(c)]; }
bool IsFlagOrWidth(char c) { return kClasses.flagOrWidth[static_cast<unsigned char>(c)]; }

// Decimal digits of a value, written backwards from the end of a buffer.
char* WriteDecimal(char* end, unsigned long long value) {
  // The loop body runs before the test, so 0 still yields one digit.
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  return end;
}

// Signed decimal digits of a value, written backwards from the end of a buffer.
char* WriteSignedDecimal(char* end, long long value) {
  // Negating in unsigned arithmetic is defined even for the lowest long long, whose magnitude does
  // not fit in the signed type.
  const unsigned long long magnitude =
      value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char* begin = WriteDecimal(end, magnitude);
  if (value < 0) *--begin = '-';
  return begin;
}

void AppendDecimal(TFormatInfo& info, long long value) {
  // The longest value takes 20 characters: 19 digits and a sign.
  char buffer[24];
  char* end = buffer + sizeof buffer;
  char* begin = WriteSignedDecimal(end, value);
  info.Append(begin, static_cast<int>(end - begin));
}

void AppendCodePoint(TFormatInfo& info, unsigned long long codePoint) {
  char bytes[4];
  // The range is checked on the full 64 bits, before the cast: 0x100000041 would otherwise be cut
  // down to "A". Code point 0 writes nothing.
  if (codePoint == 0 || codePoint > 0x10FFFF) return;
  info.Append(bytes, EncodeUTF8(static_cast<unsigned int>(codePoint), bytes));
}

// Integer conversions, given the value as printf would read it for a signed
// and for an unsigned conversion.
void AppendInteger(TFormatInfo& info, long long asSigned, unsigned long long asUnsigned, bool wide) {
  const char conversion = info.Conversion();
  // %n would store through a pointer made from an argument: it writes nothing.
  if (conversion == 'n') return;
  char spec[64];
  if (conversion == 'p') {
    info.BuildSpec(spec, sizeof spec, "", 'p');
    info.AppendPrintf(spec, reinterpret_cast<void*>(static_cast<uintptr_t>(asUnsigned)));
    return;
  }
  const bool isSigned = conversion == 'd' || conversion == 'i';
  // With "h", 70000 becomes 4464; with "hh", 300 becomes 44. The result fits an int, so wide is
  // cleared and no "ll" is written.
  if (const int shortLength = info.ShortLength()) {
    // What printf does with "h" and "hh": the value narrowed to a short or a char.
    asSigned = shortLength == 1 ? static_cast<short>(asSigned) : static_cast<signed char>(asSigned);
    asUnsigned = shortLength == 1 ? static_cast<unsigned short>(asUnsigned) : static_cast<unsigned char>(asUnsigned);
    wide = false;
  }
  // Only a bare "%d" or "%i" takes this short cut; "%ld" has three characters and goes through
  // BuildSpec.
  if (isSigned && info.IsPlain()) {
    AppendDecimal(info, asSigned);
    return;
  }
  info.BuildSpec(spec, sizeof spec, wide ? "ll" : "", conversion);
  const bool negative = isSigned && asSigned < 0;
  // The direct writer takes sign and magnitude apart; when it returns false, the printf calls
  // below do the work.
  const unsigned long long magnitude =
      !isSigned ? asUnsigned : negative ? 0ull - static_cast<unsigned long long>(asSigned) : asSigned;
  if (direct::AppendInteger(info, spec, negative, magnitude)) return;
  // The type passed has to match the length in spec: 64 bits with "ll", otherwise int or unsigned
  // int. A mismatch would make vsnprintf misread its arguments.
  if (isSigned) {
    if (wide) {
      info.AppendPrintf(spec, asSigned);
    } else {
      info.AppendPrintf(spec, static_cast<int>(asSigned));
    }
  } else if (wide) {
    info.AppendPrintf(spec, asUnsigned);
  } else {
    info.AppendPrintf(spec, static_cast<unsigned int>(asUnsigned));
  }
}

// "L" in the specifier and a long double argument have to go together; without it printf reads a
// double.
void AppendFloating(TFormatInfo& info, long double value) {
  char spec[64];
  if (info.Kind() == kKindLongDouble) {
    info.BuildSpec(spec, sizeof spec, "L", info.Conversion());
    info.AppendPrintf(spec, value);
  } else {
    info.BuildSpec(spec, sizeof spec, "", info.Conversion());
    if (direct::AppendFloat(info, spec, static_cast<double>(value))) return;
    info.AppendPrintf(spec, static_cast<double>(value));
  }
}

// A float cut toward zero to an int; NaN gives 0 and the range is clamped,
// since converting either to int is undefined behaviour.
int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  // 3e9 gives INT_MAX, and -2.9 gives -2.
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

// Expects a number kind, since callers deal with text and characters first. The address is passed
// as wide so that its upper half is not lost.
void HandleAddress(TFormatInfo& info, const void* pointer) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
  if (info.Kind() == kKindInteger) {
    AppendInteger(info, static_cast<long long>(address), address, true);
  } else {
    AppendFloating(info, static_cast<long double>(address));
  }
}

}  // namespace

// Finds the next specifier from mScanPos on and records its end, text, kind and argument number.
// It leaves mScanPos alone, because NextParam still needs the old position to copy the literal
// text in between.
int TFormatInfo::ParseSpec(const char* format, int length) {
  int pos = mScanPos;
  while (pos < length) {
    int p = pos;
    while (p < length && format[p] != '%') ++p;
    if (p >= length) break;
    // An escaped pair is only stepped over here; AppendLiteral later turns it into one percent
    // sign.
    if (p + 1 < length && format[p + 1] == '%') {
      pos = p + 2;
      continue;
    }
    // For "%2%" the argument number is 2, and the stored specifier "%s" makes it behave as plain
    // text.
    if (p + 2 < length && IsDigitChar(static_cast<unsigned char>(format[p + 1])) && format[p + 2] == '%') {
      mArgIndex = format[p + 1] - '0';
      mSpecEnd = p + 2;
      mSpecifier = str("%s", 2);
      mKind = kKindText;
      return p;
    }
    // -1 asks NextParam to number this specifier by order of appearance.
    mArgIndex = -1;
    int q = p + 1;
    while (q < length && !IsConversion(format[q])) ++q;
    if (q >= length) break;  // the percent sign is literal text
    mSpecEnd = q;
    mSpecifier = str(format + p, q + 1 - p);
    switch (format[q]) {
      case 'c': mKind = kKindChar; break;
      case 's': mKind = kKindText; break;
      case 'e': case 'E': case 'f': case 'g': case 'G':
        // The "L" counts only directly before the conversion, as in "%.2Lf".
        mKind = format[q - 1] == 'L' ? kKindLongDouble : kKindFloat;
        break;
      default: mKind = kKindInteger; break;
    }
    return p;
  }
  mSpecEnd = -1;
  return -1;
}

bool TFormatInfo::NextParam(const char* format, int length) {
  const int start = ParseSpec(format, length);
  if (start >= 0) {
    AppendLiteral(format, mScanPos, start);
    // Numbered placeholders do not advance the counter: in "%2% %s" the "%s" still takes argument
    // 1.
    if (mArgIndex < 0) mArgIndex = mNextArg++;
    mScanPos = mSpecEnd + 1;
    return true;
  }
  if (mScanPos < length) AppendLiteral(format, mScanPos, length);
  // Marks the format as used up, so a further call returns false without appending the tail twice.
  mScanPos = length;
  return false;
}

void TFormatInfo::AppendLiteral(const char* format, int from, int to) {
  while (from < to) {
    int p = from;
    while (p < to && format[p] != '%') ++p;
    Append(format + from, p - from);
    if (p >= to) break;
    AppendChar('%');
    // A pair is skipped whole after writing one percent sign; a lone one is skipped by itself and
    // so stays in the output.
    from = p + (p + 1 < to && format[p + 1] == '%' ? 2 : 1);
  }
}

void TFormatInfo::AppendPrintf(const char* format, ...) {
  char piece[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(piece, sizeof piece, format, args);
  va_end(args);
  // n is the length the full output would have, so an oversized piece is dropped before memory is
  // allocated for it.
  if (n < 0 || n > kMaxPiece) return;
  // Strictly less, because the NUL needs a byte too: 511 characters fit, 512 go to the heap
  // buffer.
  if (n < static_cast<int>(sizeof piece)) {
    Append(piece, n);
    return;
  }
  std::vector<char> big(static_cast<size_t>(n) + 1);
  // The first vsnprintf used up the argument list, so it has to be started again.
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  Append(big.data(), n);
}

// Copies flags, width and precision and puts the given length and conversion in place of the
// caller's. "%*ld" with length "ll" becomes "%lld", and "%2$5d" with no length becomes "%5d".
bool TFormatInfo::BuildSpec(char* out, int outSize, const char* length, char conversion) const {
  const int lengthBytes = static_cast<int>(std::strlen(length));
  int n = 0;
  out[n++] = '%';
  bool fits = true;
  const char* spec = Specifier();
  const int end = SpecifierLength() - 1;
  for (int i = 1; i < end; ++i) {
    if (spec[i] == '$') {
      // "N$" names the argument, which was chosen already: its digits are no width.
      while (n > 1 && IsDigitChar(static_cast<unsigned char>(out[n - 1]))) --n;
      continue;
    }
    if (!IsFlagOrWidth(spec[i])) continue;
    // Keeps room for this character, the length letters, the conversion and the NUL. On overflow
    // the flags and width are all dropped, which leaves a short but valid specifier; the callers
    // here go on with it.
    if (n + lengthBytes + 2 >= outSize) {
      fits = false;
      n = 1;
      break;
    }
    out[n++] = spec[i];
  }
  std::memcpy(out + n, length, static_cast<size_t>(lengthBytes));
  n += lengthBytes;
  out[n++] = conversion;
  out[n] = '\0';
  return fits;
}

// text must be NUL-terminated even though its length is given, because the printf fallback reads
// up to the NUL.
void HandleTextOf(TFormatInfo& info, const char* text, int byteLength) {
  if (info.IsPlain()) {
    info.Append(text, byteLength);
    return;
  }
  char spec[64];
  info.BuildSpec(spec, sizeof spec, "", 's');
  if (!direct::AppendText(info, spec, text, byteLength)) info.AppendPrintf(spec, text);
}

void HandleSigned(TFormatInfo& info, long long value, bool wide) {
  switch (info.Kind()) {
    case kKindText: {
      char buffer[24];
      // The last byte is kept for the NUL that HandleTextOf needs.
      char* end = buffer + sizeof buffer - 1;
      *end = '\0';
      char* begin = WriteSignedDecimal(end, value);
      HandleTextOf(info, begin, static_cast<int>(end - begin));
      break;
    }
    case kKindChar:
      if (value > 0) AppendCodePoint(info, static_cast<unsigned long long>(value));
      break;
    case kKindInteger:
      // A narrow value is cut to 32 bits in both readings, so an int of -1 prints as ffffffff
      // under "%x" and not as sixteen digits.
      AppendInteger(info, wide ? value : static_cast<int>(value),
                    wide ? static_cast<unsigned long long>(value) : static_cast<unsigned int>(value), wide);
      break;
    default:
      AppendFloating(info, static_cast<long double>(value));
      break;
  }
}

void HandleUnsigned(TFormatInfo& info, unsigned long long value, bool wide) {
  switch (info.Kind()) {
    case kKindText: {
      char buffer[24];
      char* end = buffer + sizeof buffer - 1;
      *end = '\0';
      char* begin = WriteDecimal(end, value);
      HandleTextOf(info, begin, static_cast<int>(end - begin));
      break;
    }
    case kKindChar:
      AppendCodePoint(info, value);
      break;
    case kKindInteger:
      // Under "%d" a 32-bit unsigned 4294967295 is reinterpreted as int and prints -1, as with
      // printf.
      AppendInteger(info,
                    wide ? static_cast<long long>(value) : static_cast<int>(static_cast<unsigned int>(value)),
                    value, wide);
      break;
    default:
      AppendFloating(info, static_cast<long double>(value));
      break;
  }
}

void HandleType(TFormatInfo& info, double value) {
  switch (info.Kind()) {
    case kKindText:
      if (info.IsPlain()) {
        info.AppendPrintf("%f", value);
      } else {
        // The number is written out first and the specifier then applied to that text, so a
        // precision cuts characters: "%.3s" turns 1.5, written as "1.500000", into "1.5".
        char text[512];
        const int n = std::snprintf(text, sizeof text, "%f", value);
        if (n >= 0 && n < static_cast<int>(sizeof text)) {
          HandleTextOf(info, text, n);
        } else {
          const str big = str::Printf("%f", value);
          HandleTextOf(info, big.c_str(), big.ByteLength());
        }
      }
      break;
    case kKindChar:
      // The bounds are checked before the cast, which would be undefined for values out of range;
      // NaN fails both comparisons. The upper bound is one past 0x10FFFF.
      if (value >= 1.0 && value < 1114112.0) AppendCodePoint(info, static_cast<unsigned long long>(value));
      break;
    case kKindInteger:
      HandleSigned(info, TruncateToInt(value), false);
      break;
    default:
      AppendFloating(info, value);
      break;
  }
}

// A number conversion reads the number at the start of the text. ToFloat returns a float, so "0.1"
// under "%.10f" shows float rounding, 0.1000000015.
void HandleType(TFormatInfo& info, const str& value) {
  switch (info.Kind()) {
    case kKindText: HandleTextOf(info, value.c_str(), value.ByteLength()); break;
    case kKindChar: AppendCodePoint(info, value.GetChar(0)); break;
    case kKindInteger: HandleSigned(info, value.ToInt(0), false); break;
    default: AppendFloating(info, value.ToFloat(0)); break;
  }
}

void HandleType(TFormatInfo& info, const char* value) {
  // A null text reads as "(null)": strlen and printf's %s would crash on it.
  const char* text = value ? value : "(null)";
  // Unlike a str, a C string is parsed as a number only under the long double kind; "%d" and "%f"
  // format its address. The address comes from value, so a null pointer gives 0 and not the
  // address of "(null)".
  switch (info.Kind()) {
    case kKindText: HandleTextOf(info, text, static_cast<int>(std::strlen(text))); break;
    case kKindChar: if (value) AppendCodePoint(info, DecodeUTF8(value)); break;
    case kKindLongDouble: AppendFloating(info, ConvertParamToLongDouble(value)); break;
    default: HandleAddress(info, value); break;
  }
}

// Differs from the const overload only for the long double kind, where it formats the address
// instead of parsing the text.
void HandleType(TFormatInfo& info, char* value) {
  if (info.Kind() == kKindLongDouble) {
    HandleAddress(info, value);
  } else {
    HandleType(info, static_cast<const char*>(value));
  }
}

void HandlePointer(TFormatInfo& info, const void* pointer) {
  switch (info.Kind()) {
    case kKindText: {
      const str text = ConvertParamToStr(pointer);
      HandleTextOf(info, text.c_str(), text.ByteLength());
      break;
    }
    // A pointer has no character form, so "%c" writes a fixed mark.
    case kKindChar: info.AppendChar('#'); break;
    default: HandleAddress(info, pointer); break;
  }
}

str ConvertParamToStr(const void* pointer) {
  if (!pointer) return str("[null]");
  // %lx, not %x: on 64-bit Linux an address does not fit in an unsigned int.
  return str::Printf("[%lx]", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
}

long double ConvertParamToLongDouble(const char* text) {
  // The detour through float gives the same rounding as str::ToFloat; a null text counts as 0.
  return text ? static_cast<long double>(static_cast<float>(std::atof(text))) : 0.0L;
}

str detail::Run(const char* format, int byteLength, const THandler* handlers, const void* const* args, int count) {
  if (!format) format = "";
  if (byteLength < 0) byteLength = static_cast<int>(std::strlen(format));
  TFormatInfo info;
  while (info.NextParam(format, byteLength)) {
    if (count == 0) {
      // Nothing to fill it with: the specifier stays as it was written.
      if (format[info.SpecifierEnd()] == '%') {
        // The stored specifier of a placeholder is "%s", so its written form is rebuilt from the
        // argument number.
        const char placeholder[] = {'%', static_cast<char>('0' + info.ArgumentIndex()), '%'};
        info.Append(placeholder, 3);
      } else {
        info.Append(info.Specifier(), info.SpecifierLength());
      }
      continue;
    }
    int k = info.ArgumentIndex();
    // Keeps the index inside the arrays: with two arguments, a third "%d" counts as 3 and takes
    // the first argument again.
    if (k < 2 || k > count) k = 1;
    handlers[k - 1](info, args[k - 1]);
  }
  return info.TakeResult();
}

}  // namespace qmStrFormat
}  // namespace LS50

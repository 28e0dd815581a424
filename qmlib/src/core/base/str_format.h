#pragma once

// Type-safe printf: a format with printf specifiers, or with numbered
// placeholders "%N%" (one digit), is filled from typed arguments into a new
// str. Each argument type has its own rule for each kind of specifier, so a
// string may stand where printf wants a number and the other way round.
// Literal percent signs are written "%%"; text that is not meant as a format
// goes through EscapePercents first.

#include <cstddef>
#include <type_traits>

#include "core/base/str.h"

namespace LS50 {

// A copy in which every "%" is doubled, so that it formats back to itself.
str EscapePercents(str text);

namespace qmStrFormat {

// Conversion kinds of a specifier.
enum {
  kKindText = 0,        // s, and numbered placeholders
  kKindChar = 1,        // c
  kKindInteger = 2,     // d i o u x X p n
  kKindFloat = 3,       // e E f g G
  kKindLongDouble = 4,  // e E f g G after L
};

// The state of one formatting call: the scan through the format, the
// current specifier and the output built so far. Positions are byte offsets
// into the format; the characters the scan looks for are all ASCII, so they
// never fall inside a multi-byte character.
class TFormatInfo {
 public:
  TFormatInfo() = default;
  TFormatInfo(const TFormatInfo&) = delete;
  TFormatInfo& operator=(const TFormatInfo&) = delete;

  // Appends the literal text up to the next specifier and parses it; false
  // (after appending the rest of the format) when there is none.
  bool NextParam(const char* format, int byteLength);

  int ArgumentIndex() const { return mArgIndex; }
  // Where the current specifier ends: its conversion character, or the
  // closing percent sign of a numbered placeholder.
  int SpecifierEnd() const { return mSpecEnd; }
  int Kind() const { return mKind; }
  // The specifier from its percent sign to its conversion character; "%s"
  // for a numbered placeholder.
  const char* Specifier() const { return mSpecifier.c_str(); }
  int SpecifierLength() const { return mSpecifier.ByteLength(); }
  char Conversion() const { return Specifier()[SpecifierLength() - 1]; }
  // True for a specifier with nothing between "%" and the conversion.
  bool IsPlain() const { return SpecifierLength() == 2; }

  void Append(const char* bytes, int count) {
    if (count > 0) mResult.Append(bytes, count);
  }
  void AppendChar(char c) { mResult.Append(&c, 1); }
  // Appends printf output; nothing on a formatting error.
  void AppendPrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // 1 for "h" and 2 for "hh" just before the conversion, else 0.
  int ShortLength() const {
    const char* spec = Specifier();
    const int end = SpecifierLength() - 1;
    if (end < 2 || spec[end - 1] != 'h') return 0;
    return end - 2 > 0 && spec[end - 2] == 'h' ? 2 : 1;
  }
  // Writes the specifier for printf with flags, width and precision as the
  // caller wrote them, and the length letters and conversion given here.
  // Returns false when it does not fit.
  // The caller's own length letters, "*", "N$" and letters printf does not
  // know are dropped: printf would read a vararg of another width, or one
  // that is not passed, or meet an undefined conversion (undefined behaviour;
  // on x86_64 long is 64 bits); "h" and "hh" are applied to the value
  // instead (ShortLength).
  bool BuildSpec(char* out, int outSize, const char* length, char conversion) const;

  str TakeResult() { return mResult; }

 private:
  // The start of the next specifier, or -1 when there is none.
  int ParseSpec(const char* format, int byteLength);
  void AppendLiteral(const char* format, int from, int to);

  int mScanPos = 0;
  int mSpecEnd = -1;
  int mArgIndex = -1;
  int mNextArg = 1;
  str mSpecifier;
  str mResult;
  int mKind = 0;
};

// Rules shared by the argument types.
void HandleSigned(TFormatInfo& info, long long value, bool wide);
void HandleUnsigned(TFormatInfo& info, unsigned long long value, bool wide);
void HandlePointer(TFormatInfo& info, const void* pointer);
void HandleTextOf(TFormatInfo& info, const char* text, int byteLength);

// Appends the text one argument yields for the current specifier.
template <typename T>
std::enable_if_t<std::is_integral<T>::value> HandleType(TFormatInfo& info, T value) {
  if (std::is_signed<T>::value) {
    HandleSigned(info, static_cast<long long>(value), sizeof(T) > 4);
  } else {
    HandleUnsigned(info, static_cast<unsigned long long>(value), sizeof(T) > 4);
  }
}
template <typename T>
std::enable_if_t<std::is_enum<T>::value> HandleType(TFormatInfo& info, T value) {
  HandleType(info, static_cast<std::underlying_type_t<T>>(value));
}
void HandleType(TFormatInfo& info, double value);
void HandleType(TFormatInfo& info, const str& value);
void HandleType(TFormatInfo& info, const char* value);
void HandleType(TFormatInfo& info, char* value);
template <typename T>
void HandleType(TFormatInfo& info, T* pointer) {
  HandlePointer(info, static_cast<const void*>(pointer));
}

// "[address]" in lower-case hexadecimal, or "[null]".
str ConvertParamToStr(const void* pointer);
// The number the text starts with, read as str::ToFloat does.
long double ConvertParamToLongDouble(const char* text);

namespace detail {

template <typename T>
void Call(TFormatInfo& info, const void* arg) {
  HandleType(info, *static_cast<const T*>(arg));
}
using THandler = void (*)(TFormatInfo&, const void*);

// byteLength -1: up to the NUL.
str Run(const char* format, int byteLength, const THandler* handlers, const void* const* args, int count);

}  // namespace detail

// Argument k (k from 2 to the count) for a specifier numbered or counted k;
// every other number, 0 and surplus counts included, takes the first.
template <typename... Args>
str Format(const char* format, const Args&... args) {
  const detail::THandler handlers[] = {&detail::Call<Args>..., nullptr};
  const void* const values[] = {static_cast<const void*>(&args)..., nullptr};
  return detail::Run(format, -1, handlers, values, static_cast<int>(sizeof...(Args)));
}

template <typename... Args>
str Format(const str& format, const Args&... args) {
  const detail::THandler handlers[] = {&detail::Call<Args>..., nullptr};
  const void* const values[] = {static_cast<const void*>(&args)..., nullptr};
  return detail::Run(format.c_str(), format.ByteLength(), handlers, values, static_cast<int>(sizeof...(Args)));
}

template <typename Format_, typename... Args>
void AssignFormat(str& target, const Format_& format, const Args&... args) {
  target = Format(format, args...);
}

}  // namespace qmStrFormat
}  // namespace LS50

/*
 * Checks a printf-like formatter that knows the type of each argument and converts it to suit the
 * conversion letter, so that a mismatch such as %d with a string has a defined result. The early
 * tests fix the rules for choosing and converting arguments. The "MatchPrintf" tests then build
 * the expected text with snprintf at run time over tables of specifiers and values. The last ones
 * cover %n, very long results and the escaping of percent signs.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>

#include "core/base/str_format.h"

using LS50::str;
using LS50::qmStrFormat::Format;

namespace {

// An otherwise unknown class, so that pointers to it are formatted as addresses. The unscoped enum
// below is expected to print as its number.
struct TWidget {};
enum TPuzzleState { kPuzzleIdle = 0, kPuzzleSolved = 3 };

std::string S(const str& s) { return s.c_str(); }

// Gives bare lowercase digits; the tests add the "0x" of %p or the brackets of %s themselves.
std::string Hex(const void* p) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
  return buffer;
}

TEST(StrFormat, LiteralTextAndPercents) {
  EXPECT_EQ(S(Format("no specifiers here", 1)), "no specifiers here");
  EXPECT_EQ(S(Format("100%% done", 1)), "100% done");
  EXPECT_EQ(Format("", 1).DataId(), nullptr);
  EXPECT_EQ(S(Format("%d%%", 50)), "50%");
  // A percent sign with nothing after it is kept as text.
  EXPECT_EQ(S(Format("Progress: %d%", 7)), "Progress: 7%");
  // Pairs are consumed from the left, so "%%d" is an escaped percent followed by a plain letter
  // and takes no argument.
  EXPECT_EQ(S(Format("%%d is %d", 1)), "%d is 1");
  EXPECT_EQ(S(Format("tail %", 1)), "tail %");
}

TEST(StrFormat, ArgumentSelection) {
  EXPECT_EQ(S(Format("%2%-%1%", str("a"), str("b"))), "b-a");
  // When the arguments run out, selection starts again at the first one.
  EXPECT_EQ(S(Format("%s %s %s", "x", "y")), "x y x");
  // A position outside the argument list, here 0 or 9, falls back to the first argument.
  EXPECT_EQ(S(Format("%0% %1% %9%", 5, 6)), "5 5 5");
  EXPECT_EQ(S(Format("%2% of %1%", 10, 3)), "3 of 10");
  EXPECT_EQ(S(Format("%12%", 4)), "%12%");  // one digit only, and no conversion follows
  // A positional item does not advance the running order: the last %d still takes the second
  // argument, not a third one.
  EXPECT_EQ(S(Format("%d %2% %d", 1, 2)), "1 2 2");
  EXPECT_EQ(S(Format(str("%s=%d"), str("k"), 9)), "k=9");
}

struct Case {
  const char* format;
  std::string expected;
};

TEST(StrFormat, IntegerArguments) {
  // The value -42 meets each conversion: %x and %u show its 32-bit pattern, 4294967296 - 42 =
  // 4294967254, and %.1f turns it into a floating value first. The '*' is ignored and consumes no
  // argument.
  const Case cases[] = {
      {"%d", "-42"}, {"%5d", "  -42"}, {"%s", "-42"}, {"%5s", "  -42"}, {"%-5s|", "-42  |"},
      {"%x", "ffffffd6"}, {"%u", "4294967254"}, {"%ld", "-42"}, {"%.1f", "-42.0"},
      {"%Lf", "-42.000000"}, {"%e", "-4.200000e+01"}, {"%n", ""}, {"%*d", "-42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(S(Format(c.format, -42)), c.expected);
  }
  EXPECT_EQ(S(Format("%s", 7u)), "7");
  // The conversion letter decides on the sign, not the argument type, so the highest unsigned
  // value reads as -1.
  EXPECT_EQ(S(Format("%d", 4294967295u)), "-1");
  EXPECT_EQ(S(Format("%lu", 18446744073709551615ul)), "18446744073709551615");
  // The width comes from the argument: a 64-bit long prints 16 digits although the specifier has
  // no "l".
  EXPECT_EQ(S(Format("%x", -1L)), "ffffffffffffffff");
  EXPECT_EQ(S(Format("%c", 233)), "\xC3\xA9");
  // %c encodes the number as a code point; one that is negative or above 0x10FFFF adds nothing.
  EXPECT_EQ(S(Format("[%c]", -5)), "[]");
  EXPECT_EQ(S(Format("[%c]", 0x110000)), "[]");
  EXPECT_EQ(S(Format("%s/%d", kPuzzleSolved, kPuzzleSolved)), "3/3");
  EXPECT_EQ(S(Format("%c", static_cast<unsigned char>('A'))), "A");
}

TEST(StrFormat, FloatingArguments) {
  // Integer conversions cut the fraction, so 2.5 becomes 2, and %c then emits the character with
  // code 2. %s prints like %f.
  const Case cases[] = {
      {"%s", "2.500000"}, {"%f", "2.500000"}, {"%.2f", "2.50"}, {"%d", "2"}, {"%x", "2"},
      {"%c", "\x02"}, {"%g", "2.5"}, {"%Lg", "2.5"}, {"%8.3e", "2.500e+00"}, {"%-10s|", "2.500000  |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(S(Format(c.format, 2.5f)), c.expected);
    EXPECT_EQ(S(Format(c.format, 2.5)), c.expected);
  }
  EXPECT_EQ(S(Format("%d", -2.9)), "-2");
  // Casting such a double straight to int is undefined in C++, so the formatter must limit the
  // value first. NaN becomes 0.
  EXPECT_EQ(S(Format("%d", 1e30)), "2147483647");
  EXPECT_EQ(S(Format("%d", std::nan(""))), "0");
}

TEST(StrFormat, StringArguments) {
  // Numeric conversions parse the leading digits: "42abc" is 42, and 42 in hexadecimal is 2a. %c
  // takes the first character.
  const Case cases[] = {
      {"%d", "42"}, {"%s", "42abc"}, {"%c", "4"}, {"%.2f", "42.00"}, {"%7s", "  42abc"}, {"%x", "2a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(S(Format(c.format, str("42abc"))), c.expected);
  }
  EXPECT_EQ(S(Format("%.2f", str("0.5"))), "0.50");
  EXPECT_EQ(S(Format("%Lf", str("0.5"))), "0.500000");
  EXPECT_EQ(S(Format("%d", str("abc"))), "0");
  EXPECT_EQ(S(Format("[%s]", str())), "[]");
  EXPECT_EQ(S(Format("%c", str("\xE2\x82\xAC!"))), "\xE2\x82\xAC");
  EXPECT_EQ(S(Format("%-6ws|", "ab")), "ab    |");
  EXPECT_EQ(S(Format("%ls", "wide")), "wide");
  EXPECT_EQ(S(Format("%c", "\xC3\xA9t\xC3\xA9")), "\xC3\xA9");
  EXPECT_EQ(S(Format("%Lf", "1.5")), "1.500000");
  const char* text = "t";
  // With a plain char pointer %lx prints the address, whereas a str given to %x is parsed as a
  // number.
  EXPECT_EQ(S(Format("%lx", text)), Hex(text));
  char buffer[] = "m";
  EXPECT_EQ(S(Format("%s", buffer)), "m");
  // The brackets belong to the format here. A null char pointer prints "(null)", a null str prints
  // nothing.
  EXPECT_EQ(S(Format("[%s]", static_cast<const char*>(nullptr))), "[(null)]");
}

TEST(StrFormat, PointerArguments) {
  TWidget widget;
  TWidget* none = nullptr;
  EXPECT_EQ(S(Format("%c", &widget)), "#");
  // These brackets come from the formatter, which wraps pointers printed with %s.
  EXPECT_EQ(S(Format("%s", none)), "[null]");
  EXPECT_EQ(S(Format("%s", &widget)), "[" + Hex(&widget) + "]");
  EXPECT_EQ(S(Format("%x", &widget)), Hex(&widget));
  EXPECT_EQ(S(Format("%p", &widget)), "0x" + Hex(&widget));
  EXPECT_EQ(S(Format("%s", static_cast<void*>(nullptr))), "[null]");
  EXPECT_EQ(S(LS50::qmStrFormat::ConvertParamToStr(&widget)), "[" + Hex(&widget) + "]");
}

// Integer conversions must print exactly what printf prints, for every
// combination of flags, width and precision.
TEST(StrFormat, IntegerConversionsMatchPrintf) {
  const char* specs[] = {"%d", "%i", "%u", "%x", "%X", "%o", "%5d", "%-5d|", "%05d", "%+d", "% d", "%+ d",
                         "%.3d", "%8.3d", "%-8.3x|", "%08.3d", "%#x", "%#X", "%#o", "%#08x", "%.0d", "%.0x",
                         "%#.0o", "%-+6d|", "%0-6d|", "%'d", "%lld", "%hx", "%hd", "%hhu", "%5hhd", "%zu",
                         "%3$d", "%1$5d", "%40d"};
  const int values[] = {0, 1, -1, 7, 42, -42, 255, 65535, 70000, 123456789, INT_MAX, INT_MIN};
  for (const char* spec : specs) {
    // The form printf is given an int with: "h" and "hh" kept, the length
    // letters of other widths, '*' and the argument position "N$" dropped.
    std::string sane;
    for (const char* c = spec; *c; ++c) {
      // Removes the position digits already copied: "%3$d" has become "%3", loses the 3 and ends
      // as "%d". The leading '%' stops the loop, so back() is not called on an empty string.
      if (*c == '$') {
        while (std::isdigit(static_cast<unsigned char>(sane.back()))) sane.pop_back();
      } else if (!std::strchr("lzjtqL*", *c)) {
        sane += *c;
      }
    }
    for (int v : values) {
      SCOPED_TRACE(testing::Message() << spec << " " << v);
      char expected[128];
      std::snprintf(expected, sizeof expected, sane.c_str(), v);
      EXPECT_EQ(S(Format(spec, v)), expected);
      std::snprintf(expected, sizeof expected, sane.c_str(), static_cast<unsigned>(v));
      EXPECT_EQ(S(Format(spec, static_cast<unsigned>(v))), expected);
    }
  }
  const long long wide[] = {0, -1, LLONG_MIN, LLONG_MAX, 1ll << 40};
  for (long long v : wide) {
    char expected[128];
    // printf needs "ll" to read these values, while the format below goes without it because the
    // argument type is known.
    std::snprintf(expected, sizeof expected, "%+025lld|%-#20llx|%llo", v, v, v);
    EXPECT_EQ(S(Format("%+025d|%-#20x|%o", v, v, v)), expected);
    // "h" narrows a wide value as it narrows an int.
    std::snprintf(expected, sizeof expected, "%hd|%hhx", static_cast<int>(v), static_cast<int>(v));
    EXPECT_EQ(S(Format("%hd|%hhx", v, v)), expected);
  }
  // 70000 - 65536 = 4464 and 300 - 256 = 44. The double is cut to 70000 before it is narrowed.
  EXPECT_EQ(S(Format("%hd|%hhd|%hx|%hd", 70000, 300, -1, 70000.5)), "4464|44|ffff|4464");
}

TEST(StrFormat, FloatConversionsMatchPrintf) {
  const char* specs[] = {"%f", "%e", "%E", "%g", "%G", "%.2f", "%.0f", "%10.3f", "%-10.3f|", "%010.3f", "%+f",
                         "% f", "%+.1e", "%.0e", "%.3g", "%.0g", "%12g|", "%-012.4G|", "%#.0f", "%#g", "%.40f"};
  // Includes negative zero, infinities, NaN and exact halves such as 2.5, where rounding rules
  // show.
  const double values[] = {0.0, -0.0, 0.5, -0.5, 2.5, 0.125, 1.0 / 3.0, -2.0 / 3.0, 3.14159, 1e-5, 123456789.0,
                           1e21, -1e-300, 1e300, 9.9999996, 0.00015, 100000.0, 1e6, INFINITY, -INFINITY, NAN};
  for (const char* spec : specs) {
    for (double v : values) {
      SCOPED_TRACE(testing::Message() << spec << " " << v);
      // The longest result is 1e300 with "%.40f": 301 digits, a point and 40 decimals, well within
      // 512.
      char expected[512];
      std::snprintf(expected, sizeof expected, spec, v);
      EXPECT_EQ(S(Format(spec, v)), expected);
    }
  }
}

TEST(StrFormat, TextConversionsMatchPrintf) {
  const char* specs[] = {"%s", "%5s", "%-5s|", "%.2s", "%-6.1s|", "%05s", "%+s", "% #s", "%10.3s", "%.0s|", "%ws"};
  // The last text has 3 characters in 5 bytes. Width and precision count bytes as in printf, so
  // "%5s" adds no padding and "%-6.1s" keeps only half of the first character.
  const char* texts[] = {"", "ab", "abcdef", "\xC3\xA9t\xC3\xA9"};
  for (const char* spec : specs) {
    std::string sane;
    for (const char* c = spec; *c; ++c) {
      if (*c != 'w') sane += *c;
    }
    for (const char* text : texts) {
      SCOPED_TRACE(testing::Message() << spec << " " << text);
      char expected[128];
      std::snprintf(expected, sizeof expected, sane.c_str(), text);
      EXPECT_EQ(S(Format(spec, text)), expected);
      EXPECT_EQ(S(Format(spec, str(text))), expected);
    }
  }
}

// %n must never store anything, whatever argument it is given.
TEST(StrFormat, PercentNWritesNothing) {
  int target = 12345;
  EXPECT_EQ(S(Format("a%nb", &target)), "ab");
  EXPECT_EQ(target, 12345);
  // An integer that could be taken for an address: a formatter that passed it on to a real %n
  // would write there.
  EXPECT_EQ(S(Format("a%nb", 0x1000)), "ab");
  EXPECT_EQ(S(Format("a%hhnb", str("x"))), "ab");
}

TEST(StrFormat, ManyArgumentsAndLongResults) {
  EXPECT_EQ(S(Format("%d %d %d %d %s %f %u %d %d %f %d %u", 1, 2, 3, 4, "t", 0.5f, 6u, 7, 8, 0.25f, 9, 10u)),
            "1 2 3 4 t 0.500000 6 7 8 0.250000 9 10");
  const std::string big(3000, 'q');
  str result = Format("%s|%s", big.c_str(), big.c_str());
  EXPECT_EQ(result.ByteLength(), 6001);
  EXPECT_EQ(S(Format("%5000d|", 1)).size(), 5001u);
  // A width this large makes the conversion produce nothing, while the text around it stays.
  EXPECT_EQ(S(Format("[%999999999d]", 1)), "[]");
  str target("old");
  LS50::qmStrFormat::AssignFormat(target, "%d,%d", 1, 2);
  // The old text is replaced, not extended.
  EXPECT_EQ(S(target), "1,2");
}

TEST(StrFormat, EscapePercents) {
  EXPECT_EQ(S(LS50::EscapePercents("100%")), "100%%");
  // Format without arguments still turns "%%" into "%", so escaping and formatting cancel out.
  EXPECT_EQ(S(Format(LS50::EscapePercents("100%"))), "100%");
  EXPECT_EQ(S(Format(LS50::EscapePercents("50% of %d and %s"), 1)), "50% of %d and %s");
  str plain("no percent");
  // With nothing to escape the same buffer is returned and no copy is made.
  EXPECT_EQ(LS50::EscapePercents(plain).DataId(), plain.DataId());
  // Without arguments a specifier stays in the text as written.
  EXPECT_EQ(S(Format("%d left")), "%d left");
}

}  // namespace

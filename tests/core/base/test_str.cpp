/*
 * Exercises a UTF-8 string whose indexes, lengths and search results count characters, while
 * ByteLength() counts bytes. Copies share one buffer, identified by DataId(), until one of them is
 * changed, so the edit tests keep a second handle and check that its text survives. Indexed reads
 * go through a position cache; several tests read first and edit afterwards to show that no stale
 * position is used. The thread tests at the end combine both ideas: handles on one buffer are read
 * and edited from several threads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "core/base/str.h"
#include "core/base/thread_id.h"

using LS50::str;

namespace {

// The four characters take 1, 2, 3 and 4 bytes, so they start at byte offsets 0, 1, 3 and 6 of 10.
// An index mistaken for a byte offset therefore gives a wrong answer from the third character on.
const char* kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀

TEST(StrNull, BehavesAsEmpty) {
  str s;
  EXPECT_STREQ(s.c_str(), "");
  EXPECT_EQ(s.Length(), 0);
  EXPECT_EQ(s.ByteLength(), 0);
  EXPECT_EQ(s.GetChar(0), 0u);
  EXPECT_EQ(s.FindChar('a'), -1);
  EXPECT_EQ(s.Find("a"), -1);
  EXPECT_EQ(s.FindFirstOf("a"), -1);
  // The null string has no buffer at all, which shows as a null DataId(); it still compares equal
  // to str("").
  EXPECT_EQ(s.Substr(0).DataId(), nullptr);
  EXPECT_TRUE(s == str(""));
  EXPECT_TRUE(s < str("a"));
  EXPECT_TRUE(s.IsAscii());
  EXPECT_EQ(str(static_cast<const char*>(nullptr)).ByteLength(), 0);
}

TEST(StrUtf8, CountsAndIndexesCharacters) {
  str s(kMixed);
  EXPECT_EQ(s.Length(), 4);
  EXPECT_EQ(s.ByteLength(), 10);
  EXPECT_EQ(s.GetChar(0), 'a');
  EXPECT_EQ(s.GetChar(1), 0xE9u);
  EXPECT_EQ(s.GetChar(2), 0x20ACu);
  EXPECT_EQ(s.GetChar(3), 0x1F600u);
  // A negative index counts from the end: -1 becomes 4 - 1 = 3. An index equal to the length reads
  // as 0 and is not an error.
  EXPECT_EQ(s.GetChar(-1), 0x1F600u);
  EXPECT_EQ(s.GetChar(4), 0u);
  // Walking backwards and forwards again through the cache.
  EXPECT_EQ(s.GetChar(2), 0x20ACu);
  EXPECT_EQ(s.GetChar(1), 0xE9u);
  EXPECT_EQ(s.GetChar(3), 0x1F600u);
}

TEST(StrUtf8, EncodesCodePoints) {
  // The values sit on both sides of each change in encoded size, for instance 0x7FF with two bytes
  // and 0x800 with three. A byte count of 0 marks code points that the encoder refuses.
  struct Case {
    unsigned int cp;
    int bytes;
  } cases[] = {{0x41, 1}, {0xE9, 2}, {0x7FF, 2}, {0x800, 3}, {0x20AC, 3}, {0xFEFF, 0},
               {0xFFFE, 0}, {0xFFFF, 0}, {0x10000, 4}, {0x10FFFF, 4}, {0x110000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp);
    char out[4] = {};
    EXPECT_EQ(LS50::EncodeUTF8(c.cp, out), c.bytes);
    str s(c.cp);
    EXPECT_EQ(s.ByteLength(), c.bytes);
    if (c.bytes) {
      EXPECT_EQ(LS50::DecodeUTF8(s.c_str()), c.cp);
      EXPECT_EQ(s.Length(), 1);
    } else {
      // A refused code point yields the null string, not a buffer holding an empty text.
      EXPECT_EQ(s.DataId(), nullptr);
    }
  }
}

TEST(StrUtf8, DecodeRejectsBrokenSequences) {
  // In order: a continuation byte with no lead, a lead followed by a plain letter, and a four-byte
  // sequence cut after two bytes. Each decodes to 0, the same value as the end of the text.
  EXPECT_EQ(LS50::DecodeUTF8("\x80"), 0u);
  EXPECT_EQ(LS50::DecodeUTF8("\xC3" "A"), 0u);
  EXPECT_EQ(LS50::DecodeUTF8("\xF0\x9F"), 0u);
  EXPECT_EQ(LS50::DecodeUTF8(""), 0u);
  EXPECT_EQ(LS50::ToLowerChar('Q'), static_cast<unsigned int>('q'));
  // Outside ASCII the result is 0, not the unchanged character, so a caller cannot use it
  // unchecked as the folded form.
  EXPECT_EQ(LS50::ToLowerChar(0xC9), 0u);
  EXPECT_TRUE(LS50::IsDigitChar('7'));
  EXPECT_FALSE(LS50::IsDigitChar('a'));
}

// A multi-byte lead byte at the very end must never step past the NUL: the
// cut character counts as one and ends at the NUL.
TEST(StrUtf8, TruncatedLeadByteStaysInsideText) {
  // The column "last" is what GetChar(-1) returns: 0 for a cut sequence, but 'y' in the final
  // case, where the stray byte in the middle counts as one character of its own.
  struct Case {
    const char* text;
    int length;
    unsigned int last;
  } cases[] = {{"ab\xF0", 3, 0}, {"ab\xE2\x82", 3, 0}, {"\xC3", 1, 0}, {"x\x80y", 3, 'y'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Exactly sized heap copy, so a read past the NUL would be caught by ASan.
    const size_t n = std::strlen(c.text);
    char* copy = new char[n + 1];
    std::memcpy(copy, c.text, n + 1);
    str s(copy, static_cast<int>(n));
    // Freed before the first read, so the str must hold its own copy of the bytes.
    delete[] copy;
    EXPECT_EQ(s.Length(), c.length);
    EXPECT_EQ(s.GetChar(-1), c.last);
    EXPECT_EQ(s.GetChar(c.length), 0u);
    // Where more than one character exists the first is a single byte, so dropping it leaves n - 1
    // bytes. A lone cut character leaves nothing.
    EXPECT_EQ(s.Substr(1).ByteLength(), c.length > 1 ? static_cast<int>(n) - 1 : 0);
    EXPECT_EQ(s.Find("zz"), -1);
    str t = s;
    // Removes the whole cut character: for "ab\xE2\x82" both trailing bytes go and the length
    // falls from 3 to 2.
    t.Erase(-1);
    EXPECT_EQ(t.Length(), c.length - 1);
  }
}

// Reading backwards goes through the cache's backward walk; on text that is
// not well-formed it must still agree with a fresh forward read.
TEST(StrUtf8, BackwardWalkAgreesWithForward) {
  const char* texts[] = {kMixed, "a\x80" "b\x80\x80" "c", "\xC3\xA9\x80x\xE2\x82\xAC", "ab\xF0" "cdef", "\x80\x80\x80"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    str s(text);
    const int length = s.Length();
    for (int i = length - 1; i >= 0; --i) {
      // The right-hand str is built anew for each index, so its read cannot depend on a position
      // cached by an earlier one.
      EXPECT_EQ(s.GetChar(i), str(text).GetChar(i)) << i;
      EXPECT_STREQ(s.Substr(i, 1).c_str(), str(text).Substr(i, 1).c_str()) << i;
    }
  }
  // Random byte soup, read at random indexes through one cache.
  const char alphabet[] = {'a', '\x80', '\xBF', '\xC3', '\xE2', '\xF0'};
  // A fixed seed repeats the same texts and indexes on each run, so a failing "round:index" can be
  // reproduced.
  unsigned int seed = 12345;
  // The shift drops the low bits, which repeat quickly in a generator of this kind. Unsigned
  // overflow wraps by definition.
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 300; ++round) {
    std::string text;
    // At least one byte, so that the length is not 0 when it serves as the divisor below.
    const int bytes = 1 + static_cast<int>(next() % 12);
    for (int i = 0; i < bytes; ++i) text += alphabet[next() % sizeof alphabet];
    str s(text.c_str());
    const int length = s.Length();
    for (int step = 0; step < 20; ++step) {
      const int i = static_cast<int>(next() % static_cast<unsigned>(length));
      ASSERT_EQ(s.GetChar(i), str(text.c_str()).GetChar(i)) << round << ":" << i;
    }
  }
}

TEST(StrSearch, FindChar) {
  str s("hello");
  // In "hello" the letter stands at 2 and 3. kEndOfMatch reports the index after the match, 2 + 1
  // = 3, and kAnchored accepts a match only at the start index. With kReverse a start of 100 is
  // cut back to the text, while a start of 1 leaves only 'e' and 'h' to look at. A start of -2
  // means 5 - 2 = 3.
  struct Case {
    int flags;
    int start;
    int expected;
  } cases[] = {
      {0, str::kDefaultStart, 2},
      {str::kReverse, str::kDefaultStart, 3},
      {str::kEndOfMatch, str::kDefaultStart, 3},
      {str::kAnchored, 0, -1},
      {str::kAnchored, 2, 2},
      {0, 4, -1},
      {str::kReverse, 100, 3},
      {str::kReverse, 1, -1},
      {0, -2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flags << " " << c.start);
    EXPECT_EQ(s.FindChar('l', c.flags, c.start), c.expected);
  }
  EXPECT_EQ(s.FindChar('L', str::kNoCase), 2);
  EXPECT_EQ(s.FindChar('L'), -1);
  EXPECT_EQ(str(kMixed).FindChar(0x20AC), 2);
}

TEST(StrSearch, Find) {
  str s("hello");
  // For a reverse search the start is the highest index at which a match may begin, so "l" from 2
  // finds 2 and not 3. An empty needle matches right at the start index.
  struct Case {
    const char* needle;
    str::TFlags flags;
    int start;
    int expected;
  } cases[] = {
      {"LL", str::kNoCase, str::kDefaultStart, 2},
      {"LL", str::TFlags(str::kNoCase, str::kEndOfMatch), str::kDefaultStart, 4},
      {"LL", 0, str::kDefaultStart, -1},
      {"lo", 0, 4, -1},
      {"lo", 0, 3, 3},
      {"l", str::kReverse, str::kDefaultStart, 3},
      {"l", str::kReverse, 2, 2},
      {"he", str::kAnchored, 1, -1},
      {"el", str::kAnchored, 1, 1},
      {"hello!", 0, str::kDefaultStart, -1},
      {"", 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.needle);
    EXPECT_EQ(s.Find(c.needle, c.flags, c.start), c.expected);
  }
  // Folding for a caseless search must work on a copy; the caller's needle keeps its capitals.
  str needle("LL");
  s.Find(needle, str::kNoCase);
  EXPECT_STREQ(needle.c_str(), "LL");
  str mixed(kMixed);
  EXPECT_EQ(mixed.Find("\xE2\x82\xAC"), 2);
  EXPECT_EQ(mixed.Find("A\xC3\xA9", str::kNoCase), 0);
  EXPECT_EQ(mixed.Find("\xF0\x9F\x98\x80", str::kReverse), 3);
  // A lead byte swallows the next two bytes: a match inside it is no match.
  str broken("\xE2" "abcd");
  EXPECT_EQ(broken.Find("ab"), -1);
  // The lead byte with 'a' and 'b' forms character 0, which makes 'c' character 1.
  EXPECT_EQ(broken.Find("cd"), 1);
  EXPECT_EQ(broken.Find("CD", str::kNoCase), 1);
  EXPECT_EQ(broken.Find("AB", str::kNoCase), -1);
  EXPECT_EQ(str("\xC3\xA9t\xC3\xA9 \xC3\xA9T\xC3\xA9").Find("T\xC3\xA9", str::kNoCase, 2), 5);
  EXPECT_EQ(str("Needle nEEDLE").Find("needle", str::kNoCase, 1), 7);
  EXPECT_EQ(str("a.b.c").Find(".C", str::kNoCase), 3);
  // Candidates in either case, in text order, and needles too long to fold
  // on the stack.
  const std::string longText = std::string(200, 'a') + "B" + std::string(200, 'A');
  const struct {
    std::string text, needle;
    int expected;
  } noCase[] = {
      {"nNnnNeEdLx nEEDLE", "needle", 11},
      {"NnNnNnEEDLE", "NEEDLE", 5},
      {longText, std::string(150, 'A') + "b", 50},
      {longText, "b" + std::string(150, 'a'), 200},
      {longText, "b" + std::string(201, 'a'), -1},
  };
  for (const auto& c : noCase) {
    SCOPED_TRACE(c.needle);
    EXPECT_EQ(str(c.text.c_str()).Find(str(c.needle.c_str()), str::kNoCase), c.expected);
  }
  str repeated("xx needle xx needle");
  // The first needle begins at 3, so a start of 4 skips it and finds the one at 13. The end of the
  // first match is 3 + 6 = 9.
  EXPECT_EQ(repeated.Find("needle", 0, 4), 13);
  EXPECT_EQ(repeated.Find("needle", str::kEndOfMatch), 9);
}

TEST(StrSearch, FindFirstOf) {
  str s("path/to\\file.txt");
  EXPECT_EQ(s.FindFirstOf("\\/"), 4);
  EXPECT_EQ(s.FindFirstOf("\\/", 5), 7);
  EXPECT_EQ(s.FindFirstOf("\\/", 8), -1);
  EXPECT_EQ(s.FindFirstOf(""), -1);
  // The set is compared by whole characters, so the four-byte one matches as a unit and gives
  // index 3, not byte offset 6.
  EXPECT_EQ(str(kMixed).FindFirstOf("\xF0\x9F\x98\x80" "z"), 3);
}

TEST(StrEdit, Replace) {
  // With kAll the search goes on after the inserted text: "aaa" with "aa" for "a" ends at six
  // letters and does not feed on its own output. Without kAll one match is replaced, the first or,
  // with kReverse, the last. An empty needle changes nothing.
  struct Case {
    const char* text;
    const char* needle;
    const char* replacement;
    str::TFlags flags;
    const char* expected;
  } cases[] = {
      {"banana", "a", "bb", str::kAll, "bbbnbbnbb"},
      {"banana", "a", "", str::kAll, "bnn"},
      {"banana", "a", "o", 0, "bonana"},
      {"banana", "a", "o", str::kReverse, "banano"},
      {"banana", "a", "o", str::TFlags(str::kReverse, str::kAll), "bonono"},
      {"aaa", "a", "aa", str::kAll, "aaaaaa"},
      {"Hello", "h", "J", str::kNoCase, "Jello"},
      {"x%y%", "%", "%%", str::kAll, "x%%y%%"},
      {"", "a", "b", str::kAll, ""},
      {"abc", "", "", str::kAll, "abc"},
      {"a\xC3\xA9" "b\xC3\xA9", "\xC3\xA9", "\xE2\x82\xAC", str::kAll, "a\xE2\x82\xAC" "b\xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    str s(c.text);
    // Shares the buffer with s, so an in-place edit would show up in this handle.
    str copy = s;
    s.Replace(c.needle, c.replacement, c.flags);
    EXPECT_STREQ(s.c_str(), c.expected);
    EXPECT_EQ(s.ByteLength(), static_cast<int>(std::strlen(c.expected)));
    // The length is compared with that of a newly built str, which would expose a count left over
    // from before the edit.
    EXPECT_EQ(s.Length(), str(c.expected).Length());
    EXPECT_STREQ(copy.c_str(), c.text);
  }
  str s("banana");
  s.Replace("a", "bb", str::kAll);
  EXPECT_EQ(s.Length(), 9);
}

TEST(StrEdit, Substr) {
  str s("h\xC3\xA9llo");
  // A count of -1 means up to the end, and one that is too large is cut to fit. Any other negative
  // count, a count of 0 or an index at the end gives the null string.
  struct Case {
    int index;
    int count;
    const char* expected;  // null: the null string
  } cases[] = {{1, -1, "\xC3\xA9llo"}, {1, 100, "\xC3\xA9llo"}, {1, -2, nullptr}, {5, 1, nullptr},
               {-2, 1, "l"}, {0, 2, "h\xC3\xA9"}, {1, 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << "," << c.count);
    str sub = s.Substr(c.index, c.count);
    if (c.expected) {
      EXPECT_STREQ(sub.c_str(), c.expected);
      EXPECT_EQ(sub.Length(), str(c.expected).Length());
    } else {
      EXPECT_EQ(sub.DataId(), nullptr);
    }
  }
}

TEST(StrEdit, Erase) {
  // Index -3 becomes 5 - 3 = 2, and -10 is raised to 0. An index at the end erases nothing.
  struct Case {
    int index;
    int count;
    const char* expected;
  } cases[] = {{-3, -1, "he"}, {1, 2, "hlo"}, {-10, 1, "ello"}, {5, 1, "hello"}, {0, 100, ""}, {4, 1, "hell"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << "," << c.count);
    str s("hello");
    str copy = s;
    s.Erase(c.index, c.count);
    EXPECT_STREQ(s.c_str(), c.expected);
    EXPECT_EQ(s.Length(), static_cast<int>(std::strlen(c.expected)));
    EXPECT_STREQ(copy.c_str(), "hello");
  }
  str m(kMixed);
  m.GetChar(3);  // fill the cache past the edit
  m.Erase(1, 1);
  // The last character moved from byte offset 6 to 4 when the two-byte one was erased; a cached
  // offset of 6 would now point into its middle.
  EXPECT_EQ(m.GetChar(2), 0x1F600u);
  EXPECT_EQ(m.ByteLength(), 8);
}

TEST(StrEdit, Insert) {
  // An index past the end appends, and -1 becomes 2 - 1 = 1, so the text goes in before the last
  // character.
  struct Case {
    int index;
    const char* other;
    const char* expected;
  } cases[] = {{0, "x", "xab"}, {5, "x", "abx"}, {1, "xy", "axyb"}, {-1, "x", "axb"}, {1, "", "ab"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    str s("ab");
    str copy = s;
    s.Insert(c.index, c.other);
    EXPECT_STREQ(s.c_str(), c.expected);
    EXPECT_EQ(s.Length(), static_cast<int>(std::strlen(c.expected)));
    EXPECT_STREQ(copy.c_str(), "ab");
  }
  str m(kMixed);
  m.GetChar(3);
  m.Insert(1, "\xC3\xA9");
  EXPECT_EQ(m.Length(), 5);
  // The insertion moves the last character from index 3 to 4 and from byte offset 6 to 8, which
  // the positions cached above must not hide.
  EXPECT_EQ(m.GetChar(4), 0x1F600u);
  EXPECT_EQ(m.GetChar(1), 0xE9u);
}

TEST(StrEdit, AppendAndConcatenate) {
  str a("ab");
  str b = a;
  b += "cd";
  b.AppendChar(0xE9);
  // Neither 0 nor 0xFFFF has an encoding here, so both calls leave the text as it is.
  b.AppendChar(0);
  b.AppendChar(0xFFFF);
  EXPECT_STREQ(a.c_str(), "ab");
  EXPECT_STREQ(b.c_str(), "abcd\xC3\xA9");
  EXPECT_EQ(b.Length(), 5);
  // Source and destination are the same string, so the bytes must stay readable while the buffer
  // grows. The next Append() repeats this with a pointer into the middle of it.
  b += b;
  EXPECT_STREQ(b.c_str(), "abcd\xC3\xA9" "abcd\xC3\xA9");
  b.Append(b.c_str() + 1, 2);
  // The doubled text is 2 * 6 = 12 bytes long, so the appended part starts at offset 12.
  EXPECT_EQ(std::string(b.c_str()).substr(12), "bc");
  str grown;
  for (int i = 0; i < 1000; ++i) grown += "xy";
  EXPECT_EQ(grown.Length(), 2000);
  EXPECT_STREQ((str("a") + str("b")).c_str(), "ab");
  // The number is added as a code point, not as decimal digits.
  EXPECT_STREQ((str("a") + 0x20ACu).c_str(), "a\xE2\x82\xAC");
  EXPECT_EQ((str() + str()).DataId(), nullptr);
  str lower("AbC\xC3\x89");
  str keep = lower;
  lower.ToLower();
  // Only ASCII letters are folded; the two bytes of the accented capital stay as they were.
  EXPECT_STREQ(lower.c_str(), "abc\xC3\x89");
  EXPECT_STREQ(keep.c_str(), "AbC\xC3\x89");
}

TEST(StrConvert, Numbers) {
  // The first argument is the character index at which parsing starts. Beyond the end the result
  // is 0.
  EXPECT_EQ(str("x=42").ToInt(2), 42);
  EXPECT_EQ(str("x=42").ToInt(9), 0);
  EXPECT_EQ(str("ff").ToULong(0, 16), 255ul);
  // Base 0 takes the base from the prefix, as strtoul does: "0x" selects 16.
  EXPECT_EQ(str("0x1f").ToULong(0, 0), 31ul);
  EXPECT_FLOAT_EQ(str("0.5").ToFloat(0), 0.5f);
  EXPECT_EQ(str().ToInt(0), 0);
  EXPECT_EQ(str("\xC3\xA9" "7").ToInt(1), 7);
  // Past int's range a number reads as the nearest end, never wrapped.
  EXPECT_EQ(str("2147483648").ToInt(), 2147483647);
  EXPECT_EQ(str("99999999999999999999999").ToInt(), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(str("-2147483649").ToInt(), -2147483647 - 1);
}

TEST(StrCompare, OrdersAndEquates) {
  EXPECT_LT(str("a").Compare("B", str::kNoCase), 0);
  EXPECT_GT(str("a").Compare("B"), 0);
  // Bytes from 0x80 up must compare as unsigned; as signed chars they would sort before the ASCII
  // letters.
  EXPECT_GT(str("\xC3\xA9").Compare("z"), 0);
  EXPECT_GT(str("\xC3\xA9").Compare("A"), 0);
  EXPECT_FALSE(str("\xC3\xA9").IsAscii());
  EXPECT_TRUE(str("").IsAscii());
  EXPECT_TRUE(str("abc") == str("abc"));
  EXPECT_TRUE(str("abc") != str("abd"));
  EXPECT_FALSE(str("abc") == str("ab"));
  EXPECT_TRUE(str("ab") < str("abc"));
  // Two separate buffers with equal text must hash alike, or hashed containers would miss equal
  // keys.
  EXPECT_EQ(std::hash<str>()(str("k")), std::hash<str>()(str("k")));
}

TEST(StrShare, CopiesShareUntilChanged) {
  str a("shared text");
  str b = a;
  EXPECT_EQ(a.DataId(), b.DataId());
  b += "!";
  EXPECT_NE(a.DataId(), b.DataId());
  EXPECT_STREQ(a.c_str(), "shared text");
  str c = a;
  // Assigning a handle to itself must not release the buffer it still uses.
  c = c;
  EXPECT_EQ(c.DataId(), a.DataId());
  str d(std::move(c));
  EXPECT_EQ(d.DataId(), a.DataId());
}

TEST(StrPrintf, UsesStackBufferAndFallsBack) {
  // The byte count is checked exactly, so a result that loses its last character to the
  // terminating NUL would fail.
  const std::string exact(4095, 'x');
  str s = str::Printf("%s", exact.c_str());
  EXPECT_EQ(s.ByteLength(), 4095);
  const std::string big(5000, 'y');
  str t = str::Printf("<%s>", big.c_str());
  EXPECT_EQ(t.ByteLength(), 5002);
  EXPECT_EQ(t.Length(), 5002);
  EXPECT_EQ(std::string(t.c_str()), "<" + big + ">");
  EXPECT_STREQ(str::Printf("%d-%s", 7, "z").c_str(), "7-z");
}

TEST(StrTrace, WritesOneLine) {
  testing::internal::CaptureStderr();
  LS50::Trace("line one");
  LS50::Trace(str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "line one\n\n");
}

// A thread that does not own a shared buffer reads through a private copy, so
// the owner's buffer and position cache stay untouched.
TEST(StrThreads, ForeignThreadCopiesBeforeIndexedRead) {
  LS50::RegisterThreadId();
  str owner("0123456789");
  str other = owner;
  owner.GetChar(7);
  const void* shared = owner.DataId();
  const void* seenByWorker = nullptr;
  unsigned int read = 0;
  std::thread worker([&] {
    LS50::RegisterThreadId();
    str mine = other;
    read = mine.GetChar(5);
    // Taken after the read, because it is the read that gives this handle its private copy.
    seenByWorker = mine.DataId();
  });
  worker.join();
  EXPECT_EQ(read, static_cast<unsigned int>('5'));
  EXPECT_NE(seenByWorker, shared);
  EXPECT_EQ(owner.DataId(), shared);
  EXPECT_EQ(other.DataId(), shared);
  // The owner itself reads in place.
  EXPECT_EQ(other.GetChar(3), static_cast<unsigned int>('3'));
  EXPECT_EQ(other.DataId(), shared);
}

// Handles on one buffer in two threads: the text never changes under the
// reader, and each thread's edits stay its own.
TEST(StrThreads, SharedBufferAcrossThreads) {
  str original("0123456789abcdefghij");
  str copies[4] = {original, original, original, original};
  std::thread workers[4];
  for (int t = 0; t < 4; ++t) {
    // The index is captured by value since the loop goes on changing t. Each worker uses only its
    // own element of copies, so threads share the buffer but no handle.
    workers[t] = std::thread([&copies, t] {
      for (int i = 0; i < 2000; ++i) {
        str local = copies[t];
        EXPECT_EQ(local.GetChar(5), static_cast<unsigned int>('5'));
        EXPECT_EQ(local.Find("ij"), 18);
        local += "!";
        // 20 characters plus the "!" added to the local handle; the next round starts again from
        // the unchanged copies[t].
        EXPECT_EQ(local.Length(), 21);
      }
    });
  }
  for (std::thread& w : workers) w.join();
  EXPECT_STREQ(original.c_str(), "0123456789abcdefghij");
}

}  // namespace

/*
 * Checks the Base64 coder against fixed texts and round trips, and the random generator against
 * known sequences and range limits. The table tests give each buffer one guard element beyond the
 * reserved size, so a write past that room shows as a changed guard. The sequence tests count
 * draws exactly: one draw more or less shifts the values that follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/base64.h"
#include "core/base/random.h"

using namespace LS50;

TEST(Base64, EncodesGroupsWithPadding) {
  struct Case { std::string bytes, text; };
  const Case cases[] = {{"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"},
                        {"Many hands", "TWFueSBoYW5kcw=="}, {std::string("\xff\xfe\0", 3), "//4A"}};
  for (const Case& c : cases) {
    // The guard also shows that no terminator is written: "M" gives four characters and index 4
    // must still hold '#'.
    std::vector<char> text(Base64EncodedSize(static_cast<int>(c.bytes.size())) + 1, '#');
    const int n = Base64Encode(text.data(), reinterpret_cast<const unsigned char*>(c.bytes.data()),
                               static_cast<int>(c.bytes.size()));
    EXPECT_EQ(std::string(text.data(), n), c.text);
    EXPECT_EQ(text[n], '#');  // nothing written past the text
  }
}

TEST(Base64, DecodesAndSizes) {
  struct Case { const char* text; int result; std::string bytes; };
  // Padding may be left out, and more text may follow a padded group: "TWE=" gives 2 bytes and
  // "TWFu" 3, hence 5. A lone last character, as in "TWFuT", holds six bits, too few for a byte.
  const Case cases[] = {
      {"TWFu", 3, "Man"}, {"TWE=", 2, "Ma"}, {"TWE", 2, "Ma"}, {"TQ==", 1, "M"}, {"TQ", 1, "M"},
      {"", 0, ""}, {"TWFueSBoYW5kcw==", 10, "Many hands"}, {"TWE=TWFu", 5, "MaMan"},
      // Not Base64: an error result, never a read outside the table.
      {"TW\xc3\xa9", -1, ""}, {"TWF\x80", -1, ""}, {"TW*u", -1, ""}, {"T===", -1, ""},
      {"TW=u", -1, ""}, {"=WFu", -1, ""}, {"TWFuT", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int count = static_cast<int>(std::strlen(c.text));
    std::vector<unsigned char> bytes(Base64DecodedSize(count) + 1, 0xAA);
    const int n = Base64Decode(bytes.data(), c.text, count);
    EXPECT_EQ(n, c.result);
    // As a string length, -1 would turn into a huge unsigned count.
    if (n >= 0) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.data()), n), c.bytes);
    }
    EXPECT_EQ(bytes.back(), 0xAA);
  }
  EXPECT_EQ(Base64DecodedSize(4), 3);
  EXPECT_EQ(Base64DecodedSize(3), 3);
  EXPECT_EQ(Base64DecodedSize(5), 6);
}

TEST(Base64, RoundTripsEveryByteValue) {
  unsigned char bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<unsigned char>(i);
  // Divided by 3 these lengths leave 2, 0 and 1 bytes, so each kind of last group is tried.
  for (int length : {254, 255, 256}) {
    std::vector<char> text(Base64EncodedSize(length));
    const int chars = Base64Encode(text.data(), bytes, length);
    std::vector<unsigned char> back(Base64DecodedSize(chars));
    ASSERT_EQ(Base64Decode(back.data(), text.data(), chars), length);
    EXPECT_EQ(std::memcmp(back.data(), bytes, length), 0);
  }
}

TEST(Random, ReferenceSequences) {
  TRandom bySeed;
  bySeed.Seed(5489);
  const uint32_t seedOutputs[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
  for (uint32_t expected : seedOutputs) EXPECT_EQ(bySeed.GetUInt(), expected);
  // The 10000th output of the reference generator seeded with 5489.
  for (int i = 5; i < 9999; ++i) bySeed.GetUInt();
  // Five draws above and 9994 in the loop make 9999 before this one.
  EXPECT_EQ(bySeed.GetUInt(), 4123659995u);

  TRandom byArray;
  const uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
  byArray.SeedByArray(key, 4);
  const uint32_t arrayOutputs[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
  for (uint32_t expected : arrayOutputs) EXPECT_EQ(byArray.GetUInt(), expected);
  // The published real outputs of the same generator start after 1000
  // words (printed with eight decimals, 32-bit resolution).
  for (int i = 5; i < 1000; ++i) byArray.GetUInt();
  TRandom copy = byArray;
  EXPECT_NEAR(copy.GetUInt() / 4294967296.0, 0.76275443, 5e-9);
  // RandomDouble spends two words: the top 27 bits of the first and 26 of the second form a 53-bit
  // fraction. The copy reads them ahead, leaving byArray in place.
  const uint32_t hi = copy.GetUInt() >> 5, lo = copy.GetUInt() >> 6;
  byArray.GetUInt();
  EXPECT_EQ(byArray.RandomDouble(), (hi * 67108864.0 + lo) / 9007199254740992.0);

  // Unseeded generators repeat one another.
  TRandom a, b;
  for (int i = 0; i < 700; ++i) ASSERT_EQ(a.GetUInt(), b.GetUInt());
}

TEST(Random, RangesAndFloats) {
  TRandom r;
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 10000; ++i) {
    EXPECT_EQ(r.RandRange(3, 3), 3);
    const int v = r.RandRange(0, 1);
    ASSERT_TRUE(v == 0 || v == 1);
    ++counts[v];
    const int w = r.RandRange(-5, 5);
    ASSERT_TRUE(w >= -5 && w <= 5);
    const float f = r.RandFloat();
    ASSERT_TRUE(f >= 0.0f && f < 1.0f);
  }
  EXPECT_NEAR(counts[0], 5000, 300);
  EXPECT_EQ(counts[2], 0);
  EXPECT_LT(TRandom::UIntToFloat(4294967295u), 1.0f);
  // As a float 4294967295 rounds up to 2^32, so a plain division would give 1.0 and leave the
  // half-open range.
  EXPECT_EQ(TRandom::UIntToFloat(4294967295u), std::nextafter(1.0f, 0.0f));
  EXPECT_EQ(TRandom::UIntToFloat(0), 0.0f);
}

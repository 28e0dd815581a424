/*
 * Checks the block cipher against fixed vectors, then the encryptor built around it. The cipher
 * works in place on two 32-bit halves, so each vector is split, enciphered, compared and
 * deciphered back. The encryptor is called twice per operation, first with a null buffer to learn
 * the size and then with a buffer of that size. The remaining cases cover how key text is
 * normalised and what comes back for a wrong key or damaged input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/files/blowfish.h"
#include "core/files/encryptor.h"

using namespace LS50;

namespace {

struct TVector {
  uint64_t key, plain, cipher;
};

// Published Blowfish known-answer vectors (8-byte keys).
const TVector kVectors[] = {
    {0x0000000000000000ull, 0x0000000000000000ull, 0x4EF997456198DD78ull},
    {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull, 0x51866FD5B85ECB8Aull},
    {0x3000000000000000ull, 0x1000000000000001ull, 0x7D856F9A613063F2ull},
    {0x1111111111111111ull, 0x1111111111111111ull, 0x2466DD878B963C9Dull},
    {0x0123456789ABCDEFull, 0x1111111111111111ull, 0x61F9C3802281B096ull},
    {0xFEDCBA9876543210ull, 0x0123456789ABCDEFull, 0x0ACEAB0FC6A0A28Dull},
};

TEST(Blowfish, MatchesTheKnownAnswerVectors) {
  for (const TVector& v : kVectors) {
    unsigned char key[8];
    // Key bytes go in most significant first: for 0x0123456789ABCDEF, i = 0 shifts by 56 and gives
    // 0x01, i = 7 shifts by 0 and gives 0xEF.
    for (int i = 0; i < 8; ++i) key[i] = static_cast<unsigned char>(v.key >> (56 - 8 * i));
    TBlowfish cipher;
    cipher.SetKey(key, 8);
    uint32_t left = static_cast<uint32_t>(v.plain >> 32), right = static_cast<uint32_t>(v.plain);
    cipher.Encipher(left, right);
    EXPECT_EQ((uint64_t(left) << 32) | right, v.cipher) << std::hex << v.key;
    // The halves still hold the cipher text from the call above, so this must bring back the plain
    // value.
    cipher.Decipher(left, right);
    EXPECT_EQ((uint64_t(left) << 32) | right, v.plain);
  }
}

TEST(Blowfish, ShortKeysAreUsedCyclically) {
  // Variable-key vector: key F0, plain FEDCBA9876543210.
  const unsigned char key[] = {0xF0};
  TBlowfish cipher;
  cipher.SetKey(key, 1);
  uint32_t left = 0xFEDCBA98, right = 0x76543210;
  cipher.Encipher(left, right);
  EXPECT_EQ(left, 0xF9AD597Cu);
  EXPECT_EQ(right, 0x49DB005Eu);
}

TEST(Encryptor, RawAndTextFormsRoundTripEveryLengthUpTo17) {
  TEncryptor cipher(str("Secret99Key0"));
  const std::string source = "abcdefghijklmnopq";
  for (bool text : {false, true}) {
    for (int n = 0; n <= 17; ++n) {
      // Padding always adds at least one byte, so a full block grows by another: n = 7 gives 8, n
      // = 8 gives 16 and n = 17 gives 24.
      const int padded = (n / 8 + 1) * 8;
      // Base64 turns each started group of three bytes into four characters, and one more byte
      // holds the NUL: 8 padded bytes give 10 / 3 * 4 + 1 = 13.
      const int expected = text ? (padded + 2) / 3 * 4 + 1 : padded;
      ASSERT_EQ(cipher.Encrypt(source.data(), n, nullptr, 0, text), expected) << n;
      std::vector<char> sealed(static_cast<size_t>(expected));
      ASSERT_EQ(cipher.Encrypt(source.data(), n, sealed.data(), expected, text), 0);
      EXPECT_EQ(cipher.GetLastLength(), expected);
      const int sealedLength = text ? expected - 1 : expected;  // the NUL is not fed back
      ASSERT_EQ(cipher.Decrypt(sealed.data(), sealedLength, nullptr, 0, text), n) << n;
      // The spare byte keeps data() a real pointer at n = 0, where an empty vector may return
      // null, the value used above to ask for the size.
      std::vector<char> plain(static_cast<size_t>(n) + 1);
      ASSERT_EQ(cipher.Decrypt(sealed.data(), sealedLength, plain.data(), n, text), 0);
      EXPECT_EQ(std::string(plain.data(), static_cast<size_t>(n)), source.substr(0, static_cast<size_t>(n)));
    }
  }
}

TEST(Encryptor, StringsRoundTripAndTheEmptyOneIsOneBlock) {
  TEncryptor cipher(str("Secret99Key0"));
  str sealed = cipher.EncryptString(str(""));
  EXPECT_EQ(sealed.ByteLength(), 12);  // one block as Base64
  EXPECT_STREQ(cipher.DecryptString(sealed).c_str(), "");
  str hello = cipher.EncryptString(str("héllo wörld"));
  EXPECT_STREQ(cipher.DecryptString(hello).c_str(), "héllo wörld");
}

TEST(Encryptor, KeyTextIsNormalisedUnlessLongKeysAreAllowed) {
  // Texts differing only in their last three characters key alike.
  TEncryptor a(str("ABCDEFGHIxyz")), b(str("ABCDEFGHI123"));
  EXPECT_STREQ(a.DecryptString(b.EncryptString(str("same"))).c_str(), "same");
  EXPECT_STREQ(TEncryptor::NormaliseKey(str("")).c_str(), TEncryptor::NormaliseKey(str("ké")).c_str());
  EXPECT_EQ(TEncryptor::NormaliseKey(str("short")).ByteLength(), 12);
  // Key texts outside the Base64 alphabet still key apart.
  TEncryptor dashA(str("hollow-lantern-a")), dashB(str("castle-keep-b"));
  EXPECT_STRNE(dashB.DecryptString(dashA.EncryptString(str("same"))).c_str(), "same");
  EXPECT_STREQ(dashA.DecryptString(dashA.EncryptString(str("same"))).c_str(), "same");
  // As given, a long key's tail matters.
  TEncryptor longA(str("ABCDEFGHIJKLMNOPxyz0"), true), longB(str("ABCDEFGHIJKLMNOPabc0"), true);
  unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  unsigned char outA[16], outB[16];
  // Eight plain bytes pad to 16, so each call fills its whole buffer and the comparison below
  // reads no unset byte.
  longA.Encrypt(bytes, 8, outA, 16, false);
  longB.Encrypt(bytes, 8, outB, 16, false);
  EXPECT_NE(std::string(reinterpret_cast<char*>(outA), 16), std::string(reinterpret_cast<char*>(outB), 16));
}

TEST(Encryptor, WrongKeyOrDamagedTextNeverReadsOutsideTheData) {
  TEncryptor right(str("Secret99Key0")), wrong(str("Other123Key0"));
  str sealed = right.EncryptString(str("player data"));
  EXPECT_STRNE(wrong.DecryptString(sealed).c_str(), "player data");
  // The set mixes empty and too short text, characters outside the alphabet, and a last entry that
  // decodes to exactly one block, so its padding is whatever deciphering yields.
  const char* damaged[] = {"", "A", "!!!!", "QUJD", "ÿÿÿÿÿÿÿÿ", "AAAAAAAAAAA="};
  for (const char* text : damaged) {
    str out = right.DecryptString(str(text));
    EXPECT_LE(out.ByteLength(), 16) << text;
  }
}

}  // namespace

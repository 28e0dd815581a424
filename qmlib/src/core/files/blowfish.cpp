/*
 * Enciphers and deciphers buffers with Blowfish in blocks of 8 bytes. SetKey must come first: it
 * rebuilds the tables from their initial values and mixes the key in, and both directions then
 * only read them. The buffer calls load each block as two big-endian words, run it through the
 * rounds and store it back, each block independent of the others.
 */
#include "core/files/blowfish.h"

#include <algorithm>
#include <cstring>

namespace LS50 {

namespace {

uint32_t ReadBigEndian(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void WriteBigEndian(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

}  // namespace

TBlowfish::TBlowfish() : mP(new uint32_t[18]) {
  for (auto& box : mS) box.reset(new uint32_t[256]);
  ResetTables();
}

// Needed before each new key, because SetKey overwrites the tables in place and would otherwise
// build on the previous key.
void TBlowfish::ResetTables() {
  const uint32_t* init[4] = {kBlowfishInitS0, kBlowfishInitS1, kBlowfishInitS2, kBlowfishInitS3};
  for (int i = 0; i < 4; ++i) std::copy(init[i], init[i] + 256, mS[i].get());
  std::copy(kBlowfishInitP, kBlowfishInitP + 18, mP.get());
}

// Each byte of x picks a word from its own box, the top byte from the first. The sums wrap modulo
// 2^32, as the cipher requires.
uint32_t TBlowfish::F(uint32_t x) const {
  return ((mS[0][x >> 24] + mS[1][(x >> 16) & 0xFF]) ^ mS[2][(x >> 8) & 0xFF]) + mS[3][x & 0xFF];
}

void TBlowfish::Encipher(uint32_t& left, uint32_t& right) const {
  uint32_t l = left, r = right;
  for (int i = 0; i < 16; ++i) {
    l ^= mP[i];
    r ^= F(l);
    std::swap(l, r);
  }
  // Undoes the swap of the last round, which must not count before the two closing words are mixed
  // in.
  std::swap(l, r);
  r ^= mP[16];
  l ^= mP[17];
  left = l;
  right = r;
}

// The same rounds as Encipher with the words of mP taken from last to first, which undoes it.
void TBlowfish::Decipher(uint32_t& left, uint32_t& right) const {
  uint32_t l = left, r = right;
  for (int i = 17; i > 1; --i) {
    l ^= mP[i];
    r ^= F(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= mP[1];
  l ^= mP[0];
  left = l;
  right = r;
}

void TBlowfish::SetKey(const unsigned char* key, int n) {
  ResetTables();
  if (n > 0) {
    int k = 0;
    for (int i = 0; i < 18; ++i) {
      uint32_t word = 0;
      for (int b = 0; b < 4; ++b) {
        // k runs on from word to word: a 3-byte key A B C gives A B C A, then B C A B.
        word = (word << 8) | key[k];
        k = (k + 1) % n;
      }
      mP[i] ^= word;
    }
  }
  // Each result is the input of the next call and replaces two table words at once, so later calls
  // already use the changed tables. The order is therefore fixed; 9 + 512 calls fill everything.
  uint32_t l = 0, r = 0;
  for (int i = 0; i < 18; i += 2) {
    Encipher(l, r);
    mP[i] = l;
    mP[i + 1] = r;
  }
  for (int s = 0; s < 4; ++s) {
    for (int i = 0; i < 256; i += 2) {
      Encipher(l, r);
      mS[s][i] = l;
      mS[s][i + 1] = r;
    }
  }
}

std::vector<unsigned char> TBlowfish::EncryptBuffer(const void* src, int n) {
  if (n < 0) n = 0;  // mends a negative length taken as a huge copy
  // Never 0, so there is always a count to read back: 13 bytes get 3 more, while 16 bytes get a
  // whole block of 8.
  const int fill = 8 - n % 8;
  std::vector<unsigned char> out(static_cast<size_t>(n + fill), static_cast<unsigned char>(fill));
  if (n > 0) std::memcpy(out.data(), src, static_cast<size_t>(n));
  for (size_t i = 0; i < out.size(); i += 8) {
    uint32_t l = ReadBigEndian(&out[i]), r = ReadBigEndian(&out[i + 4]);
    Encipher(l, r);
    WriteBigEndian(&out[i], l);
    WriteBigEndian(&out[i + 4], r);
  }
  return out;
}

std::vector<unsigned char> TBlowfish::DecryptBuffer(const void* src, int n) {
  if (n <= 0) return {};
  std::vector<unsigned char> buf(static_cast<size_t>((n + 7) / 8 * 8), 0);
  std::memcpy(buf.data(), src, static_cast<size_t>(n));
  for (size_t i = 0; i < buf.size(); i += 8) {
    uint32_t l = ReadBigEndian(&buf[i]), r = ReadBigEndian(&buf[i + 4]);
    Decipher(l, r);
    WriteBigEndian(&buf[i], l);
    WriteBigEndian(&buf[i + 4], r);
  }
  const int total = static_cast<int>(buf.size());
  // Read as signed, so a last byte of 0x80 or above turns negative and is refused below.
  const int fill = static_cast<signed char>(buf[static_cast<size_t>(total - 1)]);
  if (fill < 0 || fill > total) return {};
  buf.resize(static_cast<size_t>(total - fill));
  return buf;
}

}  // namespace LS50

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace LS50 {

extern const uint32_t kBlowfishInitP[18];
extern const uint32_t kBlowfishInitS0[256];
extern const uint32_t kBlowfishInitS1[256];
extern const uint32_t kBlowfishInitS2[256];
extern const uint32_t kBlowfishInitS3[256];

// The Blowfish block cipher (16 rounds, 64-bit blocks) in electronic-codebook
// mode with the engine's fill: 1 to 8 bytes, each holding the fill count.
// One object per thread at a time.
class TBlowfish {
 public:
  TBlowfish();
  TBlowfish(const TBlowfish&) = delete;
  TBlowfish& operator=(const TBlowfish&) = delete;

  // Standard key schedule; n bytes of key, used cyclically (n > 0).
  void SetKey(const unsigned char* key, int n);

  void Encipher(uint32_t& left, uint32_t& right) const;
  void Decipher(uint32_t& left, uint32_t& right) const;

  // Both answer a vector, which carries its length, rather than a new
  // array for the caller to free: none is left behind on an early return.
  // The plain bytes plus the count fill, enciphered; length n + (8 - n % 8).
  std::vector<unsigned char> EncryptBuffer(const void* src, int n);
  // Deciphers (a short last block is zero-extended) and drops the fill; empty
  // when the fill count read back is out of range.
  std::vector<unsigned char> DecryptBuffer(const void* src, int n);

  int GetLastLength() const { return mLastLength; }
  void SetLastLength(int n) { mLastLength = n; }

 private:
  void ResetTables();
  uint32_t F(uint32_t x) const;

  std::unique_ptr<uint32_t[]> mS[4];
  std::unique_ptr<uint32_t[]> mP;
  int mLastLength = 0;
};

}  // namespace LS50

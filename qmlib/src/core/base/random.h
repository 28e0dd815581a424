#pragma once

#include <cstdint>

namespace LS50 {

// The Mersenne Twister MT19937 as published by its authors. A new generator
// is seeded with fixed words, so it always gives the same sequence until
// reseeded. No lock: one thread at a time.
class TRandom {
 public:
  TRandom();
  virtual ~TRandom() = default;

  void Seed(uint32_t seed);
  void SeedByArray(const uint32_t* words, int count);
  uint32_t GetUInt();
  // [0, 1) with 53-bit resolution.
  double RandomDouble();

  // Every integer from a to b inclusive, equally likely (for b < a: between
  // b + 2 and a).
  int RandRange(int a, int b);
  // [0, 1) in single precision; never 1.0.
  float RandFloat();
  // The single-precision value of one 32-bit output.
  static float UIntToFloat(uint32_t value);

 private:
  static constexpr int kStateSize = 624;
  uint32_t mState[kStateSize];
  int mIndex;
};

}  // namespace LS50

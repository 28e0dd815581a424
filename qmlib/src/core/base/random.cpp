/*
 * Produces a repeatable stream of pseudo-random 32-bit words and shapes them into integers, floats
 * and doubles. Seeding fills mState; GetUInt renews that block whenever it is used up and hands
 * out one scrambled word per call. RandomDouble and RandRange consume two words, RandFloat one, so
 * the mix of calls affects later results.
 */
#include "core/base/random.h"

#include <algorithm>

namespace LS50 {

namespace {
const int kShift = 397;
const uint32_t kMatrix = 0x9908b0dfu;
const uint32_t kUpper = 0x80000000u;
const uint32_t kLower = 0x7fffffffu;
}  // namespace

TRandom::TRandom() : mState(), mIndex(kStateSize + 1) {
  const uint32_t words[] = {0xd4c4cf4bu, 0x3e2019a7u, 0xe6489797u, 0x5746fcb5u};
  SeedByArray(words, 4);
}

void TRandom::Seed(uint32_t seed) {
  mState[0] = seed;
  for (int i = 1; i < kStateSize; ++i)
    mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + static_cast<uint32_t>(i);
  // Marks the block as used up, so the next GetUInt renews it first. SeedByArray relies on this.
  mIndex = kStateSize;
}

void TRandom::SeedByArray(const uint32_t* words, int count) {
  Seed(19650218u);
  // Mends a read past an empty word array: the passes use the words cyclically.
  if (count < 1) return;
  int i = 1, j = 0;
  for (int k = std::max(kStateSize, count); k > 0; --k) {
    mState[i] = (mState[i] ^ ((mState[i - 1] ^ (mState[i - 1] >> 30)) * 1664525u)) + words[j] +
                static_cast<uint32_t>(j);
    ++i;
    ++j;
    if (i >= kStateSize) {
      mState[0] = mState[kStateSize - 1];
      i = 1;
    }
    if (j >= count) j = 0;
  }
  for (int k = kStateSize - 1; k > 0; --k) {
    mState[i] = (mState[i] ^ ((mState[i - 1] ^ (mState[i - 1] >> 30)) * 1566083941u)) -
                static_cast<uint32_t>(i);
    ++i;
    if (i >= kStateSize) {
      mState[0] = mState[kStateSize - 1];
      i = 1;
    }
  }
  // A state of all zeros would yield zeros for ever; this set bit rules it out.
  mState[0] = 0x80000000u;
}

uint32_t TRandom::GetUInt() {
  if (mIndex >= kStateSize) {
    // Renewal is in place and order matters: from k = 227 on, (k + 397) % 624 reads words already
    // renewed.
    for (int k = 0; k < kStateSize; ++k) {
      const uint32_t y = (mState[k] & kUpper) | (mState[(k + 1) % kStateSize] & kLower);
      mState[k] = mState[(k + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1) ? kMatrix : 0);
    }
    mIndex = 0;
  }
  uint32_t y = mState[mIndex++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

double TRandom::RandomDouble() {
  const uint32_t a = GetUInt() >> 5, b = GetUInt() >> 6;
  return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

int TRandom::RandRange(int a, int b) {
  // Worked in double so that wide ranges do not overflow int. For 1 to 6 the span is 6, the
  // product truncates to 0 to 5, and adding a gives 1 to 6.
  const double span = static_cast<double>(b) - static_cast<double>(a) + 1.0;
  return static_cast<int>(static_cast<double>(a) + static_cast<double>(static_cast<long long>(span * RandomDouble())));
}

float TRandom::UIntToFloat(uint32_t value) {
  // Divided by 2^32 + 128 so that rounding to float never reaches 1.
  return static_cast<float>(value * (1.0 / (4294967296.0 + 128.0)));
}

float TRandom::RandFloat() { return UIntToFloat(GetUInt()); }

}  // namespace LS50

#pragma once

#include <cstdint>

#include "core/base/str.h"

namespace LS50 {

// The primary network interface's hardware address: 6 bytes and 2 zero
// bytes; both 32-bit halves 0xDEADBEEF when there is none.
void ReadPrimaryMACAddress(uint8_t buffer[8]);

// The 16-character machine identifier made from a hardware address buffer.
str MakeComputerId(const uint8_t buffer[8]);
// ... from this machine's address.
str MakeComputerId();

// {address low word, address high word, time in seconds, rand()}.
void MakeSeedWords(uint32_t words[4]);
// A fresh seed record as 32 lower-case hexadecimal digits.
str MakeUniqueId();

}  // namespace LS50

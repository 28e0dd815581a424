/*
 * Turns the primary network address into a repeatable machine identifier, and joins it with the
 * time and rand() into a seed record. Both start from the same 8-byte buffer, which holds a
 * failure marker when no address is read.
 */
#include "platform/machine_id.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/host/hw_address.h"

namespace LS50 {

void ReadPrimaryMACAddress(uint8_t buffer[8]) {
  std::memset(buffer, 0, 8);
  if (host::ReadPrimaryHardwareAddress(buffer)) return;
  // This routine reports on the standard output, not the engine's log.
  std::printf("GetMACAddress returned 0x%08x\n", 5u);
  const uint32_t failure = 0xDEADBEEFu;
  std::memcpy(buffer, &failure, 4);
  std::memcpy(buffer + 4, &failure, 4);
}

str MakeComputerId(const uint8_t address[8]) {
  uint8_t b[8];
  std::memcpy(b, address, 8);
  // Bytes 3 and 4 replace the padding, so pair 7 repeats pair 4's XOR.
  b[6] = b[3];
  b[7] = b[4];
  str id;
  for (int i = 1; i <= 8; ++i) {
    const unsigned x = b[i - 1] ^ b[i % 8];
    // The low five bits give '@' to '_', the top three plus i give 'B' to 'P': 0xAB at i = 1
    // yields "KG".
    id.AppendChar((x & 31) + 64);
    id.AppendChar(static_cast<unsigned>(i) + (x >> 5) + 65);
  }
  return id;
}

str MakeComputerId() {
  uint8_t buffer[8];
  ReadPrimaryMACAddress(buffer);
  return MakeComputerId(buffer);
}

void MakeSeedWords(uint32_t words[4]) {
  uint8_t buffer[8];
  ReadPrimaryMACAddress(buffer);
  std::memcpy(&words[0], buffer, 4);
  std::memcpy(&words[1], buffer + 4, 4);
  words[2] = static_cast<uint32_t>(std::time(nullptr));
  // Within one second, only this word tells two records of one machine apart.
  words[3] = static_cast<uint32_t>(std::rand());
}

str MakeUniqueId() {
  uint32_t words[4];
  MakeSeedWords(words);
  return str::Printf("%08x%08x%08x%08x", words[0], words[1], words[2], words[3]);
}

}  // namespace LS50

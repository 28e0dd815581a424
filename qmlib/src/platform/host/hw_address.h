#pragma once

#include <cstdint>

namespace LS50 {
namespace host {

// The 6-byte hardware address of the primary network interface: the one
// the default route uses, else the first one up that is not the loopback
// and has a non-zero address. False when there is none.
bool ReadPrimaryHardwareAddress(uint8_t address[6]);

// The same choice from given texts, for tests: the contents of
// /proc/net/route, and a reader of /sys/class/net/<name>/address.
bool ParseHardwareAddress(const char* text, uint8_t address[6]);

}  // namespace host
}  // namespace LS50

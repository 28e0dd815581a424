/*
 * Looks for the hardware address in two places: the sysfs entry of the interface that carries the
 * default route, then the kernel's interface list. Both paths refuse an address of six zero bytes,
 * so a true result means a usable value was written.
 */
#include "platform/host/hw_address.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace LS50 {
namespace host {

bool ParseHardwareAddress(const char* text, uint8_t address[6]) {
  unsigned v[6];
  char tail;
  // sscanf counts the fields it stored: six for a bare address, seven with more text behind it,
  // and both pass. Five or fewer is refused before address is touched.
  if (std::sscanf(text, "%2x:%2x:%2x:%2x:%2x:%2x%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &tail) < 6) {
    return false;
  }
  bool zero = true;
  for (int i = 0; i < 6; ++i) {
    address[i] = static_cast<uint8_t>(v[i]);
    zero = zero && v[i] == 0;
  }
  return !zero;
}

namespace {

std::string DefaultRouteInterface() {
  std::ifstream routes("/proc/net/route");
  std::string line;
  std::getline(routes, line);  // header
  while (std::getline(routes, line)) {
    std::istringstream fields(line);
    std::string name, destination;
    if (fields >> name >> destination && destination == "00000000") return name;
  }
  return "";
}

bool ReadSysfsAddress(const std::string& name, uint8_t address[6]) {
  // An empty name is how DefaultRouteInterface reports no default route; refusing it sends the
  // caller on to the interface list.
  if (name.empty() || name.find('/') != std::string::npos) return false;
  std::ifstream file("/sys/class/net/" + name + "/address");
  std::string text;
  return std::getline(file, text) && ParseHardwareAddress(text.c_str(), address);
}

}  // namespace

bool ReadPrimaryHardwareAddress(uint8_t address[6]) {
  if (ReadSysfsAddress(DefaultRouteInterface(), address)) return true;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  // Stops through found instead of a return, so that freeifaddrs below still runs.
  for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET) continue;
    if (entry->ifa_flags & IFF_LOOPBACK) continue;
    const sockaddr_ll* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    if (link->sll_halen != 6) continue;
    bool zero = true;
    for (int i = 0; i < 6; ++i) zero = zero && link->sll_addr[i] == 0;
    if (zero) continue;
    std::memcpy(address, link->sll_addr, 6);
    found = true;
  }
  freeifaddrs(list);
  return found;
}

}  // namespace host
}  // namespace LS50

#include "platform/host/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace LS50 {
namespace host {

bool DoWithoutPrivateSessionBus() {
  const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (named && *named) return false;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info;
  if (runtime && runtime[0] == '/' && stat((std::string(runtime) + "/bus").c_str(), &info) == 0 &&
      S_ISSOCK(info.st_mode))
    return false;
  // Mends: without a bus the libraries launched one (and the accessibility
  // bus on it) that outlived the game. An address of no known transport
  // fails at once, in GIO and libdbus alike, where an unset one autolaunches.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  setenv("NO_AT_BRIDGE", "1", 0);
  setenv("GTK_A11Y", "none", 0);
  return true;
}

}  // namespace host
}  // namespace LS50

#include "platform/host/process_guards.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <map>

namespace LS50 {
namespace host {

namespace {

volatile std::sig_atomic_t gQuitSignal = 0;
struct sigaction gOldInt, gOldTerm;
bool gInstalled = false;

void OnQuitSignal(int signal) { gQuitSignal = signal; }

}  // namespace

void InstallQuitSignalHandlers() {
  if (gInstalled) return;
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // The handler goes after the first signal: a second one ends the program.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, &gOldInt);
  sigaction(SIGTERM, &action, &gOldTerm);
  gQuitSignal = 0;
  gInstalled = true;
}

void RemoveQuitSignalHandlers() {
  if (!gInstalled) return;
  sigaction(SIGINT, &gOldInt, nullptr);
  sigaction(SIGTERM, &gOldTerm, nullptr);
  gInstalled = false;
}

int TakeQuitSignal() {
  const int signal = gQuitSignal;
  gQuitSignal = 0;
  return signal;
}

bool LockFileForProcess(const std::string& path) {
  static std::map<std::string, int> held;  // main thread only
  if (held.count(path)) return true;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    close(fd);
    return !taken;
  }
  held[path] = fd;  // kept open: the lock ends with the process
  return true;
}

}  // namespace host
}  // namespace LS50

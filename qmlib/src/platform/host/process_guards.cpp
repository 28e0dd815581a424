#include "platform/host/process_guards.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <poll.h>

#include <csignal>
#include <cstring>
#include <map>
#include <thread>

#include "core/base/str.h"

namespace LS50 {
namespace host {

namespace {

volatile std::sig_atomic_t gQuitSignal = 0;
struct sigaction gOldInt, gOldTerm;
bool gInstalled = false;
// The handler's word to the watchdog: the signal number, one byte.
int gWatchdogPipe[2] = {-1, -1};

bool ParentIsFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash > 0 ? slash : 1);
  struct stat status;
  return stat(parent.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void OnQuitSignal(int signal) {
  gQuitSignal = signal;
  if (gWatchdogPipe[1] >= 0) {
    const char byte = static_cast<char>(signal);
    const ssize_t ignored = write(gWatchdogPipe[1], &byte, 1);
    (void)ignored;
  }
}

// A main loop held up (a script that never returns, a quit path waiting on
// it) must not keep the program from ending: a quit signal that has not
// ended it within this time ends it the default way.
const int kQuitGraceMs = 10000;

void WatchQuitSignals() {
  char byte = 0;
  if (read(gWatchdogPipe[0], &byte, 1) != 1) return;
  const int signal = static_cast<unsigned char>(byte);
  pollfd none = {-1, 0, 0};
  poll(&none, 0, kQuitGraceMs);
  Trace(str::Printf("The game did not end within %d s of %s: it ends now.", kQuitGraceMs / 1000,
                    signal == SIGINT ? "SIGINT" : "SIGTERM"));
  std::signal(signal, SIG_DFL);
  kill(getpid(), signal);
}

void StartWatchdog() {
  if (gWatchdogPipe[0] >= 0) return;
  if (pipe2(gWatchdogPipe, O_CLOEXEC) != 0) {
    gWatchdogPipe[0] = gWatchdogPipe[1] = -1;
    return;
  }
  fcntl(gWatchdogPipe[1], F_SETFL, O_NONBLOCK);
  // Lives as long as the process: the grace runs out even after the main
  // loop has ended, if the end itself hangs.
  std::thread(WatchQuitSignals).detach();
}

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
  StartWatchdog();
}

void RemoveQuitSignalHandlers() {
  if (!gInstalled) return;
  sigaction(SIGINT, &gOldInt, nullptr);
  sigaction(SIGTERM, &gOldTerm, nullptr);
  gInstalled = false;
}

bool QuitSignalPending() { return gQuitSignal != 0; }

int TakeQuitSignal() {
  const int signal = gQuitSignal;
  gQuitSignal = 0;
  return signal;
}

TFileLock LockFileForProcess(const std::string& path, std::string* reason) {
  static std::map<std::string, int> held;  // main thread only
  if (held.count(path)) return TFileLock::kHeld;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  int error = errno;
  if (fd < 0) {
    struct stat status;
    const bool exists = lstat(path.c_str(), &status) == 0;
    if (exists && S_ISREG(status.st_mode)) {
      fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) error = errno;
    } else if (!exists && (error == EACCES || error == EROFS || error == EPERM)) {
      return TFileLock::kFolderReadOnly;
    } else if (!exists && (error == ENOENT || error == ENOTDIR) && !ParentIsFolder(path)) {
      if (reason) *reason = strerror(error);
      return TFileLock::kNoFolder;
    }
  }
  if (fd < 0) {
    if (reason) *reason = strerror(error);
    return TFileLock::kNotLockable;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return TFileLock::kTaken;
    if (reason) *reason = strerror(error);
    return TFileLock::kNotLockable;
  }
  held[path] = fd;  // kept open: the lock ends with the process
  return TFileLock::kHeld;
}

}  // namespace host
}  // namespace LS50

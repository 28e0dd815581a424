#include "platform/host/open_url.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace LS50 {
namespace host {

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t n = std::char_traits<char>::length(prefix);
  return text.size() > n && strncasecmp(text.c_str(), prefix, n) == 0;
}

std::string FindInPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

}  // namespace

bool IsOpenableUrl(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  if (StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://")) {
    return text.find(' ') == std::string::npos;
  }
  // A leading "-" would read as an option of xdg-open.
  struct stat info;
  return !text.empty() && text[0] != '-' && stat(text.c_str(), &info) == 0;
}

namespace {

struct TOpener {
  pid_t pid;
  std::string text;
};
// Main thread only, as OpenUrl's callers are.
std::vector<TOpener> gOpeners;
std::vector<std::string> gFailed;

void ReapOpeners() {
  for (size_t i = 0; i < gOpeners.size();) {
    int status = 0;
    const pid_t ended = waitpid(gOpeners[i].pid, &status, WNOHANG);
    if (ended == 0) {
      ++i;
      continue;
    }
    // A child that someone else reaped (ECHILD) tells nothing.
    if (ended > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) gFailed.push_back(gOpeners[i].text);
    gOpeners.erase(gOpeners.begin() + long(i));
  }
}

}  // namespace

bool OpenUrl(const std::string& text) {
  if (!IsOpenableUrl(text)) return false;
  const std::string program = FindInPath("xdg-open");
  if (program.empty()) return false;
  // Everything the child needs is made before fork.
  char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(text.c_str()), nullptr};
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // Its own session, so that the game's terminal signals do not reach the
    // browser; the opener's many lines of trying one browser after another
    // go nowhere (the game logs one line of its own).
    setsid();
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
      if (null > 2) close(null);
    }
    execv(program.c_str(), argv);
    _exit(127);
  }
  // Mends: the opener's answer was never read, so a link that opened
  // nothing (no browser) looked like one that worked.
  gOpeners.push_back({child, text});
  return true;
}

std::vector<std::string> TakeFailedOpens() {
  ReapOpeners();
  std::vector<std::string> failed;
  failed.swap(gFailed);
  return failed;
}

bool OpenersRunning() {
  ReapOpeners();
  return !gOpeners.empty();
}

}  // namespace host
}  // namespace LS50

#include "platform/host/open_url.h"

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

bool OpenUrl(const std::string& text) {
  if (!IsOpenableUrl(text)) return false;
  const std::string program = FindInPath("xdg-open");
  if (program.empty()) return false;
  // Everything the child needs is made before fork.
  char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(text.c_str()), nullptr};
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // The grandchild runs the opener; the child ends at once so that the
    // game never keeps a zombie.
    if (fork() == 0) {
      setsid();
      execv(program.c_str(), argv);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return true;
}

}  // namespace host
}  // namespace LS50

/*
 * Works out the home, data and desktop folders from environment variables and the password
 * database, checks folder names and creates chains of folders. GetHomeFolder is the base on which
 * the data and desktop lookups build, and a setting that is not an absolute path is passed over
 * for the next source. Results are not cached, so a changed environment shows in the next call.
 */
#include "platform/host/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace LS50 {
namespace host {

std::string GetHomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  // getpwuid gives null for an unknown user, and its entry lies in static storage that a later
  // call may overwrite, so the path is returned as a copy.
  const passwd* entry = getpwuid(getuid());
  if (entry && entry->pw_dir && entry->pw_dir[0] == '/') return entry->pw_dir;
  return "/tmp";
}

std::string GetDataHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return data;
  return GetHomeFolder() + "/.local/share";
}

namespace {

// XDG_DESKTOP_DIR="$HOME/Desktop" as user-dirs.dirs writes it; other forms
// of the file are not understood and fall back on the default.
std::string ReadUserDirsDesktop(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string folder = (config && config[0] == '/') ? std::string(config) : home + "/.config";
  std::ifstream file(folder + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DESKTOP_DIR=\"";
  while (std::getline(file, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    const size_t end = line.find('"', key.size());
    if (end == std::string::npos) return "";
    std::string value = line.substr(key.size(), end - key.size());
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    // An entry of "$HOME/" expands to the home folder itself and counts as unset, so the caller
    // falls back on its default.
    if (value.empty() || value[0] != '/' || value == home || value == home + "/") return "";
    return value;
  }
  return "";
}

}  // namespace

std::string GetDesktopFolder() {
  const std::string home = GetHomeFolder();
  const std::string configured = ReadUserDirsDesktop(home);
  return configured.empty() ? home + "/Desktop" : configured;
}

bool IsSafeFolderName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool MakeFolders(const std::string& path, mode_t mode) {
  if (path.empty()) return false;
  struct stat info;
  // Starting past the leading slash makes "/a/b" give "/a", then "/a/b".
  size_t pos = 1;
  while (true) {
    const size_t slash = path.find('/', pos);
    const bool last = slash == std::string::npos;
    const std::string part = last ? path : path.substr(0, slash);
    if (!part.empty() && part != "/") {
      if (mkdir(part.c_str(), last ? mode : 0700) != 0 && errno != EEXIST) return false;
    }
    if (last) break;
    pos = slash + 1;
  }
  // EEXIST also comes back for a plain file, so this check is what proves a folder.
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace host
}  // namespace LS50

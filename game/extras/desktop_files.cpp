#include "extras/desktop_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/str.h"
#include "core/files/file.h"
#include "core/services/platform.h"

namespace {

bool HasParentStep(const std::string& name) {
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

bool SafeSourceName(const std::string& name) {
  return !name.empty() && name[0] != '/' && !HasParentStep(name);
}

bool SafeDesktopName(const std::string& name) {
  return !name.empty() && name != "." && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

bool EnsureFolder(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  return mkdir(folder.c_str(), 0755) == 0;
}

// Copies byte for byte into a file that must not exist yet; a partial copy
// is removed again.
bool CopyNew(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat info;
  if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(in);
    return false;
  }
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    close(in);
    return false;
  }
  bool ok = true;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(out, buffer + done, size_t(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        ok = false;
        break;
      }
      done += put;
    }
    if (!ok) break;
  }
  ok = (close(out) == 0) && ok;
  close(in);
  if (!ok) unlink(to.c_str());
  return ok;
}

}  // namespace

LS50::str GetExtrasPath(const LS50::str& name) { return LS50::TFile::GetCurrentDir() + "/assets/extras/" + name; }

LS50::str GetDesktopFolder() {
  const char* xdg = std::getenv("XDG_DESKTOP_DIR");
  if (xdg && xdg[0] == '/') return LS50::str(xdg);
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return LS50::str(home) + "/Desktop";
  return LS50::str();
}

bool CopyExtraToDesktop(const LS50::str& source, const LS50::str& desktopName) {
  const std::string from(source.c_str()), name(desktopName.c_str());
  if (!SafeSourceName(from) || !SafeDesktopName(name)) {
    LS50::Trace(LS50::str("Extras: refused to copy '") + source + "' as '" + desktopName + "'.");
    return false;
  }
  const LS50::str folder = GetDesktopFolder();
  if (folder.Length() == 0 || !EnsureFolder(folder.c_str())) {
    LS50::Trace("Extras: no desktop folder to copy to.");
    return false;
  }
  const LS50::str target = folder + "/" + desktopName;
  if (!CopyNew(GetExtrasPath(source).c_str(), target.c_str())) {
    LS50::Trace(LS50::str("Extras: could not copy '") + source + "' to '" + target + "'.");
    return false;
  }
  return true;
}

bool SetExtraAsDesktopPicture(const LS50::str& picture) {
  const std::string name(picture.c_str());
  const size_t slash = name.rfind('/');
  return CopyExtraToDesktop(picture, LS50::str(name.substr(slash == std::string::npos ? 0 : slash + 1).c_str()));
}

bool OpenWebAddress(const LS50::str& address) {
  const char* text = address.c_str();
  if (strncmp(text, "http://", 7) != 0 && strncmp(text, "https://", 8) != 0) {
    LS50::Trace(LS50::str("Extras: not a web address, not opened: '") + address + "'.");
    return false;
  }
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  return platform && platform->OpenURL(address);
}

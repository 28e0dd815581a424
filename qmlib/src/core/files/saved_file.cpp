/*
 * Keeps saved data from being lost when a file is damaged or a write fails. Damaged files move to
 * a free name beside the old one, while new bytes go to a ".new" sibling that replaces the
 * destination by rename once written in full. The virtual-name form resolves its name and hands
 * over to the native one.
 */
#include "core/files/saved_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/files/file.h"

namespace LS50 {

str SetAsideDamagedFile(const str& nativePath) {
  const std::string path = nativePath.c_str();
  if (path.empty()) return str();
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = path + ".damaged" + (n == 1 ? std::string() : std::to_string(n));
    struct stat info;
    // lstat also sees a dangling symbolic link, so its name counts as taken and the rename cannot
    // replace it.
    if (lstat(aside.c_str(), &info) == 0) continue;
    if (std::rename(path.c_str(), aside.c_str()) != 0) return str();
    return str(aside.c_str());
  }
  return str();
}

bool WriteNativeFileReplacing(const str& nativePath, const void* data, int size) {
  const std::string path = nativePath.c_str();
  if (path.empty() || size < 0) {
    errno = EINVAL;
    return false;
  }
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  int error = 0;
  const char* bytes = static_cast<const char*>(data);
  bool ok = true;
  for (int done = 0; ok && done < size;) {
    const ssize_t n = ::write(fd, bytes + done, static_cast<size_t>(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      // A write of zero bytes sets no errno, so a reason is supplied here.
      error = n < 0 ? errno : ENOSPC;
    } else {
      done += static_cast<int>(n);
    }
  }
  // The bytes must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (error != 0) errno = error;
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    // The caller names the reason of the failed step, not of the clean-up.
    const int reason = errno;
    ::unlink(temporary.c_str());
    errno = reason;
  }
  return ok;
}

// Resolving unchecked lets a file be created; a refused name comes back empty and fails with
// EINVAL.
bool WriteFileReplacing(const str& virtualName, const void* data, int size) {
  return WriteNativeFileReplacing(TFile::ResolvePath(virtualName, false), data, size);
}

}  // namespace LS50

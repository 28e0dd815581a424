/*
 * Works out the test folders from where the running program lies, read from Linux's /proc link,
 * and takes the checkout's path from the CMake cache in the build folder. The build folder and the
 * checkout root are each worked out once, at first use, and the second needs the first. Paths
 * handed out go through Keep, so callers may hold the pointers. A failed lookup prints a line and
 * yields paths that do not exist.
 */
#include "support/test_paths.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <string>

namespace qmtest {

namespace {

std::string Parent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A path nothing can be found under, and why, on the error stream.
std::string Unknown(const char* what) {
  std::fprintf(stderr, "test paths: %s could not be worked out\n", what);
  return "/nonexistent";
}

// One lasting copy of each text handed out.
const char* Keep(const std::string& text) {
  static std::mutex mutex;
  static std::set<std::string> kept;
  std::lock_guard<std::mutex> lock(mutex);
  // A set's nodes stay put as it grows, so earlier pointers hold; a repeated text gives back its
  // first copy.
  return kept.insert(text).first->c_str();
}

}  // namespace

const char* BinaryDir() {
  static const char* const dir = [] {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    // readlink writes no closing zero, hence the length n. "/b/bin/prog" loses two parts and gives
    // "/b".
    return Keep(n > 0 ? Parent(Parent(std::string(exe, static_cast<size_t>(n)))) : Unknown("the build folder"));
  }();
  return dir;
}

const char* BinaryPath(const char* relative) { return Keep(std::string(BinaryDir()) + "/" + relative); }

const char* SourcePath(const char* relative) {
  static const std::string root = [] {
    std::ifstream cache(std::string(BinaryDir()) + "/CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);)
      if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
    return Unknown("the checkout");
  }();
  return Keep(root + "/" + relative);
}

}  // namespace qmtest

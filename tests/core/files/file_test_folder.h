#pragma once

// A scratch tree for the file-layer tests: assets, user, common and desktop
// folders under one temporary folder, removed at the end.

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/file.h"

namespace qmtest {

class TTestFolders {
 public:
  TTestFolders() {
    char pattern[] = "/tmp/qmfilesXXXXXX";
    root = mkdtemp(pattern);
    for (const char* sub : {"assets", "user", "common", "desktop"}) mkdir((root + "/" + sub).c_str(), 0755);
    LS50::TFile::ClearResourceMap();
    LS50::TFile::SetIgnoredFiles("-*", true);
    LS50::TFile::SetAssetsFolder(LS50::str(Assets().c_str()));
    LS50::TFile::SetFileFolders(LS50::str((root + "/user").c_str()), LS50::str((root + "/common").c_str()),
                                LS50::str((root + "/desktop").c_str()));
  }
  ~TTestFolders() {
    LS50::TFile::ClearResourceMap();
    LS50::TFile::SetAssetsFolder(LS50::str("assets"));
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  std::string Assets() const { return root + "/assets"; }
  std::string Path(const std::string& relative) const { return root + "/" + relative; }

  // Writes a native file below the root, making its folders.
  void Write(const std::string& relative, const std::string& contents) const {
    std::filesystem::path path = root + "/" + relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
  }
  std::string ReadNative(const std::string& relative) const {
    std::ifstream in(root + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string root;
};

// The whole contents of a virtual file, or "<closed>" when it does not open.
inline std::string ReadVirtual(const char* name) {
  std::string contents;
  return LS50::ReadWholeFile(LS50::str(name), &contents) ? contents : "<closed>";
}

}  // namespace qmtest

/*
 * Gives the fuzz targets one scratch folder tree per process and two ways to feed an input: as
 * memory registered with the file layer, or as a real file in the user folder. Setup has to run
 * first, because the folder helpers build their paths from gRoot. Targets report success through a
 * counter that replay_main.cpp reads at the end.
 */
#include "fuzz_support.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/files/file.h"
#include "core/services/platform.h"

namespace qmfuzz {

namespace {
std::string gRoot;
}

void Setup() {
  if (!gRoot.empty()) return;
  // In memory where there is a tmpfs: SQLite's syncs cost nothing there.
  char shm[] = "/dev/shm/qmfuzzXXXXXX";
  // mkdtemp writes the unique suffix into its argument, so both templates are writable arrays, not
  // pointers to literals.
  char tmp[] = "/tmp/qmfuzzXXXXXX";
  const char* made = mkdtemp(shm);
  gRoot = made ? made : mkdtemp(tmp);
  // Registered after gRoot was constructed, so at exit this runs before gRoot is destroyed.
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(gRoot, ignored);
  });
  for (const char* sub : {"assets", "user", "common", "desktop"}) mkdir((gRoot + "/" + sub).c_str(), 0755);
  LS50::TFile::SetAssetsFolder(LS50::str((gRoot + "/assets").c_str()));
  LS50::TFile::SetFileFolders(LS50::str((gRoot + "/user").c_str()), LS50::str((gRoot + "/common").c_str()),
                              LS50::str((gRoot + "/desktop").c_str()));
  LS50::TFile::BuildResourceMap();
  LS50::TPlatform::SetSetting("encryptionkey", "FuzzKeyText12");
}

void WriteAssetFile(const std::string& relative, const std::string& text) {
  const std::filesystem::path path = gRoot + "/assets/" + relative;
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  LS50::TFile::BuildResourceMap();
}

namespace {
int gReached = 0;
}

void Reached() { ++gReached; }
int ReachedCount() { return gReached; }

std::string UserFolder() { return gRoot + "/user"; }

void ClearUserFolder() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(UserFolder(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

TMemoryInput::TMemoryInput(const char* stem, const char* extension, const uint8_t* data, size_t size)
    : mBytes(reinterpret_cast<const char*>(data), size) {
  static unsigned serial = 0;
  // The serial is shared by all stems: "fuzz" with ".jpg" gives fuzz1.jpg, and the next input of
  // the process gets 2.
  mName = std::string(stem) + std::to_string(++serial) + extension;
  LS50::TFile::RegisterMemoryFile(LS50::str(mName.c_str()), mBytes.data(), unsigned(mBytes.size()));
}

// The name is dropped before mBytes is destroyed, as the registration was given a pointer into
// mBytes.
TMemoryInput::~TMemoryInput() { LS50::TFile::Delete(LS50::str(mName.c_str())); }

std::string WriteUserFile(const char* name, const uint8_t* data, size_t size) {
  const std::string path = UserFolder() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  return path;
}

}  // namespace qmfuzz

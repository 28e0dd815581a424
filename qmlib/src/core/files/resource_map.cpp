// The file layer's names: the resource map, the ignored names, resolution,
// scanning and enumeration.
#include "core/files/resource_map.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "core/base/utf8.h"
#include "core/files/directory.h"
#include "core/files/file.h"
#include "core/files/pack.h"
#include "core/services/platform.h"
#include "core/services/settings_access.h"

namespace LS50 {

namespace {

struct TFileLayer {
  TResourceMap map;
  std::set<std::string> ignored;
  std::string userFolder, commonFolder, desktopFolder;
  std::string assetsFolder = "assets";
  bool metricsEnabled = false;
};

TFileLayer& Layer() {
  static TFileLayer* layer = new TFileLayer;  // lives to process exit
  return *layer;
}

// Never deleted: mends a crash at exit, where other objects' destructors
// still resolve and close files after static destruction.
TMutex* resourceMapMutex = nullptr;
TMutex* ignoredFilesMutex = nullptr;

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// A name below a folder prefix must stay inside that folder.
bool IsContainedPath(const std::string& rest) {
  if (rest.empty() || rest[0] == '/' || rest[0] == '\\') return false;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find_first_of("/\\", start);
    if (end == std::string::npos) end = rest.size();
    if (rest.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

// A player's file is remembered once resolved for writing; when that write
// failed (a full disk) it is not there, so a checked lookup looks again.
bool IsPlayerFileName(std::string_view name) {
  return name.substr(0, 5) == "user:" || name.substr(0, 7) == "common:" || name.substr(0, 8) == "desktop:";
}

// The location the map holds for a lower-case name, if it still stands.
const std::string* Remembered(std::string_view name, bool check) {
  const TResourceMap& map = Layer().map;
  auto it = map.find(name);
  if (it == map.end() || it->second.empty()) return nullptr;
  if (check && IsPlayerFileName(name) && access(it->second.c_str(), F_OK) != 0) return nullptr;
  return &it->second;
}

bool IsIgnored(const std::string& key) {
  TMutexLock lock(ignoredFilesMutex);
  return Layer().ignored.count(key) != 0;
}

// Resolution with the map's mutex held.
std::string ResolveLocked(const std::string& original, bool check) {
  TFileLayer& layer = Layer();
  const std::string name = LowerCase(original);
  if (const std::string* location = Remembered(name, check)) return *location;

  if (StartsWith(name, "::")) {
    // Mends a fault: a native file to be written need not exist yet. The path
    // keeps its case: Linux file names are case-sensitive.
    std::string native = original.substr(2);
    return !check || access(native.c_str(), R_OK) == 0 ? native : std::string();
  }
  if (check && IsIgnored(name)) return std::string();

  const std::string* folder = nullptr;
  size_t prefixLength = 0;
  if (StartsWith(name, "user:")) folder = &layer.userFolder, prefixLength = 5;
  else if (StartsWith(name, "common:")) folder = &layer.commonFolder, prefixLength = 7;
  else if (StartsWith(name, "desktop:")) folder = &layer.desktopFolder, prefixLength = 8;
  if (folder) {
    // The rest keeps its case: Linux file names are case-sensitive, and the
    // player sees the names of desktop copies.
    std::string rest = original.substr(prefixLength);
    if (!IsContainedPath(rest)) {
      Trace(str::Printf("TFile: refused file name %s (leaves its folder)", original.c_str()));
      return std::string();
    }
    // Mends writes at the file system's root before the folders are set.
    if (folder->empty()) return std::string();
    std::string path = *folder + "/" + rest;
    if (!check || access(path.c_str(), R_OK | W_OK) == 0) {
      layer.map[name] = path;
      return path;
    }
    return std::string();
  }
  if (name.size() > 7 && StartsWith(name, "assets") && (name[6] == '/' || name[6] == '\\')) {
    std::string rest = original.substr(7);
    if (!IsContainedPath(rest)) return std::string();  // mends a way out of the assets folder
    return ResolveLocked(rest, false);
  }
  return std::string();
}

void ScanLocked(const std::string& path, const std::string& givenPrefix) {
  TFileLayer& layer = Layer();
  bool prefixMode = !givenPrefix.empty();
  std::string prefix = givenPrefix == "." ? std::string() : LowerCase(givenPrefix);
  // Packs come from the assets folder alone: the members of a pack in the
  // user or common folder would take the names of the game's own assets.
  if (!StartsWith(prefix, "user:") && !StartsWith(prefix, "common:")) MountPacks(str(path.c_str()), layer.map);
  std::vector<TFolderEntry> entries = ListFolder(path);

  std::string relative;
  if (!prefixMode) {
    relative = StartsWith(path, "assets") ? (path.size() > 7 ? path.substr(7) : std::string()) : path;
    if (!relative.empty()) relative += "/";
    relative = LowerCase(relative);
  }
  // Locations keep the path's case (keys are lower-case): Linux file names are case-sensitive.
  for (const TFolderEntry& entry : entries) {
    std::string lowered = LowerCase(entry.name);
    std::string key = prefix + relative + lowered;
    if (IsIgnored(key)) continue;
    std::string location = path + "/" + entry.name;
    if (entry.isFolder) {
      if (lowered == ".svn" || lowered == ".cvs") continue;
      ScanLocked(location, prefixMode ? prefix + lowered + "/" : std::string());
    } else {
      layer.map[key] = location;
    }
  }
}

}  // namespace

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
  return text;
}

std::vector<TFolderEntry> ListFolder(const std::string& path) {
  std::vector<TFolderEntry> entries;
  TDirectory listing{str(path.c_str())};
  str name;
  bool isFolder = false;
  while (listing.GetNextEntry(name, &isFolder)) entries.push_back({name.c_str(), isFolder});
  return entries;
}

void CheckMutexes() {
  static std::once_flag once;
  std::call_once(once, [] {
    resourceMapMutex = new TMutex;
    ignoredFilesMutex = new TMutex;
  });
}

TMutex& ResourceMapMutex() {
  CheckMutexes();
  return *resourceMapMutex;
}

TResourceMap& ResourceMap() { return Layer().map; }

str TFile::ResolvePath(str name, bool check) {
  // Most names are plain map entries: look them up without building
  // lower-cased copies on the heap.
  char folded[256];
  size_t length = 0;
  for (const char* c = name.c_str(); *c && length < sizeof folded; ++c, ++length) {
    folded[length] = static_cast<char>(LowerAscii(static_cast<unsigned char>(*c)));
  }
  TMutexLock lock(ResourceMapMutex());
  if (length < sizeof folded) {
    if (const std::string* location = Remembered(std::string_view(folded, length), check)) return str(location->c_str());
  }
  return str(ResolveLocked(name.c_str(), check).c_str());
}

bool TFile::Exists(str name) { return ResolvePath(name, true).ByteLength() != 0; }

bool FileExists(const char* name) { return TFile::Exists(str(name)); }

bool TFile::Delete(str name) {
  std::string location = ResolvePath(name, true).c_str();
  if (location.empty() || location[0] == '@') return false;
  std::string key = LowerCase(name.c_str());
  if (location[0] == '&') {
    TMutexLock lock(ResourceMapMutex());
    Layer().map.erase(key);
    return true;
  }
  if (!StartsWith(key, "user:") || key.find("..") != std::string::npos) return false;
  if (unlink(location.c_str()) != 0) return false;
  TMutexLock lock(ResourceMapMutex());
  Layer().map.erase(key);
  return true;
}

bool TFile::FindNextFile(str prefixText, str& name, bool descend) {
  const std::string prefix = LowerCase(prefixText.c_str());
  const std::string current = name.c_str();
  TMutexLock lock(ResourceMapMutex());
  const TResourceMap& map = Layer().map;
  auto it = map.lower_bound(current.empty() ? prefix : current);
  if (it != map.end() && it->first == current) ++it;
  if (!descend) {
    while (it != map.end() && it->first.find('/', prefix.size() + 1) != std::string::npos) ++it;
  }
  if (it == map.end() || !StartsWith(it->first, prefix.c_str())) return false;
  name = str(it->first.c_str());
  return true;
}

void TFile::RegisterMemoryFile(str name, const void* address, unsigned size) {
  TMutexLock lock(ResourceMapMutex());
  std::string key = LowerCase(name.c_str());
  if (!address) {
    Layer().map.erase(key);
    return;
  }
  char location[64];
  std::snprintf(location, sizeof location, "&%lu,%lu", reinterpret_cast<unsigned long>(address),
                static_cast<unsigned long>(size));
  Layer().map[key] = location;
}

void TFile::ScanFolder(str path, str prefix) {
  TMutexLock lock(ResourceMapMutex());
  ScanLocked(path.c_str(), prefix.c_str());
}

void TFile::BuildResourceMap() {
  CheckMutexes();
  TPlatform::InstallSystemCursorFile();
  TFileLayer& layer = Layer();
  const char* listName = layer.metricsEnabled ? "quickglance.txt" : "final.txt";
  if (FILE* list = std::fopen(listName, "rb")) {
    std::fseek(list, 0, SEEK_END);
    long size = std::ftell(list);
    std::fseek(list, 0, SEEK_SET);
    if (size >= 0 && size <= 99999) {
      std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
      if (std::fread(text.data(), 1, static_cast<size_t>(size), list) == static_cast<size_t>(size)) {
        SetIgnoredFiles(text.data(), true);
      }
    }
    std::fclose(list);
  }
  TMutexLock lock(ResourceMapMutex());
  // "." scans in prefix mode with an empty prefix: keys are relative to the
  // assets folder wherever it lies.
  ScanLocked(layer.assetsFolder, layer.assetsFolder == "assets" ? std::string() : ".");
  if (GetEngineSetting(str("activex"), str()) == str("1")) return;
  if (!layer.userFolder.empty()) ScanLocked(layer.userFolder, "user:");
  if (!layer.commonFolder.empty()) ScanLocked(layer.commonFolder, "common:");
}

bool TFile::SetIgnoredFiles(const char* text, bool add) {
  CheckMutexes();
  TMutexLock lock(ignoredFilesMutex);
  std::set<std::string>& ignored = Layer().ignored;
  bool cleared = false;
  std::string all = text ? text : "";
  size_t start = 0;
  while (start < all.size()) {
    size_t begin = all.find_first_not_of(" \t\r\n", start);
    if (begin == std::string::npos) break;
    size_t end = all.find_first_of(" \t\r\n", begin);
    if (end == std::string::npos) end = all.size();
    std::string token = LowerCase(all.substr(begin, end - begin));
    if (token == "-*") {
      ignored.clear();
      cleared = true;
    } else if (add) {
      ignored.insert(token);
    } else {
      ignored.erase(token);
    }
    start = end;
  }
  return cleared;
}

bool TFile::IsNotIgnored(str name) {
  CheckMutexes();
  return !IsIgnored(name.c_str());
}

void TFile::ClearResourceMap() {
  TMutexLock lock(ResourceMapMutex());
  Layer().map.clear();
}

bool TFile::AccessOk(str path, int mode) { return access(path.c_str(), mode) == 0; }

str TFile::GetCurrentDir() {
  std::vector<char> buffer(1200);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return str();
    buffer.resize(buffer.size() * 2);
  }
  return str(buffer.data());
}

void TFile::SetFileFolders(str user, str common, str desktop) {
  TMutexLock lock(ResourceMapMutex());
  Layer().userFolder = user.c_str();
  Layer().commonFolder = common.c_str();
  Layer().desktopFolder = desktop.c_str();
}

str TFile::GetUserFolder() {
  TMutexLock lock(ResourceMapMutex());
  return str(Layer().userFolder.c_str());
}

str TFile::GetCommonFolder() {
  TMutexLock lock(ResourceMapMutex());
  return str(Layer().commonFolder.c_str());
}

void TFile::SetAssetsFolder(str folder) {
  TMutexLock lock(ResourceMapMutex());
  Layer().assetsFolder = folder.ByteLength() ? folder.c_str() : "assets";
}

void TFile::SetMetricsEnabled(bool on) { Layer().metricsEnabled = on; }


}  // namespace LS50

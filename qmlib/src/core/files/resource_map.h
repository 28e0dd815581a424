#pragma once

// Shared state of the file layer, for its own units (file, pack) only.

#include <map>
#include <string>
#include <vector>

#include "core/base/mutex.h"

namespace LS50 {

// Lower-case virtual name -> location (a path, "@pack:offset,size" or
// "&address,size").
using TResourceMap = std::map<std::string, std::string>;

// Guards the resource map. Lock order: resource map, then ignored files.
TMutex& ResourceMapMutex();
// The map itself; the caller holds ResourceMapMutex.
TResourceMap& ResourceMap();

// ASCII lower-casing, as the engine string's ToLower.
std::string LowerCase(std::string text);

// One entry of a folder listing.
struct TFolderEntry {
  std::string name;
  bool isFolder;
};
// The entries of a folder except "." and ".."; empty when it cannot be read.
std::vector<TFolderEntry> ListFolder(const std::string& path);

}  // namespace LS50

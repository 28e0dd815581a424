#pragma once

// Shared state of the file layer, for its own units (file, pack) only.

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/mutex.h"

namespace LS50 {

// Lower-case virtual name -> location (a path, "@pack:offset,size" or
// "&address,size"). Walked in name order (enumeration), but looked up far
// more often: a hashed index over the same nodes keeps a lookup constant
// time with many names.
class TResourceMap {
 public:
  using TOrdered = std::map<std::string, std::string>;
  using iterator = TOrdered::iterator;
  using const_iterator = TOrdered::const_iterator;

  TResourceMap() = default;
  TResourceMap(const TResourceMap&) = delete;
  TResourceMap& operator=(const TResourceMap&) = delete;

  std::string& operator[](const std::string& key) {
    auto placed = mOrdered.try_emplace(key);
    if (placed.second) mIndex.emplace(std::string_view(placed.first->first), placed.first);
    return placed.first->second;
  }
  iterator find(std::string_view key) {
    auto hit = mIndex.find(key);
    return hit == mIndex.end() ? mOrdered.end() : hit->second;
  }
  const_iterator find(std::string_view key) const {
    auto hit = mIndex.find(key);
    return hit == mIndex.end() ? mOrdered.end() : const_iterator(hit->second);
  }
  size_t erase(const std::string& key) {
    auto hit = mIndex.find(key);
    if (hit == mIndex.end()) return 0;
    iterator node = hit->second;
    mIndex.erase(hit);
    mOrdered.erase(node);
    return 1;
  }
  void clear() {
    mIndex.clear();
    mOrdered.clear();
  }
  size_t size() const { return mOrdered.size(); }
  iterator begin() { return mOrdered.begin(); }
  iterator end() { return mOrdered.end(); }
  const_iterator begin() const { return mOrdered.begin(); }
  const_iterator end() const { return mOrdered.end(); }
  const_iterator lower_bound(const std::string& key) const { return mOrdered.lower_bound(key); }

 private:
  TOrdered mOrdered;
  // Keys view the ordered map's own keys, which stay put until erased.
  std::unordered_map<std::string_view, iterator> mIndex;
};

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

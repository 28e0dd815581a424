#pragma once
// Resource keys to asset files by group: game code asks for a key and the
// manager finds the file that "resources.xml" (and the files it imports)
// lists for it. Groups are loaded ahead by the loading screen and unloaded
// when their level ends; a lookup works on any group at any time and marks
// the group loaded. Process-wide singleton; main thread only.

#include <map>
#include <memory>
#include <set>
#include <string>

#include <boost/shared_ptr.hpp>

#include "core/assets/asset_map.h"
#include "core/base/str.h"

namespace LS50 {
class TSound;
class TTexture;
class TAnimatedTexture;
}  // namespace LS50

class ResGroup : public LS50::TAssetMap {
 public:
  // Key -> asset name with options, as the engine's getters take it.
  std::map<LS50::str, LS50::str> mFiles;
  bool mLoaded = false;
};

class TResourceManager {
 public:
  // The first call reads "resources.xml".
  static TResourceManager* Instance();
  // Releases every group's assets and deletes the manager.
  static void Destroy();

  ResGroup* FindGroup(const LS50::str& id) const;
  bool IsGroupLoaded(const LS50::str& id) const;
  // Groups are filled by the loading screen and by lookups.
  void LoadGroup(const LS50::str&) {}
  void UnloadGroup(const LS50::str& id);
  // The loaded groups, or every group with all.
  void UnloadGroups(bool all);

  LS50::str GetFileForKey(const LS50::str& key);
  boost::shared_ptr<LS50::TTexture> GetTexture(const LS50::str& key);
  unsigned GetTextureWidth(const LS50::str& key);
  unsigned GetTextureHeight(const LS50::str& key);
  // Empty for a key that no group holds.
  boost::shared_ptr<LS50::TSound> GetSound(const LS50::str& key);
  boost::shared_ptr<LS50::TAnimatedTexture> GetAnimation(const LS50::str& key);
  // The key's file describes an animated texture (".xml" or ".anm").
  bool IsAnimation(const LS50::str& key);

  // Reads one resource file (and its imports, each file once) into the
  // groups.
  void ReadFile(const LS50::str& fileName, int depth = 0);
  // One line: how many groups and keys were read.
  void LogGroups() const;
  // A sound key in the group "" (tests and tools).
  void AddSound(const LS50::str& key, const LS50::str& file);
  const std::map<LS50::str, std::unique_ptr<ResGroup>>& Groups() const { return mGroups; }

 private:
  TResourceManager() = default;
  ~TResourceManager();
  // The file of the key from the first group (ascending ids) that holds
  // it, marking that group loaded; null when none does.
  const LS50::str* Lookup(const LS50::str& key);
  // read: the files of this read so far (lower case); files that import
  // each other, or one file several times, are read once.
  void ReadFile(const LS50::str& fileName, int depth, std::set<std::string>* read);

  std::map<LS50::str, std::unique_ptr<ResGroup>> mGroups;
};

#pragma once
// Resource keys to asset files by group ("resources.xml"). Stand-in until
// the groups are read: sounds by key only. Main thread only.

#include <map>

#include <boost/shared_ptr.hpp>

#include "core/str.h"

namespace LS50 {
class TSound;
class TTexture;
}

class ResGroup {
 public:
  bool mLoaded = false;
};

class TResourceManager {
 public:
  static TResourceManager* Instance();
  static void Destroy();
  ResGroup* FindGroup(const LS50::str&) { return nullptr; }
  void UnloadGroup(const LS50::str&) {}
  // The sound listed under key. Stand-in until the resource groups exist:
  // keys added with AddSound, else the file "audio/sfx/" + key + ".ogg".
  boost::shared_ptr<LS50::TSound> GetSound(const LS50::str& key);
  // A sound key of a resource group (stand-in: one flat list).
  void AddSound(const LS50::str& key, const LS50::str& file) { mSoundFiles[key] = file; }
  // The texture listed under key (stand-in: the texture of that name).
  boost::shared_ptr<LS50::TTexture> GetTexture(const LS50::str& key);

 private:
  std::map<LS50::str, LS50::str> mSoundFiles;
};

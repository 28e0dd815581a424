#pragma once
// The running game's singletons as the start-up, the quit road and the
// shutdown reach them. Stand-ins until the gameplay layer exists: they keep
// the calls in their places and do nothing.

#include <map>

#include <boost/shared_ptr.hpp>

#include "core/str.h"

namespace LS50 {
class TSound;
class TTexture;
}
class gamescreen;

class TGameManager {
 public:
  static TGameManager* Instance();
  static void Destroy();
  // Loads the level list.
  void LoadGameMap(const LS50::str&) {}
  // Binds the game's Lua functions in the main window script.
  void RegisterLuaFunctions() {}
  // True pauses the running game element, false resumes it.
  void PauseForDeactivation(bool) {}
  // Lets the current game element close, then closes the open windows.
  void CloseAllWindows(bool) {}
  // The level window reports that the current game-map element is over.
  void OnElementFinished() {}
};

// The record of the running game's main objects.
class TGameElements {
 public:
  static TGameElements* Instance();
  static void Destroy();
  gamescreen* mGameScreen = nullptr;  // not owned; null while no game runs
};

// The resource groups of "resources.xml".
class TResourceManager {
 public:
  static TResourceManager* Instance();
  static void Destroy();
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

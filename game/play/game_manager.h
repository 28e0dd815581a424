#pragma once
// The running game's singletons as the start-up, the quit road and the
// shutdown reach them. Stand-ins until the gameplay layer exists: they keep
// the calls in their places and do nothing.

#include "core/str.h"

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
};

// The record of the running game's main objects.
class TGameElements {
 public:
  static TGameElements* Instance();
  static void Destroy();
};

// The resource groups of "resources.xml".
class TResourceManager {
 public:
  static TResourceManager* Instance();
  static void Destroy();
};

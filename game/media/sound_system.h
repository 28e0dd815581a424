#pragma once
// The game's sound, ambience and movie catalogue singletons as the
// application layer reaches them. Stand-ins until the media layer exists:
// no sound of "sound.xml" plays and nothing is re-applied.

#include "core/str.h"

class TSoundSystem {
 public:
  static TSoundSystem* Instance();
  static void Destroy();
  // Plays a sound of "sound.xml" by its id; the caller drops the instance.
  void PlaySound(const LS50::str&, bool) {}
  void UpdateMusicVolume() {}
  void UpdateSoundVolumes() {}
};

class TAmbientSystem {
 public:
  static void Destroy() {}
};

// The movie catalogue of "movies.xml".
void GetMovieCatalogue();
void DestroyMovieCatalogue();

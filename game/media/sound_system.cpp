#include "media/sound_system.h"

namespace {
TSoundSystem* sSoundSystem = nullptr;
}  // namespace

TSoundSystem* TSoundSystem::Instance() {
  if (!sSoundSystem) sSoundSystem = new TSoundSystem;
  return sSoundSystem;
}

void TSoundSystem::Destroy() {
  delete sSoundSystem;
  sSoundSystem = nullptr;
}

void GetMovieCatalogue() {}
void DestroyMovieCatalogue() {}

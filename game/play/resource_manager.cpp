/*
 * Hands out sounds and textures by key through one shared manager, made at the first call of
 * Instance.
 */
#include "play/resource_manager.h"

#include "audio/sound.h"
#include "render/texture.h"

namespace {
TResourceManager* sResources = nullptr;
}

TResourceManager* TResourceManager::Instance() {
  if (!sResources) sResources = new TResourceManager;
  return sResources;
}

void TResourceManager::Destroy() {
  delete sResources;
  // Lets a later Instance make a new manager, which starts without the sounds added to the old
  // one.
  sResources = nullptr;
}

boost::shared_ptr<LS50::TSound> TResourceManager::GetSound(const LS50::str& key) {
  if (key == LS50::str()) return {};
  auto found = mSoundFiles.find(key);
  const LS50::str file = found != mSoundFiles.end() ? found->second : LS50::str("audio/sfx/") + key + ".ogg";
  return LS50::TSound::Get(file, true);
}

boost::shared_ptr<LS50::TTexture> TResourceManager::GetTexture(const LS50::str& key) { return LS50::TTexture::Get(key); }

#include "play/game_manager.h"

#include "audio/sound.h"
#include "render/texture.h"

namespace {
TGameManager* sManager = nullptr;
TGameElements* sElements = nullptr;
TResourceManager* sResources = nullptr;

template <class T>
T* Make(T*& instance) {
  if (!instance) instance = new T;
  return instance;
}
template <class T>
void Drop(T*& instance) {
  delete instance;
  instance = nullptr;
}
}  // namespace

TGameManager* TGameManager::Instance() { return Make(sManager); }
void TGameManager::Destroy() { Drop(sManager); }
TGameElements* TGameElements::Instance() { return Make(sElements); }
void TGameElements::Destroy() { Drop(sElements); }
TResourceManager* TResourceManager::Instance() { return Make(sResources); }
void TResourceManager::Destroy() { Drop(sResources); }

boost::shared_ptr<LS50::TSound> TResourceManager::GetSound(const LS50::str& key) {
  if (key == LS50::str()) return {};
  auto found = mSoundFiles.find(key);
  const LS50::str file = found != mSoundFiles.end() ? found->second : LS50::str("audio/sfx/") + key + ".ogg";
  return LS50::TSound::Get(file, true);
}

boost::shared_ptr<LS50::TTexture> TResourceManager::GetTexture(const LS50::str& key) { return LS50::TTexture::Get(key); }

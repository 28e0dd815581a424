#include "render/texture_atlas.h"

#include "core/asset_manager.h"

namespace LS50 {

TTextureAtlasPtr TTextureAtlas::Create(str name) { return TTextureAtlasPtr(new TTextureAtlas(name)); }

TTextureAtlas::~TTextureAtlas() {}

void TTextureAtlas::AddImage(str name) {
  if (!mBuilt) mNames.push_back(name);
}

void TTextureAtlas::Build(bool now) {
  if (mBuilt) return;
  mBuilt = true;
  TAssetManager* manager = TAssetManager::GetInstance();
  if (!manager) return;
  for (const str& name : mNames) {
    if (TAssetPtr image = manager->LoadAsset(name, now, false)) mImages.push_back(image);
  }
  SetLoadState(kLoaded);
}

}  // namespace LS50

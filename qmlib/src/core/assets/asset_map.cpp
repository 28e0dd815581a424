/*
 * Keeps a group of assets alive by holding strong references under names with forward slashes.
 * GetTexture and GetSound both go through Lookup, which may load a missing entry by way of
 * AddAsset and the asset manager, and then check the kind before casting.
 */
#include "core/assets/asset_map.h"

#include "audio/sound.h"
#include "core/assets/asset_manager.h"
#include "render/texture.h"

namespace LS50 {

namespace {

str Slashes(str name) { return name.Replace(str("\\"), str("/"), str::kAll); }

}  // namespace

TAssetMap::~TAssetMap() { Clear(); }

void TAssetMap::AddAsset(str name, TAssetPtr asset, bool quiet) {
  name = Slashes(name);
  // The manager's own line on a missing file is written either way: quiet
  // leaves out only this map's line. The guard mends a crash without a manager.
  if (!asset) {
    if (TAssetManager* manager = TAssetManager::GetInstance()) asset = manager->LoadAsset(name, false, false);
  }
  if (asset) {
    // Replaces an earlier asset of the same name; a failed load leaves the earlier entry in place.
    mAssets[name] = asset;
  } else if (!quiet) {
    Trace(str::Printf("TAssetMap::AddAsset: Error loading %s", name.c_str()));
  }
}

void TAssetMap::AddAssets(const char* const* names) {
  for (; names && *names; ++names) AddAsset(str(*names), TAssetPtr(), false);
}

TAssetPtr TAssetMap::Lookup(str& name) {
  name = Slashes(name);
  // Indexing creates an empty entry for an unknown name, which GetCount then counts. With
  // auto-load on, an entry still empty is tried again at the next lookup. The name is changed in
  // place, so the callers log the form with forward slashes.
  TAssetPtr& entry = mAssets[name];
  if (entry || !mAutoLoad) return entry;
  AddAsset(name, TAssetPtr(), false);
  return mAssets[name];
}

boost::shared_ptr<TTexture> TAssetMap::GetTexture(str name) {
  TAssetPtr asset = Lookup(name);
  if (asset) {
    return asset->IsKindOf(&TTexture::ClassId) ? boost::static_pointer_cast<TTexture>(asset)
                                                : boost::shared_ptr<TTexture>();
  }
  Trace(str::Printf("Texture asset not found: %s (auto load set to %s)", name.c_str(),
                    mAutoLoad ? "true" : "false"));
  return boost::shared_ptr<TTexture>();
}

boost::shared_ptr<TSound> TAssetMap::GetSound(str name) {
  TAssetPtr asset = Lookup(name);
  if (asset) {
    return asset->IsKindOf(&TSound::ClassId) ? boost::static_pointer_cast<TSound>(asset)
                                              : boost::shared_ptr<TSound>();
  }
  Trace(str::Printf("Sound asset not found: %s", name.c_str()));
  return boost::shared_ptr<TSound>();
}

}  // namespace LS50

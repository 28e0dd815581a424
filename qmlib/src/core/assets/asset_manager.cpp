/*
 * Finds or makes assets by name and passes their loading to a loader that is created on first
 * need. LoadAsset looks in the cache, then probes for a file, picks the factory registered for its
 * extension and caches the result under several names. The cache does not own its assets, so an
 * entry can outlive its asset and lookups must lock the weak pointer. Separate mutexes guard the
 * cache, the factory table and the creation of the loader.
 */
#include "core/assets/asset_manager.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "core/files/file.h"
#include "core/assets/loader.h"
#include "core/base/mutex.h"

namespace LS50 {

namespace {

std::atomic<TAssetManager*> gInstance{nullptr};
TMutex* gAssetMutex = nullptr;

TMutex& AssetMutex() {
  static std::once_flag once;
  std::call_once(once, [] { gAssetMutex = new TMutex; });  // lives to process exit
  return *gAssetMutex;
}

std::map<str, TAssetFactory>& Factories() {
  // Built on first use and never deleted, so factories can be registered during static
  // initialisation and looked up until the process exits.
  static auto* factories = new std::map<str, TAssetFactory>;
  return *factories;
}

TMutex& FactoryMutex() {
  static TMutex* mutex = new TMutex;
  return *mutex;
}

}  // namespace

TAssetManager::TAssetManager() {
  AssetMutex();
  TAssetManager* none = nullptr;
  // The first manager becomes the instance and a later one leaves it alone. The destructor clears
  // the pointer just when it still names the manager being destroyed.
  gInstance.compare_exchange_strong(none, this);
}

TAssetManager::~TAssetManager() {
  ReleaseAllResources();
  // The loader is joined without the lock: its thread may still hand an
  // asset back through ReleaseLater (an atlas page being built), which takes
  // the lock and finds the loader still there; holding it here deadlocked.
  TLoader* loader = nullptr;
  {
    TMutexLock lock(mLoaderCreation);
    loader = mLoader;
  }
  delete loader;  // stops and joins its thread
  {
    TMutexLock lock(mLoaderCreation);
    mLoader = nullptr;
  }
  {
    TMutexLock lock(AssetMutex());
    mCache.clear();
  }
  TAssetManager* self = this;
  gInstance.compare_exchange_strong(self, nullptr);
}

TAssetManager* TAssetManager::GetInstance() { return gInstance.load(); }

// Mends a crash: a load asked for before the first Update found no loader.
TLoader* TAssetManager::EnsureLoader() {
  // The lock spans the test and the creation, so two threads asking at once get the same loader.
  TMutexLock lock(mLoaderCreation);
  if (!mLoader) mLoader = new TLoader;
  return mLoader;
}

void TAssetManager::Update() { EnsureLoader()->ReleaseFinished(); }

TAssetPtr TAssetManager::FindAsset(str name) {
  TMutexLock lock(AssetMutex());
  auto it = mCache.find(name);
  // An expired entry gives an empty pointer, the same answer as a missing one.
  return it == mCache.end() ? TAssetPtr() : it->second.lock();
}

void TAssetManager::AddAsset(str name, TAssetPtr asset, bool aliases) {
  TMutexLock lock(AssetMutex());
  mCache[name] = asset;
  if (!aliases) return;
  str cut = TAsset::StripOptions(name);
  if (cut != name) mCache[cut] = asset;
  // With aliases, "ui/a.png?x" is stored as "ui/a.png?x", "ui/a.png" and "ui/a". A later asset
  // that shares an alias takes it over.
  const std::string text = cut.c_str();
  if (text.empty() || text.back() == ']') return;
  const size_t dot = text.rfind('.');
  if (dot != std::string::npos) mCache[str(text.substr(0, dot).c_str())] = asset;
}

void TAssetManager::RemoveAsset(str name) {
  TMutexLock lock(AssetMutex());
  mCache.erase(name);
}

str TAssetManager::FindFileWithExtension(str name) {
  if (TFile::Exists(name)) return name;
  static const char* const kExtensions[] = {".xml", ".anm", ".jpg", ".jp2", ".png", ".spx",
                                            ".ogg", ".mesh", ".lua", ".p3d", ".dae", ".pvr"};
  // The order decides between files of one stem: "ui/a" with both a.xml and a.png present gives
  // "ui/a.xml".
  for (const char* extension : kExtensions) {
    str candidate = name + str(extension);
    if (TFile::Exists(candidate)) return candidate;
  }
  return str();
}

void TAssetManager::RegisterFactory(str extension, TAssetFactory factory) {
  TMutexLock lock(FactoryMutex());
  if (factory) Factories()[extension] = factory;
  else Factories().erase(extension);
}

TAssetPtr TAssetManager::LoadAsset(str requested, bool loadNow, bool quiet) {
  const std::string full = requested.c_str();
  // The container is cached under the full name; a sub-asset request is
  // answered by the container's part every time, not only the first.
  std::string subAsset;
  const size_t question = full.find('?');
  std::string name = full.substr(0, question);
  std::string options = question == std::string::npos ? std::string() : full.substr(question);
  // "box.mesh<lid>?x" splits into the name "box.mesh", the sub-asset "<lid>" and the options "?x".
  const size_t angle = name.find('<');
  if (angle != std::string::npos) {
    subAsset = name.substr(angle);
    name.resize(angle);
  }
  auto answer = [&subAsset](TAssetPtr asset) {
    return subAsset.empty() || !asset ? asset : asset->GetSubAsset(str(subAsset.c_str()));
  };

  if (TAssetPtr cached = FindAsset(requested)) {
    // An asset whose load failed is handed back as it is; a load starts here just for kNotLoaded.
    if (loadNow && cached->GetLoadState() == TAsset::kNotLoaded) cached->ForceLoad();
    return answer(cached);
  }
  str probed = FindFileWithExtension(str(name.c_str()));
  if (probed.ByteLength() == 0) {
    if (!quiet) {
      Trace(str::Printf("TAssetManager::LoadAsset: Failed to find assetName %s with any standard extension "
                        "(jpg/jp2/png/anm/xml/ogg/mod/p3d/dae)",
                        full.c_str()));
    }
    return TAssetPtr();
  }
  const std::string file = probed.c_str();
  const size_t dot = file.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot + 1);
  TAssetFactory factory = nullptr;
  {
    // The factory pointer is copied under the lock and called after it, so a factory can load
    // other assets without holding the table.
    TMutexLock lock(FactoryMutex());
    auto it = Factories().find(str(extension.c_str()));
    if (it != Factories().end()) factory = it->second;
  }
  TAssetPtr asset = factory ? factory(str((file + options).c_str())) : TAssetPtr();
  if (!asset) return asset;
  if (loadNow && asset->GetLoadState() == TAsset::kNotLoaded) asset->ForceLoad();
  // The key is the whole request, sub-asset text included, but the value is the container; answer
  // then picks the part.
  AddAsset(requested, asset, true);
  return answer(asset);
}

void TAssetManager::RestoreAllResources() {
  std::vector<boost::weak_ptr<TAsset>> copy;
  {
    TMutexLock lock(AssetMutex());
    // Weak copies let the calls below run without the lock and keep no asset alive. An asset
    // cached under three names gets three calls, so RestoreResources must bear repeats.
    for (const auto& entry : mCache) copy.push_back(entry.second);
  }
  for (const auto& weak : copy) {
    if (TAssetPtr asset = weak.lock()) asset->RestoreResources();
  }
}

void TAssetManager::ReleaseAllResources() {
  // Kept alive until the walk is over: an asset that died inside it would
  // remove itself from the map being walked.
  std::vector<TAssetPtr> alive;
  // Taken after the list is declared, so it is released before the list drops its references; an
  // asset that dies then does so outside this lock.
  TMutexLock lock(AssetMutex());
  for (auto it = mCache.begin(); it != mCache.end();) {
    if (TAssetPtr asset = it->second.lock()) {
      asset->ReleaseResources();
      alive.push_back(asset);
      ++it;
    } else {
      // This walk also sweeps out the entries whose assets are gone.
      it = mCache.erase(it);
    }
  }
}

void TAssetManager::LoadNow(TAssetPtr asset, bool wait) {
  if (asset) EnsureLoader()->Load(asset, wait);
}

void TAssetManager::ReleaseLater(TAssetPtr asset) {
  if (asset) EnsureLoader()->AddFinished(asset);
}

}  // namespace LS50

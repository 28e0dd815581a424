#pragma once

#include <map>

#include "core/assets/asset.h"
#include "core/base/mutex.h"
#include "core/base/str.h"

namespace LS50 {

class TLoader;

class TAssetManagerBase {
 public:
  virtual void RestoreAllResources() = 0;
  virtual void ReleaseAllResources() = 0;
  virtual void LoadNow(TAssetPtr asset, bool wait) = 0;
  virtual void ReleaseLater(TAssetPtr asset) = 0;
  virtual ~TAssetManagerBase() {}
};

// Makes the asset of one file kind from its name (options included): the
// texture, animated texture, sound, script code and model layers register
// theirs. Returns the cached or new asset, or empty.
// Registered, not named in LoadAsset: core is built below those libraries.
typedef TAssetPtr (*TAssetFactory)(str name);

// The process-wide cache of assets by name (weak pointers: an asset lives as
// long as its last user) and the way into the loader thread. Made by the
// platform's start-up; its first Update starts the loader.
// Lock order: the loader's work mutex, the asset mutex, the file layer's.
class TAssetManager : public TAssetManagerBase {
 public:
  TAssetManager();
  ~TAssetManager() override;

  // The manager made by the start-up, or null.
  static TAssetManager* GetInstance();

  // Starts the loader when there is none; releases the assets the loader has
  // finished with on the calling thread (not on the loader thread).
  void Update();

  TAssetPtr FindAsset(str name);
  // With aliases: also under the name without its options, and that without
  // its extension (unless it ends in "]").
  void AddAsset(str name, TAssetPtr asset, bool aliases);
  void RemoveAsset(str name);
  // name[?options][<sub-asset>]. loadNow waits for the load.
  TAssetPtr LoadAsset(str name, bool loadNow, bool quiet);
  static str FindFileWithExtension(str name);

  void RestoreAllResources() override;
  void ReleaseAllResources() override;
  void LoadNow(TAssetPtr asset, bool wait) override;
  void ReleaseLater(TAssetPtr asset) override;

  TLoader* GetLoader() const { return mLoader; }
  // The loader, started when there is none yet.
  TLoader* EnsureLoader();

  // The factory of one extension (exact, case-sensitive); null removes it.
  static void RegisterFactory(str extension, TAssetFactory factory);

 private:
  std::map<str, boost::weak_ptr<TAsset>> mCache;
  TLoader* mLoader = nullptr;
  TMutex mLoaderCreation;
};

}  // namespace LS50

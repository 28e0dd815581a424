#pragma once

#include <map>

#include <boost/shared_ptr.hpp>

#include "core/assets/asset.h"
#include "core/base/str.h"

namespace LS50 {

class TSound;
class TTexture;

// A named group of asset references: the code that shows a screen loads its
// textures and sounds into one map, fetches them by name and drops them all
// at once. Names use "/" between folders (backslashes are turned). Main
// thread only.
class TAssetMap {
 public:
  TAssetMap() {}
  virtual ~TAssetMap();
  TAssetMap(const TAssetMap&) = delete;
  TAssetMap& operator=(const TAssetMap&) = delete;

  // Stores the asset under the name; without one, the asset manager loads
  // it (queued). A name that loads nothing is logged unless quiet.
  void AddAsset(str name, TAssetPtr asset = TAssetPtr(), bool quiet = false);
  // Every name of a list that ends with a null pointer.
  void AddAssets(const char* const* names);

  // The asset of that name as the requested kind; empty (without a message)
  // when it is of another kind, empty with a log line when there is none.
  boost::shared_ptr<TTexture> GetTexture(str name);
  boost::shared_ptr<TSound> GetSound(str name);

  void Clear() { mAssets.clear(); }
  void SetAutoLoad(bool on) { mAutoLoad = on; }
  bool GetAutoLoad() const { return mAutoLoad; }
  int GetCount() const { return static_cast<int>(mAssets.size()); }

 private:
  // The entry of the name, loaded first when empty and auto-load is on.
  TAssetPtr Lookup(str& name);

  std::map<str, TAssetPtr> mAssets;
  bool mAutoLoad = false;
};

}  // namespace LS50

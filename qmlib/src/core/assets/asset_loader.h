#pragma once

#include <map>
#include <set>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/assets/asset.h"
#include "core/base/str.h"

namespace LS50 {

class TTextureAtlas;

// What one loader has collected and loaded.
struct TAssetLoaderData {
  // Path prefix -> option text appended to the names under it.
  std::map<str, str> flags;
  std::set<str> files;
  std::set<str> loaded;
  std::set<str> atlasFiles;
  std::vector<boost::shared_ptr<TTextureAtlas>> atlases;
  std::vector<int> atlasSizes;
  std::vector<TAssetPtr> assets;
  std::map<TAssetPtr, int> assetSizes;
  int atlasDepth = 0;
  str atlasName;
  int total = 0;
  // Atlases whose sizes the total already holds.
  size_t atlasesCounted = 0;
};

// Loads a batch of assets that a Lua description file lists as path masks,
// exclusions, nested tables and atlas groups (see core/assetloadersupport.lua),
// and keeps every asset it loaded, with its file size, until it is deleted.
// Main thread only. LoadScript, which runs the description, is in
// asset_loader_lua.cpp; this header does not include Lua.
class TAssetLoader {
 public:
  TAssetLoader();
  virtual ~TAssetLoader();
  TAssetLoader(const TAssetLoader&) = delete;
  TAssetLoader& operator=(const TAssetLoader&) = delete;

  // Runs the description file in a private Lua state; with a table name,
  // loads the global of that name. False when the file does not run or the
  // global is not a table.
  bool LoadScript(str file, str table);
  // Closes an atlas group left open, loads the collected files; the new
  // total of bytes.
  int Start();

  // The functions the description's Lua state calls.
  unsigned _AddFiles(str name, bool exclude, bool descend);
  void SetFlags(str prefix, str options);
  virtual str GetNextFile(str prefix, str name, bool descend);
  void _StartAtlas(str name);
  void _EndAtlas();
  void StartFromScript() { Start(); }

  const TAssetLoaderData& GetData() const { return *mData; }

 private:
  // The name with the options of every flagged prefix it begins with.
  str AddFlags(str name) const;

  TAssetLoaderData* mData;
};

}  // namespace LS50

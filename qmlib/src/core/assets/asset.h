#pragma once

#include <atomic>
#include <set>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "core/base/class_id.h"
#include "core/base/str.h"

namespace LS50 {

// Something loaded from the assets and shared: a texture, an animated
// texture, a sound, compiled script code, a model container. Always held by
// boost::shared_ptr; the asset manager caches weak pointers by name.
// Load runs on the loader thread; the last reference is dropped on the main
// thread (see TAssetManager::ReleaseLater).
class TAsset : public boost::enable_shared_from_this<TAsset> {
 public:
  enum { kNotLoaded = 0, kLoaded = 1, kFailed = 2 };

  QM_SELF_CLASS_ID

  TAsset() {}
  TAsset(const TAsset&) = delete;
  TAsset& operator=(const TAsset&) = delete;

  virtual const char* GetClassName() const { return "TAsset"; }
  virtual bool IsKindOf(TClassId id) const { return id == &ClassId; }
  virtual bool IsType(TClassId id) const { return IsKindOf(id); }
  virtual ~TAsset() {}
  // Textures drop their device copy; empty here.
  virtual void ReleaseResources() {}
  // Textures re-create theirs and queue their file again; empty here.
  virtual void RestoreResources() {}
  // Loads the data; loader thread (or a waiting caller's own thread when no
  // loader can). False here.
  virtual bool Load() { return false; }

  // A container asset (a model file) gives its part named "<name>", angle
  // brackets included; empty here.
  virtual boost::shared_ptr<TAsset> GetSubAsset(str name);

  int GetLoadState() const { return mLoadState.load(); }
  void SetLoadState(int state) { mLoadState.store(state); }
  // Back to state 0 and through the manager's LoadNow: queued, or loaded
  // before the call returns when now is set.
  void Reload(bool now);
  void ForceLoad() { Reload(true); }

  static str StripOptions(str name);
  static void ParseOptions(str name, std::set<str>& options);
  static str JoinOptions(const std::set<str>& options);
  // options: words separated by ",", without a leading "?".
  static str AddOptions(str name, str options);
  static str RemoveOptions(str name, str options);

 private:
  std::atomic<int> mLoadState{kNotLoaded};
};

typedef boost::shared_ptr<TAsset> TAssetPtr;

// The asset as its class T (by IsKindOf), or empty.
template <class T>
boost::shared_ptr<T> AssetCast(const TAssetPtr& asset) {
  if (asset && asset->IsKindOf(&T::ClassId)) return boost::static_pointer_cast<T>(asset);
  return boost::shared_ptr<T>();
}

}  // namespace LS50

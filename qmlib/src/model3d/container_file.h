#pragma once
// The asset of one model file: typed lists of its cameras, meshes, models
// and animations, each also cached in the asset manager under
// base<name>. Created and cached by TContainerFile::Get; the lists are
// written only by the load (loader thread) before the load state leaves 0,
// and only read afterwards; getters that find state 0 force the load and
// wait. No lock over the lists; only the load itself is serialised
// (LoadOnce).

#include <mutex>

#include <boost/shared_ptr.hpp>

#include "core/assets/asset.h"
#include "core/base/qm_link_list.h"
#include "core/base/str.h"
#include "model3d/animation.h"
#include "model3d/camera.h"
#include "model3d/mesh.h"
#include "model3d/model.h"

namespace LS50 {

class TContainerFile;
typedef boost::shared_ptr<TContainerFile> TContainerFilePtr;

class TContainerFile : public TAsset {
 public:
  QM_SELF_CLASS_ID

  // A p3d container for any name holding ".p3d", else a Collada container
  // for one holding ".dae" (case-sensitive); other names go through the
  // asset manager's generic load. Empty on failure.
  static TContainerFilePtr Get(const str& name, bool loadNow);

  const char* GetClassName() const override { return "TContainerFile"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || id == &TAsset::ClassId; }
  // "<name>" as the asset manager passes it, or a bare name.
  TAssetPtr GetSubAsset(str name) override;

  virtual const str& GetFileName() const = 0;
  virtual const TQmList<TCameraPtr>& GetCameras() = 0;
  virtual const TQmList<TMeshPtr>& GetMeshes() = 0;
  virtual const TQmList<TModelPtr>& GetModels() = 0;
  virtual const TQmList<TAnimationPtr>& GetAnimations() = 0;

  TCameraPtr GetCamera(const str& name);
  TMeshPtr GetMesh(const str& name);
  TModelPtr GetModel(const str& name);
  TAnimationPtr GetAnimation(const str& name);
  // Cameras first, then meshes, models and animations.
  TAssetPtr GetAsset(const str& name);
};

class TContainerFileImpl : public TContainerFile {
 public:
  QM_SELF_CLASS_ID

  const char* GetClassName() const override { return "TContainerFileImpl"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TContainerFile::IsKindOf(id); }
  const TQmList<TCameraPtr>& GetCameras() override;
  const TQmList<TMeshPtr>& GetMeshes() override;
  const TQmList<TModelPtr>& GetModels() override;
  const TQmList<TAnimationPtr>& GetAnimations() override;

  // The file name without options, sub-asset part and ".dae"/".p3d".
  str GetBaseName() const;
  // Caches every element under base<name>; a later equal name wins.
  void RegisterSubAssets();

 protected:
  void EnsureLoaded();
  // Runs read on the first load only: a container asked to load again (a
  // forced load racing the loader thread) keeps the lists it has instead
  // of filling them twice. Answers the first load's result.
  bool LoadOnce(bool (TContainerFileImpl::*read)());

  TQmLinkList<TCameraPtr> mCameras;
  TQmLinkList<TMeshPtr> mMeshes;
  TQmLinkList<TModelPtr> mModels;
  TQmLinkList<TAnimationPtr> mAnimations;

 private:
  std::mutex mLoadMutex;
  bool mRead = false;
  bool mReadResult = false;
};

// A ".p3d" file: one P3dFile message.
class TP3dFile : public TContainerFileImpl {
 public:
  QM_SELF_CLASS_ID

  explicit TP3dFile(const str& fileName) : mFileName(fileName) {}

  const char* GetClassName() const override { return "TP3dFile"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TContainerFileImpl::IsKindOf(id); }
  // Loader thread. Reads and parses the whole file, then builds the
  // animations, cameras, meshes, skins and models in this order.
  bool Load() override { return LoadOnce(static_cast<bool (TContainerFileImpl::*)()>(&TP3dFile::Read)); }
  const str& GetFileName() const override { return mFileName; }

 private:
  bool Read();

  str mFileName;
};

// A ".dae" file: a Collada document.
class TDaeFile : public TContainerFileImpl {
 public:
  QM_SELF_CLASS_ID

  explicit TDaeFile(const str& fileName) : mFileName(fileName) {}

  const char* GetClassName() const override { return "TDaeFile"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TContainerFileImpl::IsKindOf(id); }
  // Loader thread. Reads the whole document and hands it to the Collada
  // reader; what the reader built is kept even when it reports failure.
  bool Load() override { return LoadOnce(static_cast<bool (TContainerFileImpl::*)()>(&TDaeFile::Read)); }
  const str& GetFileName() const override { return mFileName; }

 private:
  bool Read();

  str mFileName;
};

}  // namespace LS50

// The first element whose own name equals name (case-sensitive), or empty.
template <class T>
T SearchListForAsset(const LS50::TQmList<T>& list, const LS50::str& name) {
  for (auto it = list.Begin(), end = list.End(); it != end; ++it) {
    if ((*it)->GetName() == name) return *it;
  }
  return T();
}

/*
 * Finds or makes the container of a model file by name, and looks up elements in it. A request
 * tries the asset manager's cache, then picks a container class by file ending, then falls back to
 * the generic load, which can lead back here through the registered factories. The list getters
 * trigger the load when it has not happened yet, and LoadOnce lets the file be read a single time.
 * The read then publishes the filled lists through RegisterSubAssets.
 */
#include "model3d/container_file.h"

#include <cctype>
#include <string>

#include "core/assets/asset_manager.h"

namespace LS50 {

namespace {

TAssetPtr MakeContainerAsset(str name) { return TContainerFile::Get(name, false); }

// Model files load through the asset manager by extension.
struct TContainerFactories {
  TContainerFactories() {
    TAssetManager::RegisterFactory("p3d", MakeContainerAsset);
    TAssetManager::RegisterFactory("dae", MakeContainerAsset);
  }
} gContainerFactories;

// Set while this thread's generic load of a name runs: a factory that hands
// such a name back here would otherwise go round for ever.
thread_local bool tInGenericLoad = false;

bool EndsWith(const std::string& text, const char* tail) {
  const std::string t(tail);
  return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

// A model file's ending in another case (".DAE", ".P3d"): the names are
// told apart case-sensitively, so such a file is not read as a model; the
// log says so, where the model would otherwise go missing without a word.
bool HasModelEndingInOtherCase(const str& name) {
  std::string lower(name.c_str());
  // The cast to unsigned char is needed because tolower is undefined for the negative values a
  // plain char may hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(".dae") != std::string::npos || lower.find(".p3d") != std::string::npos;
}

}  // namespace

TContainerFilePtr TContainerFile::Get(const str& name, bool loadNow) {
  TAssetManager* manager = TAssetManager::GetInstance();
  // Without the asset manager nothing can be cached or loaded: no container.
  if (!manager) return TContainerFilePtr();
  if (TAssetPtr cached = manager->FindAsset(name)) {
    // An asset of another class cached under this name is left in place, and the caller gets an
    // empty pointer.
    if (!cached->IsKindOf(&TContainerFile::ClassId)) return TContainerFilePtr();
    if (loadNow && cached->GetLoadState() == kNotLoaded) cached->ForceLoad();
    return boost::static_pointer_cast<TContainerFile>(cached);
  }
  TContainerFilePtr container;
  if (name.Find(".p3d") >= 0) {
    container.reset(new TP3dFile(name));
  } else if (name.Find(".dae") >= 0) {
    container.reset(new TDaeFile(name));
  } else {
    if (!tInGenericLoad && HasModelEndingInOtherCase(name))
      Trace(str::Printf("TContainerFile: %s is not read as a model file: model files end in \".dae\" or \".p3d\", "
                        "in lower case",
                        name.c_str()));
    if (tInGenericLoad) {
      Trace(str("TContainerFile: no model file class for ") + name);
      return TContainerFilePtr();
    }
    tInGenericLoad = true;
    TAssetPtr asset = manager->LoadAsset(name, loadNow, false);
    tInGenericLoad = false;
    if (!asset || !asset->IsKindOf(&TContainerFile::ClassId)) return TContainerFilePtr();
    container = boost::static_pointer_cast<TContainerFile>(asset);
    manager->AddAsset(name, container, false);
    if (loadNow && container->GetLoadState() == kNotLoaded) container->ForceLoad();
    return container;
  }
  // The container is cached before it is loaded, so a request for the same name made during the
  // load finds this one instead of making a second.
  manager->AddAsset(name, container, false);
  if (loadNow) {
    if (container->GetLoadState() == kNotLoaded) container->ForceLoad();
  } else {
    container->Reload(false);
  }
  return container;
}

TAssetPtr TContainerFile::GetSubAsset(str name) {
  const std::string text = name.c_str();
  // The size test comes first because front and back are undefined on an empty string. "<Body>"
  // looks up "Body", and "<>" looks up the empty name.
  if (text.size() >= 2 && text.front() == '<' && text.back() == '>')
    return GetAsset(str(text.substr(1, text.size() - 2).c_str()));
  return GetAsset(name);
}

TCameraPtr TContainerFile::GetCamera(const str& name) { return SearchListForAsset(GetCameras(), name); }
TMeshPtr TContainerFile::GetMesh(const str& name) { return SearchListForAsset(GetMeshes(), name); }
TModelPtr TContainerFile::GetModel(const str& name) { return SearchListForAsset(GetModels(), name); }
TAnimationPtr TContainerFile::GetAnimation(const str& name) { return SearchListForAsset(GetAnimations(), name); }

TAssetPtr TContainerFile::GetAsset(const str& name) {
  if (TAssetPtr found = GetCamera(name)) return found;
  if (TAssetPtr found = GetMesh(name)) return found;
  if (TAssetPtr found = GetModel(name)) return found;
  return GetAnimation(name);
}

// The mutex is held for the whole read, so a second thread waits and then gets the first result. A
// failed read is remembered too and is not tried again. The mutex is not recursive: read must not
// load its own container.
bool TContainerFileImpl::LoadOnce(bool (TContainerFileImpl::*read)()) {
  std::lock_guard<std::mutex> lock(mLoadMutex);
  if (!mRead) {
    mReadResult = (this->*read)();
    mRead = true;
  }
  return mReadResult;
}

void TContainerFileImpl::EnsureLoaded() {
  // A container whose load failed is not forced again; its getters return whatever the read had
  // put in the lists.
  if (GetLoadState() == kNotLoaded) ForceLoad();
}

const TQmList<TCameraPtr>& TContainerFileImpl::GetCameras() {
  EnsureLoaded();
  return mCameras;
}

const TQmList<TMeshPtr>& TContainerFileImpl::GetMeshes() {
  EnsureLoaded();
  return mMeshes;
}

const TQmList<TModelPtr>& TContainerFileImpl::GetModels() {
  EnsureLoaded();
  return mModels;
}

const TQmList<TAnimationPtr>& TContainerFileImpl::GetAnimations() {
  EnsureLoaded();
  return mAnimations;
}

// Cuts at the first '?' and the first '<', then tests the two endings in turn: "tree.dae<Body>"
// gives "tree". Since ".dae" goes first, "a.p3d.dae" becomes "a", while "a.dae.p3d" keeps its
// inner ending and becomes "a.dae".
str TContainerFileImpl::GetBaseName() const {
  std::string name = GetFileName().c_str();
  name = name.substr(0, name.find('?'));
  name = name.substr(0, name.find('<'));
  if (EndsWith(name, ".dae")) name.resize(name.size() - 4);
  if (EndsWith(name, ".p3d")) name.resize(name.size() - 4);
  return str(name.c_str());
}

namespace {

template <class T>
void Register(TAssetManager& manager, const str& base, const TQmList<T>& list) {
  for (auto it = list.Begin(), end = list.End(); it != end; ++it)
    manager.AddAsset(base + "<" + (*it)->GetName() + ">", *it, false);
}

}  // namespace

void TContainerFileImpl::RegisterSubAssets() {
  TAssetManager* manager = TAssetManager::GetInstance();
  if (!manager) return;
  const str base = GetBaseName();
  // The lists are passed as members, not through the getters: this runs inside the read, while the
  // load state is still unset and mLoadMutex is held, so a getter would force a load from within
  // the load.
  Register(*manager, base, mCameras);
  Register(*manager, base, mMeshes);
  Register(*manager, base, mModels);
  Register(*manager, base, mAnimations);
}

}  // namespace LS50

#pragma once
// Gathers many images (single images and the frames of animated textures)
// onto a few page textures, so that drawing them needs few texture changes.
// The build loads every image into system memory, packs them (see
// atlas_packer.h), copies their pixels onto the pages (turned where the
// packer says so) and registers for each image a proxy texture under the
// image's name, which from then on is what a request by that name gets.
// The atlas keeps the pages, their pixel copies (to restore lost device
// textures) and the proxies as long as it lives.
// Threads: Create, AddImage and Build on the main thread; the build (Load)
// on the loader thread, or on the calling thread with Build (true), under
// the atlas's build lock. GetProgress from any thread (a rough fraction).

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/assets/asset.h"
#include "core/base/mutex.h"
#include "core/base/str.h"
#include "render/animated_texture.h"
#include "render/atlas_packer.h"
#include "render/texture.h"

namespace LS50 {

class TTextureAtlas;
typedef boost::shared_ptr<TTextureAtlas> TTextureAtlasPtr;

// One image waiting for its page.
class TTextureImageInfo : public TImageInfo {
 public:
  // Clamps the source rectangle to the texture, with a message when it
  // reaches outside.
  void Validate();

  TTexturePtr texture;
  TRect source{0, 0, 0, 0};  // all 0: the whole texture
  str name;
};

class TTextureAtlasData {
 public:
  ~TTextureAtlasData();
  bool Process();
  void BuildTextures();
  void BuildPage();
  // A page being composed in memory.
  struct TPageImage {
    std::vector<uint32_t> pixels;
    int width, height;
  };
  void CopyPixels(int x, int y, TPageImage* page, const TRect& source, const TTexturePtr& sourceTexture);
  void CopyPixelsRotated(int x, int y, TPageImage* page, const TRect& source, const TTexturePtr& sourceTexture);
  static bool ShouldAbort();
  void RestorePages();
  void ReleasePages();

  std::deque<TTexturePtr> texturesToAdd;
  std::deque<TAnimatedTexturePtr> animatedToAdd;
  std::vector<TAnimatedTexturePtr> finishedAnimated;
  std::vector<TTexturePtr> proxies;
  std::vector<TTextureImageInfo*> waiting;
  std::list<std::pair<TTextureImageInfo*, TTextureImageInfo*>> duplicates;
  std::vector<TTexturePtr> pages;
  std::vector<std::vector<uint32_t>> pageCopies;
  TMutex buildLock;
  // Guards pages and pageCopies, which the loader thread appends to while
  // the main thread releases and restores them; a leaf lock.
  TMutex pagesLock;
  std::atomic<int> totalWork{0};
  std::atomic<int> doneWork{0};
  bool started = false;

 private:
  void AddProgress(int amount, int margin);
  TTexturePtr MakeProxy(const TTextureImageInfo& image, const TRect& place, const TTexturePtr& page, bool rotated);
};

class TTextureAtlas : public TAsset {
 public:
  QM_SELF_CLASS_ID

  // Registered under name (no aliases), or, with an empty name, under
  // "atlas:%x" of its address, written back into name.
  static TTextureAtlasPtr Create(str& name);
  static TTextureAtlasPtr Create(const str& name) {
    str copy = name;
    return Create(copy);
  }
  ~TTextureAtlas() override;

  const char* GetClassName() const override { return "TTextureAtlas"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TAsset::IsKindOf(id); }
  void ReleaseResources() override { mData->ReleasePages(); }
  void RestoreResources() override { mData->RestorePages(); }
  bool Load() override { return mData->Process(); }
  virtual float GetProgress() const;

  // Before Build: an image by asset name; a name without a file adds
  // nothing.
  void AddImage(str name);
  // Starts the build once: with now, loaded before the call returns, else
  // queued for the loader thread.
  void Build(bool now);

  str GetName() const { return mName; }
  int GetImageCount() const { return mImageCount; }
  bool IsBuilt() const { return mData->started; }
  TTextureAtlasData& GetData() { return *mData; }

 private:
  explicit TTextureAtlas(str name) : mName(name), mData(new TTextureAtlasData) {}

  str mName;
  int mImageCount = 0;
  std::unique_ptr<TTextureAtlasData> mData;
};

}  // namespace LS50

#include "render/texture_atlas.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "core/assets/asset_manager.h"
#include "core/assets/loader.h"
#include "core/services/platform.h"
#include "render/proxy_texture.h"
#include "render/renderer.h"
#include "render/surface_texture.h"

namespace LS50 {

namespace {

// The whole 64-bit address: its low 32 bits alone could give two atlases one name.
str DefaultName(const void* atlas) {
  return str::Printf("atlas:%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(atlas)));
}

// An image record is done with on the loader thread: its texture's last
// reference goes on the main thread, through the asset manager.
void ReleaseImage(TTextureImageInfo* image) {
  if (TAssetManager* manager = TAssetManager::GetInstance())
    if (image->texture) manager->ReleaseLater(image->texture);
  delete image;
}

struct TRectLess {
  bool operator()(const TRect& a, const TRect& b) const {
    return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
  }
};

}  // namespace

void TTextureImageInfo::Validate() {
  // An image that failed to load is empty (0 x 0).
  const bool loaded = texture && texture->GetLoadState() == TAsset::kLoaded;
  const int w = loaded ? int(texture->GetWidth()) : 0, h = loaded ? int(texture->GetHeight()) : 0;
  if (source.left >= 0 && source.top >= 0 && source.right <= w && source.bottom <= h) return;
  Trace(str::Printf("Bad TTextureInfo [%s] sourceRect[%d,%d][%d,%d] sourceTexture %d,%d", name.c_str(), source.left,
                    source.top, source.right, source.bottom, w, h));
  source.left = std::max(source.left, 0);
  source.top = std::max(source.top, 0);
  source.right = std::min(source.right, w);
  source.bottom = std::min(source.bottom, h);
}

TTextureAtlasPtr TTextureAtlas::Create(str& name) {
  TTextureAtlasPtr atlas(new TTextureAtlas(name));
  if (name.ByteLength() == 0) {
    name = DefaultName(atlas.get());
    atlas->mName = name;
  }
  if (TAssetManager* manager = TAssetManager::GetInstance()) manager->AddAsset(name, atlas, false);
  return atlas;
}

TTextureAtlas::~TTextureAtlas() {
  if (TAssetManager* manager = TAssetManager::GetInstance()) manager->RemoveAsset(DefaultName(this));
}

float TTextureAtlas::GetProgress() const {
  const int total = mData->totalWork.load();
  if (!mData->started || total == 0) return 0;
  return float(mData->doneWork.load()) / float(total);
}

void TTextureAtlas::AddImage(str name) {
  // Once started, the loader thread owns the queues: an image added then would race it.
  if (mData->started) return;
  TAnimatedTexturePtr animated =
      TAnimatedTexture::Get(AddOptions(name, "slow,alpha,proxyload,keepsurface"), false);
  if (animated) {
    mData->animatedToAdd.push_back(animated);
    mData->totalWork += animated->GetLoadState() == kNotLoaded ? 2 : 1;
    ++mImageCount;
    return;
  }
  const str textureName = AddOptions(name, "slow,proxyload");
  TTexturePtr texture = TTexture::Get(textureName);
  if (!texture) return;
  mData->totalWork += texture->GetLoadState() == kNotLoaded ? 2 : 1;
  mData->texturesToAdd.push_back(texture);
  ++mImageCount;
}

void TTextureAtlas::Build(bool now) {
  if (mData->started) return;
  mData->started = true;
  if (now) {
    for (const TTexturePtr& texture : mData->texturesToAdd)
      if (texture->GetLoadState() == kNotLoaded) texture->ForceLoad();
    for (const TAnimatedTexturePtr& animated : mData->animatedToAdd) animated->EnsureLoaded();
  }
  Reload(now);
}

TTextureAtlasData::~TTextureAtlasData() {
  TMutexLock lock(buildLock);
  for (TTextureImageInfo* image : waiting) delete image;
  waiting.clear();
  for (auto& entry : duplicates) delete entry.first;
  duplicates.clear();
  TMutexLock pagesLocked(pagesLock);
  pageCopies.clear();
}

bool TTextureAtlasData::ShouldAbort() {
  // Without a loader (a tool building on its own thread) nobody can ask the
  // build to stop; answering "stop" there would fail every such build.
  TLoader* loader = TLoader::GetInstance();
  return loader && loader->IsStopRequested();
}

void TTextureAtlasData::AddProgress(int amount, int margin) {
  if (doneWork.load() < totalWork.load() - margin) doneWork += amount;
}

bool TTextureAtlasData::Process() {
  TMutexLock lock(buildLock);
  BuildTextures();
  if (ShouldAbort()) {
    Trace("TTextureAtlasData::Process: Error! Aborting the build!");
    return false;
  }
  while (!waiting.empty()) {
    const size_t before = waiting.size();
    BuildPage();
    AddProgress(2, 3);
    if (ShouldAbort()) {
      Trace("TTextureAtlasData::Process: Error! Aborting the build!");
      return false;
    }
    if (waiting.size() == before) {
      // Nothing fitted on a whole page: those images are larger than any
      // page can be, and would make empty pages without end.
      for (TTextureImageInfo* image : waiting) {
        Trace(str::Printf("TTextureAtlasData::Process: %s (%d x %d) does not fit on a page; left out",
                          image->name.c_str(), image->Width(), image->Height()));
        ReleaseImage(image);
      }
      waiting.clear();
    }
  }
  while (!animatedToAdd.empty()) {
    TAnimatedTexturePtr animated = animatedToAdd.front();
    animatedToAdd.pop_front();
    animated->BuildFrameTexturesByName();
    finishedAnimated.push_back(animated);
    if (ShouldAbort()) return false;
  }
  doneWork = totalWork.load();
  return true;
}

void TTextureAtlasData::BuildTextures() {
  while (!texturesToAdd.empty()) {
    TTexturePtr texture = texturesToAdd.front();
    texturesToAdd.pop_front();
    if (texture->GetLoadState() == TAsset::kNotLoaded && texture->Load()) texture->SetLoadState(TAsset::kLoaded);
    TTextureImageInfo* image = new TTextureImageInfo;
    const bool loaded = texture->GetLoadState() == TAsset::kLoaded;
    image->rect = TRect(0, 0, loaded ? int(texture->GetWidth()) : 0, loaded ? int(texture->GetHeight()) : 0);
    image->texture = texture;
    image->name = texture->GetName();
    image->noRotate = texture->IsNoRotate();
    waiting.push_back(image);
    if (ShouldAbort()) {
      Trace("TTextureAtlasData::BuildTextures: Aborting the build!");
      return;
    }
  }
  for (const TAnimatedTexturePtr& animated : animatedToAdd) {
    if (animated->GetLoadState() == TAsset::kNotLoaded && animated->Load()) animated->SetLoadState(TAsset::kLoaded);
    if (animated->GetLoadState() != TAsset::kLoaded) continue;
    const int frames = animated->GetFrameCount();
    totalWork += frames - 1;
    std::map<TRect, TTextureImageInfo*, TRectLess> seen;
    const str base = TAsset::StripOptions(animated->GetName());
    for (int f = 0; f < frames; ++f) {
      // The frame's size from its record: the current frame is the main
      // thread's state, not to be moved from here.
      TTextureImageInfo* image = new TTextureImageInfo;
      image->source = animated->GetFrameRect(f);
      image->rect = TRect(0, 0, image->source.Width(), image->source.Height());
      image->texture = animated->GetData().source;
      image->noRotate = animated->IsNoRotate();
      image->name = str::Printf("%s[%d]", base.c_str(), f);
      image->Validate();
      auto it = seen.find(image->source);
      if (it == seen.end()) {
        waiting.push_back(image);
        seen[image->source] = image;
      } else {
        duplicates.push_back(std::make_pair(image, it->second));
      }
    }
    AddProgress(1, 2);
    if (ShouldAbort()) {
      Trace("TTextureAtlasData::BuildTextures: Aborting the build (second loop)!");
      return;
    }
  }
}

TTexturePtr TTextureAtlasData::MakeProxy(const TTextureImageInfo& image, const TRect& place, const TTexturePtr& page,
                                         bool rotated) {
  return TProxyTexture::Create(TAsset::RemoveOptions(image.name, "slow,proxyload"), place, page, rotated);
}

void TTextureAtlasData::BuildPage() {
  std::vector<TImageInfo*> list(waiting.begin(), waiting.end());
  int width = 0, height = 0, placed = 0;
  if (!LayOutPage(list, &width, &height, &placed, &TTextureAtlasData::ShouldAbort)) return;
  for (size_t i = 0; i < list.size(); ++i) waiting[i] = static_cast<TTextureImageInfo*>(list[i]);
  AddProgress(1, 2);

  // Headless (no renderer): memory pages, which need no device.
  const int kind = TRenderer::GetExisting() ? 0 : 3;
  TSurfaceTexturePtr page;
  for (;;) {
    // Not cleared: the page is uploaded whole from its memory copy. A clear
    // goes through this thread's frame buffer, and drawing from a page
    // written that way made the software rasteriser flush its frame at each
    // draw (the demo dialog: three flushes a frame instead of one).
    page = TSurfaceTexture::Create(width, height, true, kind, true, false);
    if (page) {
      TMutexLock pagesLocked(pagesLock);
      pages.push_back(page);
    }
    else TPlatform::Sleep(1);
    if (ShouldAbort()) return;
    if (page) break;
  }

  // The page is composed in its memory copy and uploaded once: the copy is
  // what restores the page later, and the device page is never read back.
  TPageImage copy{std::vector<uint32_t>(size_t(width) * size_t(height), 0u), width, height};
  for (int i = 0; i < placed; ++i) {
    TTextureImageInfo* image = waiting[size_t(i)];
    image->Validate();
    const TRect place = image->rect;
    const int w = image->rotated ? place.Height() : place.Width();
    const int h = image->rotated ? place.Width() : place.Height();
    const TRect source = image->source.right != 0 ? image->source : TRect(0, 0, w, h);
    // An image that failed to load keeps its empty slot and proxy; nothing to copy.
    if (image->texture && w > 0 && h > 0) {
      if (image->rotated) CopyPixelsRotated(place.left, place.top, &copy, source, image->texture);
      else CopyPixels(place.left, place.top, &copy, source, image->texture);
    }
    proxies.push_back(MakeProxy(*image, place, page, image->rotated));
    for (auto it = duplicates.begin(); it != duplicates.end();) {
      if (it->second != image) {
        ++it;
        continue;
      }
      proxies.push_back(MakeProxy(*it->first, place, page, image->rotated));
      ReleaseImage(it->first);
      it = duplicates.erase(it);
    }
    ReleaseImage(image);
    waiting[size_t(i)] = nullptr;
    AddProgress(1, 1);
    if (ShouldAbort()) {
      // Mends blank proxies: the images placed so far keep their pixels on the page.
      page->Upload(width, height, copy.pixels.data());
      // The cleared entries go: a later build would take them for images.
      waiting.erase(std::remove(waiting.begin(), waiting.end(), nullptr), waiting.end());
      return;
    }
  }
  page->Upload(width, height, copy.pixels.data());
  {
    TMutexLock pagesLocked(pagesLock);
    pageCopies.push_back(std::move(copy.pixels));
  }
  waiting.erase(waiting.begin(), waiting.begin() + placed);
}

void TTextureAtlasData::CopyPixels(int x, int y, TPageImage* page, const TRect& s, const TTexturePtr& source) {
  uint32_t* from = nullptr;
  int fromPitch = 0;
  if (!source->Lock(&from, &fromPitch, TTexture::kLockRead)) return;
  const int cols = std::min({s.Width(), int(source->GetWidth()) - s.left, page->width - x});
  const int rows = std::min({s.Height(), int(source->GetHeight()) - s.top, page->height - y});
  for (int r = 0; r < rows; ++r)
    for (int i = 0; i < cols; ++i)
      page->pixels[size_t(y + r) * size_t(page->width) + size_t(x + i)] =
          from[size_t(s.top + r) * size_t(fromPitch) + size_t(s.left + i)];
  source->Unlock();
}

void TTextureAtlasData::CopyPixelsRotated(int x, int y, TPageImage* page, const TRect& s,
                                          const TTexturePtr& source) {
  uint32_t* from = nullptr;
  int fromPitch = 0;
  if (!source->Lock(&from, &fromPitch, TTexture::kLockRead)) return;
  int count = s.Width(), rows = s.Height();
  const str sourceName = source->GetName();
  const char* name = sourceName.c_str();
  if (s.right > int(source->GetWidth())) {
    Trace(str::Printf("TTextureAtlasData::CopyPixelsRotated given bad source rect. [%s]", name));
    count = int(source->GetWidth()) - s.left;
  }
  if (s.bottom > int(source->GetHeight())) {
    Trace(str::Printf("TTextureAtlasData::CopyPixelsRotated given bad source rect. [%s]", name));
    rows = int(source->GetHeight()) - s.top;
  }
  if (page->height < count + y) {
    Trace(str::Printf("TTextureAtlasData::CopyPixelsRotated given bad dest rect. [%s]", name));
    count = page->height - y;
  }
  if (page->width < rows + x) {
    Trace(str::Printf("TTextureAtlasData::CopyPixelsRotated given bad dest rect. [%s]", name));
    rows = page->width - x;
  }
  // A quarter turn counter-clockwise: the source's top row becomes the
  // left column, read from the bottom up.
  for (int r = 0; r < rows; ++r)
    for (int i = 0; i < count; ++i)
      page->pixels[size_t(y + count - 1 - i) * size_t(page->width) + size_t(x + r)] =
          from[size_t(s.top + r) * size_t(fromPitch) + size_t(s.left + i)];
  source->Unlock();
}

void TTextureAtlasData::ReleasePages() {
  TMutexLock locked(pagesLock);
  for (const TTexturePtr& page : pages) page->ReleaseResources();
}

void TTextureAtlasData::RestorePages() {
  TMutexLock locked(pagesLock);
  for (size_t i = 0; i < pages.size(); ++i) {
    const TTexturePtr& page = pages[i];
    page->RestoreResources();
    if (i >= pageCopies.size()) continue;
    uint32_t* pixels = nullptr;
    int pitch = 0;
    if (!page->Lock(&pixels, &pitch, TTexture::kLockWrite)) continue;
    const int width = int(page->GetWidth()), height = int(page->GetHeight());
    for (int y = 0; y < height; ++y)
      std::memcpy(pixels + size_t(y) * size_t(pitch), &pageCopies[i][size_t(y) * size_t(width)], size_t(width) * 4);
    page->Unlock();
  }
}

}  // namespace LS50

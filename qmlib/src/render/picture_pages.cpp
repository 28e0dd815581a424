#include "render/picture_pages.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "core/base/mutex.h"
#include "render/renderer.h"
#include "render/surface_texture.h"

namespace LS50 {

namespace {

// Shelves are made a little taller than the picture that opens them, so that
// pictures of nearly the same height share them.
const int kShelfStep = 8;

struct TShelf {
  int top, height, used;
};

struct TPage {
  int id;
  int side;
  int storageWidth, storageHeight;
  TTexturePtr texture;
  std::vector<TShelf> shelves;
  int nextShelfTop = 0;
  std::vector<TPicturePlace*> places;
};

struct TPages {
  // Guards the page list and the places. Taken after the render mutex
  // (which a drawing thread holds for its whole frame), never before it.
  TMutex pagesLock;
  std::vector<TPage> pages;
  int nextId = 1;
  std::atomic<bool> enabled{true};
  std::atomic<uint32_t> moves{0};
};

TPages& Pages() {
  static TPages* pages = new TPages;  // outlives every texture, whatever the order of exit
  return *pages;
}

// A page starts small and doubles while its pictures need room, up to the
// largest side: a title screen's few buttons take a quarter of a megabyte,
// a scene of two hundred objects one page all the same.
const int kFirstSide = 256;

int LargestSide() { return std::min(TPicturePages::kPageSide, TTexture::GetMaxTextureSize()); }

// Room of w x h (frame included) on the page: the top-left corner, or false.
bool Reserve(TPage& page, int w, int h, int* x, int* y) {
  for (TShelf& shelf : page.shelves) {
    if (shelf.height >= h && shelf.height <= h + 2 * kShelfStep && shelf.used + w <= page.side) {
      *x = shelf.used;
      *y = shelf.top;
      shelf.used += w;
      return true;
    }
  }
  const int height = (h + kShelfStep - 1) / kShelfStep * kShelfStep;
  if (page.nextShelfTop + height > page.side || w > page.side) return false;
  page.shelves.push_back(TShelf{page.nextShelfTop, height, w});
  *x = 0;
  *y = page.nextShelfTop;
  page.nextShelfTop += height;
  return true;
}

// Texture coordinates over the storage, which a platform may have made larger.
void SetCoordinates(TPicturePlace* place, const TPage& page) {
  const TRect& r = place->rect;
  const float w = float(page.storageWidth), h = float(page.storageHeight);
  place->uv[0] = float(r.left) / w;
  place->uv[1] = float(r.top) / h;
  place->uv[2] = float(r.Width()) / w;
  place->uv[3] = float(r.Height()) / h;
}

// A page's storage of that side, and the size the platform gave it.
TSurfaceTexturePtr MakePage(int side, std::pair<int, int>* storage) {
  TSurfaceTexturePtr texture = TSurfaceTexture::Create(side, side, true, 4, true, false);
  if (texture) *storage = texture->GetTextureSize();
  return texture;
}

void Assign(TPage& page, TPicturePlace* place, int x, int y, int width, int height) {
  place->page = page.texture;
  place->pageId = page.id;
  place->rect = TRect(x + 1, y + 1, x + 1 + width, y + 1 + height);
  SetCoordinates(place, page);
  page.places.push_back(place);
}

// The page at twice its side, its pictures copied to where they were. Storage
// let go of goes to dropped, to be freed once the locks are given back.
bool Grow(TPage& page, std::vector<TTexturePtr>* dropped) {
  std::pair<int, int> storage;
  TSurfaceTexturePtr bigger = MakePage(page.side * 2, &storage);
  TSurfaceTexturePtr old = TSurfaceTexture::FromTexture(page.texture);
  if (!bigger || !old) return false;
  dropped->push_back(bigger);
  if (page.nextShelfTop > 0) {
    const TRect used(0, 0, page.side, page.nextShelfTop);
    std::vector<uint32_t> pixels(static_cast<size_t>(used.Width()) * used.Height());
    if (!old->GetTextureData()->ReadRect(used, pixels.data()) ||
        !bigger->GetTextureData()->LoadRect(used, pixels.data()))
      return false;
  }
  dropped->back() = page.texture;
  page.texture = bigger;
  page.side *= 2;
  page.storageWidth = storage.first;
  page.storageHeight = storage.second;
  for (TPicturePlace* place : page.places) {
    place->page = bigger;
    SetCoordinates(place, page);
  }
  TPicturePages::CountMove();
  return true;
}

bool PlaceLocked(TPages& pages, int width, int height, TPicturePlace* place, std::vector<TTexturePtr>* dropped) {
  const int w = width + 2, h = height + 2;
  int x = 0, y = 0;
  for (TPage& page : pages.pages) {
    if (!Reserve(page, w, h, &x, &y)) continue;
    Assign(page, place, x, y, width, height);
    return true;
  }
  for (TPage& page : pages.pages) {
    while (page.side < LargestSide() && Grow(page, dropped)) {
      if (!Reserve(page, w, h, &x, &y)) continue;
      Assign(page, place, x, y, width, height);
      return true;
    }
  }
  TPage page;
  page.id = pages.nextId++;
  page.side = std::min(kFirstSide, LargestSide());
  std::pair<int, int> storage;
  page.texture = MakePage(page.side, &storage);
  if (!page.texture) return false;
  page.storageWidth = storage.first;
  page.storageHeight = storage.second;
  if (!Reserve(page, w, h, &x, &y)) {
    dropped->push_back(page.texture);
    return false;
  }
  pages.pages.push_back(page);
  Assign(pages.pages.back(), place, x, y, width, height);
  return true;
}

// The picture inside a frame of its own edge pixels, (w + 2) x (h + 2).
std::vector<uint32_t> Framed(int w, int h, const uint32_t* pixels) {
  const int fw = w + 2, fh = h + 2;
  std::vector<uint32_t> out(static_cast<size_t>(fw) * fh);
  for (int y = 0; y < fh; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(std::clamp(y - 1, 0, h - 1)) * w;
    uint32_t* to = &out[static_cast<size_t>(y) * fw];
    to[0] = row[0];
    std::copy(row, row + w, to + 1);
    to[fw - 1] = row[w - 1];
  }
  return out;
}

}  // namespace

TPicturePlace::~TPicturePlace() {
  TTexturePtr emptied;
  {
    TPages& pages = Pages();
    TMutexLock lock(pages.pagesLock);
    for (auto it = pages.pages.begin(); it != pages.pages.end(); ++it) {
      if (it->id != pageId) continue;
      it->places.erase(std::remove(it->places.begin(), it->places.end(), this), it->places.end());
      if (it->places.empty()) {
        emptied = it->texture;
        pages.pages.erase(it);
      }
      break;
    }
  }
  // The page's storage is freed here, outside the lock, once the batches
  // that still read it have let it go too.
  emptied.reset();
  page.reset();
}

bool TPicturePages::Fits(int width, int height) {
  return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

TPicturePlacePtr TPicturePages::Place(int width, int height, const uint32_t* pixels) {
  if (!pixels || !Fits(width, height) || !IsEnabled()) return TPicturePlacePtr();
  TPages& pages = Pages();
  const std::vector<uint32_t> framed = Framed(width, height, pixels);
  std::vector<TTexturePtr> dropped;  // let go of after both locks
  TPicturePlacePtr place(new TPicturePlace);
  // The render mutex first: pictures change page only while nobody draws.
  TMutex* renderMutex = TRenderer::GetRenderMutex();
  if (renderMutex) renderMutex->Lock(-1);
  bool ok;
  {
    TMutexLock lock(pages.pagesLock);
    ok = PlaceLocked(pages, width, height, place.get(), &dropped);
    if (ok) {
      const TRect& r = place->rect;
      const TRect frame(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
      ok = TSurfaceTexture::FromTexture(place->page)->GetTextureData()->LoadRect(frame, framed.data());
    }
  }
  if (renderMutex) renderMutex->Unlock();
  dropped.clear();
  return ok ? place : TPicturePlacePtr();
}

void TPicturePages::SetEnabled(bool enabled) { Pages().enabled.store(enabled); }

bool TPicturePages::IsEnabled() { return Pages().enabled.load(); }

int TPicturePages::GetPageCount() {
  TPages& pages = Pages();
  TMutexLock lock(pages.pagesLock);
  return static_cast<int>(pages.pages.size());
}

uint32_t TPicturePages::GetMoveCount() { return Pages().moves.load(std::memory_order_acquire); }

void TPicturePages::CountMove() { Pages().moves.fetch_add(1, std::memory_order_acq_rel); }

}  // namespace LS50

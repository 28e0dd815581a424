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

// A page's texture, its side, and the size of the storage the platform gave it.
struct TPageStorage {
  TTexturePtr texture;
  int side = 0, width = 0, height = 0;
};

struct TPage {
  int id;
  TPageStorage storage;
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
  const int side = page.storage.side;
  for (TShelf& shelf : page.shelves) {
    if (shelf.height >= h && shelf.height <= h + 2 * kShelfStep && shelf.used + w <= side) {
      *x = shelf.used;
      *y = shelf.top;
      shelf.used += w;
      return true;
    }
  }
  const int height = (h + kShelfStep - 1) / kShelfStep * kShelfStep;
  if (page.nextShelfTop + height > side || w > side) return false;
  page.shelves.push_back(TShelf{page.nextShelfTop, height, w});
  *x = 0;
  *y = page.nextShelfTop;
  page.nextShelfTop += height;
  return true;
}

// Texture coordinates over the storage, which a platform may have made larger.
void SetCoordinates(TPicturePlace* place, const TPage& page) {
  const TRect& r = place->rect;
  const float w = float(page.storage.width), h = float(page.storage.height);
  place->uv[0] = float(r.left) / w;
  place->uv[1] = float(r.top) / h;
  place->uv[2] = float(r.Width()) / w;
  place->uv[3] = float(r.Height()) / h;
}

// Storage of that side; its texture is empty when none could be made.
TPageStorage MakePage(int side) {
  TPageStorage storage;
  TSurfaceTexturePtr texture = TSurfaceTexture::Create(side, side, true, 4, true, false);
  if (!texture) return storage;
  const std::pair<int, int> size = texture->GetTextureSize();
  storage.texture = texture;
  storage.side = side;
  storage.width = size.first;
  storage.height = size.second;
  return storage;
}

void Assign(TPage& page, TPicturePlace* place, int x, int y, int width, int height) {
  place->page = page.storage.texture;
  place->pageId = page.id;
  place->rect = TRect(x + 1, y + 1, x + 1 + width, y + 1 + height);
  SetCoordinates(place, page);
  page.places.push_back(place);
}

// The page at twice its side, its pictures copied to where they were. Storage
// let go of goes to dropped, to be freed once the locks are given back.
bool Grow(TPage& page, std::vector<TTexturePtr>* dropped) {
  const TPageStorage bigger = MakePage(page.storage.side * 2);
  TSurfaceTexturePtr from = TSurfaceTexture::FromTexture(page.storage.texture);
  TSurfaceTexturePtr to = TSurfaceTexture::FromTexture(bigger.texture);
  if (!from || !to) return false;
  dropped->push_back(bigger.texture);
  if (page.nextShelfTop > 0) {
    const TRect used(0, 0, page.storage.side, page.nextShelfTop);
    std::vector<uint32_t> pixels(static_cast<size_t>(used.Width()) * used.Height());
    if (!from->GetTextureData()->ReadRect(used, pixels.data()) || !to->GetTextureData()->LoadRect(used, pixels.data()))
      return false;
  }
  dropped->back() = page.storage.texture;
  page.storage = bigger;
  for (TPicturePlace* place : page.places) {
    place->page = bigger.texture;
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
    while (page.storage.side < LargestSide() && Grow(page, dropped)) {
      if (!Reserve(page, w, h, &x, &y)) continue;
      Assign(page, place, x, y, width, height);
      return true;
    }
  }
  TPage page;
  page.id = pages.nextId++;
  page.storage = MakePage(std::min(kFirstSide, LargestSide()));
  if (!page.storage.texture) return false;
  if (!Reserve(page, w, h, &x, &y)) {
    dropped->push_back(page.storage.texture);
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
        emptied = it->storage.texture;
        pages.pages.erase(it);
      }
      break;
    }
  }
  // The page's storage is freed here, outside the lock, once the batches
  // that still read it have let it go too.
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

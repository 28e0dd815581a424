#pragma once
// Small pictures loaded from image files share a few large page textures: a
// hidden-object scene draws dozens of separate object pictures, and on one
// page they draw as one batch instead of one texture change each. A picture
// keeps its own texture object (name, size, lock, copy); only its pixels
// live on the page, with a one-pixel frame of repeated edge pixels so that
// filtering at its edges reads what a texture of its own would.
// A page starts small and grows (its pictures copied along) while there is
// room to grow; room on a page is not reused, and a page goes when its last
// picture goes.
// Threads: Place on any thread with a graphics context (the loader thread),
// under the render mutex, so that pictures change page only between frames;
// a place may be dropped on any thread.

#include <cstdint>
#include <memory>

#include "core/base/rect.h"
#include "render/texture.h"

namespace LS50 {

// Where one picture lives on a page. Dropping it gives the room back to the
// page's count.
struct TPicturePlace {
  ~TPicturePlace();

  TTexturePtr page;
  TRect rect{0, 0, 0, 0};           // the picture's pixels on the page, frame excluded
  float uv[4] = {0, 0, 0, 0};       // origin u, origin v, extent u, extent v
  int pageId = 0;
};
typedef std::shared_ptr<TPicturePlace> TPicturePlacePtr;

class TPicturePages {
 public:
  // Largest width and height that go onto a page.
  static constexpr int kLargestSide = 128;
  // Largest side a page grows to.
  static constexpr int kPageSide = 2048;

  // Copies a picture (rows from the top) onto a page; empty when it is too
  // large or no page could be made (the picture then takes a texture of its own).
  static TPicturePlacePtr Place(int width, int height, const uint32_t* pixels);
  static bool Fits(int width, int height);

  // Off: every picture loaded from now on takes a texture of its own.
  static void SetEnabled(bool enabled);
  static bool IsEnabled();
  // Pages that hold at least one picture.
  static int GetPageCount();
  // Rises each time a picture joins a page, leaves its page for a texture of
  // its own or its page grows, so that whoever remembers where a picture was
  // drawn from looks again.
  static uint32_t GetMoveCount();
  static void CountMove();
};

}  // namespace LS50

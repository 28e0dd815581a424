#pragma once
// Places images on atlas pages: a page size from the images' total area, a
// tree of rectangles that every placement splits in two (an image may be
// turned by 90 degrees), one free pixel between neighbours, and a page that
// grows in steps of the twelfth root of two until everything fits or it
// reaches the largest texture. Works on image records only, never on pixels.

#include <functional>
#include <memory>
#include <vector>

#include "core/base/rect.h"

namespace LS50 {

class TImageInfo {
 public:
  TImageInfo() : rect(0, 0, 0, 0) {}
  virtual ~TImageInfo() = default;
  int Width() const { return rect.Width(); }
  int Height() const { return rect.Height(); }

  // (0, 0, width, height) before packing; the place on the page after it
  // (the turned size when rotated).
  TRect rect;
  bool rotated = false;
  bool noRotate = false;
};

struct TPackNode {
  explicit TPackNode(const TRect& r);
  // The node that received the image, or null.
  TPackNode* Insert(TImageInfo* image);
  // The images of the tree: a node's own, its first subtree, its second.
  void Collect(std::vector<TImageInfo*>& list) const;

  TRect rect;
  std::unique_ptr<TPackNode> first, second;
  TImageInfo* image = nullptr;

 private:
  // Across the width (cut at left + d) or the height; the cut line stays free.
  bool Split(bool acrossWidth, int d);
  TPackNode* Place(TImageInfo* image);
  // The largest width, height, longer and shorter side of the empty leaves
  // below (-1: none). A leaf takes an image only as a piece of itself, so
  // an image that beats one of them skips the subtree, which would refuse
  // it anyway: the long thin strips the cuts leave are not searched. Nor is
  // a leaf too small for the image cut on the way to a refusal: that cut
  // wasted the leaf, so smaller images packed after it that fit the page
  // were refused and loaded as textures of their own.
  void Refresh();
  int mFreeWidth, mFreeHeight, mFreeLonger, mFreeShorter;
};

// Largest last: the longer then the shorter side (height then width for an
// image that must stay upright).
bool CompareImageSize(const TImageInfo* a, const TImageInfo* b);

// Places what fits on the page, largest first; the placed images come first
// in the list (tree order), then those that did not fit. Returns the count.
int PackImages(const TRect& page, std::vector<TImageInfo*>& images);

// Chooses the page for the images and packs them onto it; false when
// stopRequested answered true during the growth (no page then).
bool LayOutPage(std::vector<TImageInfo*>& images, int* width, int* height, int* placed,
                const std::function<bool()>& stopRequested);

}  // namespace LS50

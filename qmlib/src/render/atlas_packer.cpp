/*
 * Chooses a page size for a batch of images and gives them places by cutting the page into a tree
 * of rectangles. LayOutPage estimates the size from the total area, then runs PackImages and
 * enlarges the page until all fit, the height reaches the texture limit or the caller stops it.
 * Each pass builds a fresh tree but writes its results into the image records, so turned images
 * must be turned back before the next pass.
 */
#include "render/atlas_packer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/texture.h"

namespace LS50 {

namespace {

// Also keeps the growth moving: 32 steps to 34, while a side of 8 would round back to 8.
constexpr int kMinPageSide = 32;

void Keys(const TImageInfo* image, int* first, int* second) {
  const int w = image->Width(), h = image->Height();
  if (image->noRotate) {
    *first = h;
    *second = w;
  } else {
    *first = std::max(w, h);
    *second = std::min(w, h);
  }
}

}  // namespace

bool CompareImageSize(const TImageInfo* a, const TImageInfo* b) {
  int a1, a2, b1, b2;
  Keys(a, &a1, &a2);
  Keys(b, &b1, &b2);
  return a1 < b1 || (a1 == b1 && a2 < b2);
}

// A width of 10 cut at 4 gives widths 4 and 5 with one free column. Cut at its full width, the
// second part gets width -1, and Refresh then makes it refuse everything.
bool TPackNode::Split(bool acrossWidth, int d) {
  const TRect& r = rect;
  if (acrossWidth) {
    if (r.Width() < d) return false;
    first.reset(new TPackNode(TRect(r.left, r.top, r.left + d, r.bottom)));
    second.reset(new TPackNode(TRect(r.left + d + 1, r.top, r.right, r.bottom)));
  } else {
    if (r.Height() < d) return false;
    first.reset(new TPackNode(TRect(r.left, r.top, r.right, r.top + d)));
    second.reset(new TPackNode(TRect(r.left, r.top + d + 1, r.right, r.bottom)));
  }
  return true;
}

TPackNode::TPackNode(const TRect& r) : rect(r) { Refresh(); }

void TPackNode::Refresh() {
  if (first) {
    mFreeWidth = std::max(first->mFreeWidth, second->mFreeWidth);
    mFreeHeight = std::max(first->mFreeHeight, second->mFreeHeight);
    mFreeLonger = std::max(first->mFreeLonger, second->mFreeLonger);
    mFreeShorter = std::max(first->mFreeShorter, second->mFreeShorter);
  } else if (image) {
    // Below zero, so even an empty image is refused.
    mFreeWidth = mFreeHeight = mFreeLonger = mFreeShorter = -1;
  } else {
    mFreeWidth = rect.Width();
    mFreeHeight = rect.Height();
    mFreeLonger = std::max(mFreeWidth, mFreeHeight);
    mFreeShorter = std::min(mFreeWidth, mFreeHeight);
  }
}

TPackNode* TPackNode::Insert(TImageInfo* img) {
  const int w = img->Width(), h = img->Height();
  // Exact for an empty leaf. For a split node the maxima may come from different leaves, so Place
  // can still fail.
  if (std::max(w, h) > mFreeLonger || std::min(w, h) > mFreeShorter ||
      (img->noRotate && (w > mFreeWidth || h > mFreeHeight)))
    return nullptr;
  TPackNode* node = Place(img);
  Refresh();
  return node;
}

TPackNode* TPackNode::Place(TImageInfo* img) {
  const int w = img->Width(), h = img->Height();
  const int nw = rect.Width(), nh = rect.Height();
  const int longer = std::max(w, h), shorter = std::min(w, h);
  if (img->noRotate ? (w > nw || h > nh) : (longer > nw && longer > nh)) return nullptr;
  if (first) {
    if (TPackNode* node = first->Insert(img)) return node;
    return second->Insert(img);
  }
  if (image) return nullptr;
  if (w == nw && h == nh) {
    img->rect = rect;
    image = img;
    return this;
  }
  if (img->noRotate) {
    // Cuts the side with more room first: 10x20 in 64x32 spares 54 against 12, so the width is cut
    // at 10, and the next Insert cuts the height at 20.
    if (nw - w > nh - h) Split(true, w);
    else Split(false, h);
    return first->Insert(img);
  }
  if (w == nh && h == nw) {
    img->rect = rect;
    img->rotated = true;
    image = img;
    return this;
  }
  bool split;
  // Each cut makes one side match, and the recursion finishes the other: 20x50 in 50x64 cuts the
  // height at 20, and the 50x20 piece then takes the image turned.
  if (longer == nw) split = Split(false, shorter);
  else if (longer == nh) split = Split(true, shorter);
  else if (longer < nw && longer > 6 * nw / 10) split = Split(true, longer);
  else if (longer < nh && longer > 6 * nh / 10) split = Split(false, longer);
  else split = Split(!(nw < nh), longer);
  return split ? first->Insert(img) : nullptr;
}

void TPackNode::Collect(std::vector<TImageInfo*>& list) const {
  for (const TPackNode* node = this; node; node = node->second.get()) {
    if (node->image) list.push_back(node->image);
    if (node->first) node->first->Collect(list);
  }
}

int PackImages(const TRect& page, std::vector<TImageInfo*>& images) {
  TPackNode root(page);
  std::vector<TImageInfo*> sorted(images);
  std::sort(sorted.begin(), sorted.end(), CompareImageSize);
  std::vector<TImageInfo*> leftovers;
  // The sort is ascending, so it is walked backwards.
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    if (!root.Insert(*it)) leftovers.push_back(*it);
  images.clear();
  root.Collect(images);
  const int placed = int(images.size());
  images.insert(images.end(), leftovers.begin(), leftovers.end());
  return placed;
}

bool LayOutPage(std::vector<TImageInfo*>& images, int* width, int* height, int* placed,
                const std::function<bool()>& stopRequested) {
  uint32_t area = 0;
  int longest = 0;
  for (const TImageInfo* image : images) {
    area += uint32_t(image->Width()) * uint32_t(image->Height());
    longest = std::max(longest, std::max(image->Width(), image->Height()));
  }
  uint32_t side = uint32_t(std::sqrt(double(area)) + 0.5);
  // A 100x60 image has area 6000 and root 77, but its length raises side to 100, so the page
  // starts at 128x46.
  if (side <= uint32_t(longest)) side = uint32_t(longest);
  uint32_t w = 2;
  if (side != 0 && (side & (side - 1)) == 0) w = side;
  else
    while (w < side) w *= 2;
  // w is at least 2 here: a batch of empty images divides by no zero and
  // gets the smallest page.
  uint32_t h = area / w;
  const uint32_t maxSide = uint32_t(TTexture::GetMaxTextureSize());
  if (w > maxSide) w = h = maxSide;
  w = std::max<uint32_t>(w, kMinPageSide);
  h = std::max<uint32_t>(h, kMinPageSide);
  for (;;) {
    if (stopRequested && stopRequested()) return false;
    const int count = PackImages(TRect(0, 0, int(w), int(h)), images);
    // At the limit the count may fall short; the unplaced images then end the list.
    if (count == int(images.size()) || h >= uint32_t(TTexture::GetMaxTextureSize())) {
      *width = int(w);
      *height = int(h);
      *placed = count;
      return true;
    }
    const uint32_t limit = uint32_t(TTexture::GetMaxTextureSize());
    if (w <= h) w = std::min(limit, uint32_t(double(w) * 1.0594630943592953 + 0.5));
    else h = std::min(limit, uint32_t(double(h) * 1.0594630943592953 + 0.5));
    // Place only ever sets rotated, and the next pass reads sizes from rect. Swapping the axes
    // restores width and height; the stale position does not matter.
    for (TImageInfo* image : images) {
      if (!image->rotated) continue;
      image->rect = TRect(image->rect.top, image->rect.left, image->rect.bottom, image->rect.right);
      image->rotated = false;
    }
  }
}

}  // namespace LS50

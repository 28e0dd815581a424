#include "render/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace LS50 {

namespace {

long Area(const TRect& r) { return r.IsEmpty() ? 0 : static_cast<long>(r.Width()) * r.Height(); }

}  // namespace

uint64_t TFrameRecord::Mix(uint64_t key, const void* bytes, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < size; ++i) {
    key ^= p[i];
    key *= 1099511628211ull;
  }
  return key;
}

// The stamp stands for the bytes (see TVertexSet): a list seen again is
// neither read nor copied.
TStampedVertices::TBytes TStampedVertices::Find(uint64_t identity, const void* bytes, size_t size) {
  TBytes& list = mLists[identity];
  if (!list || list->size() != size) {
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    list = std::make_shared<const std::vector<uint8_t>>(from, from + size);
  }
  return list;
}

void TStampedVertices::Prune() {
  for (auto it = mLists.begin(); it != mLists.end();) {
    if (it->second.use_count() == 1)
      it = mLists.erase(it);
    else
      ++it;
  }
}

void TFrameRecord::Clear(int width, int height) {
  mDraws.clear();
  mVertices.clear();
  mShared.clear();
  mIndices.clear();
  mBaseDraws = 0;
  mUnknown = false;
  mWidth = width;
  mHeight = height;
}

// The same state, clip and sizes: what is left to compare is the bytes.
bool TFrameRecord::SameLayout(const TDraw& a, const TDraw& b) {
  return a.key == b.key && a.vertexCount == b.vertexCount && a.stride == b.stride && a.indexCount == b.indexCount &&
         a.clip == b.clip;
}

const TFrameRecord::TDraw* TFrameRecord::NextBaseDraw(const TDraw& draw) const {
  const bool repeating = mBase && mBaseDraws == mDraws.size() && mBaseDraws < mBase->mDraws.size() &&
                         mBase->mWidth == mWidth && mBase->mHeight == mHeight;
  if (!repeating) return nullptr;
  const TDraw& same = mBase->mDraws[mBaseDraws];
  return SameLayout(same, draw) && same.part == draw.part && same.margin == draw.margin ? &same : nullptr;
}

const TFrameRecord::TDraw& TFrameRecord::AddDraw(uint64_t key, const TPixelPlacement& placement, const TRect& clip,
                                                 const void* vertices, int count, int stride,
                                                 const uint16_t* indices, int indexCount, int part, int margin,
                                                 uint64_t identity) {
  TDraw draw;
  draw.key = key;
  draw.placement = placement;
  draw.clip = clip;
  draw.stride = static_cast<uint32_t>(stride);
  draw.part = part;
  draw.margin = margin;
  draw.vertexCount = static_cast<uint32_t>(std::max(count, 0));
  draw.indexCount = indices && indexCount > 0 ? static_cast<uint32_t>(indexCount) : 0;
  const size_t bytes = static_cast<size_t>(draw.vertexCount) * draw.stride;
  const uint8_t* source = static_cast<const uint8_t*>(vertices);
  TStampedVertices::TBytes stamped;
  if (identity != 0 && mStamps && draw.indexCount == 0) {
    stamped = mStamps->Find(identity, source, bytes);
    source = stamped->data();
  }
  const TDraw* same = NextBaseDraw(draw);
  if (same) {
    const uint8_t* was = mBase->VertexBytes(*same);
    if ((was != source && std::memcmp(was, source, bytes) != 0) ||
        (draw.indexCount > 0 &&
         std::memcmp(mBase->IndexData(*same), indices, draw.indexCount * sizeof(uint16_t)) != 0))
      same = nullptr;
  }
  if (same) {
    ++mBaseDraws;
    draw.boundsKnown = same->boundsKnown;
    draw.bounds = same->bounds;
    if (!stamped && same->shared >= 0) stamped = mBase->mShared[static_cast<size_t>(same->shared)];
    draw.inBase = !stamped;
  }
  draw.vertexOffset = draw.inBase ? same->vertexOffset : static_cast<uint32_t>(mVertices.size());
  draw.indexOffset = draw.inBase ? same->indexOffset : static_cast<uint32_t>(mIndices.size());
  if (stamped) {
    mShared.push_back(stamped);
    draw.shared = static_cast<int>(mShared.size()) - 1;
  } else if (!draw.inBase) {
    mVertices.insert(mVertices.end(), source, source + bytes);
    if (draw.indexCount > 0) mIndices.insert(mIndices.end(), indices, indices + indexCount);
  }
  mDraws.push_back(draw);
  return mDraws.back();
}

const TRect& TFrameRecord::Bounds(const TDraw& draw) const {
  if (!draw.boundsKnown) {
    draw.bounds = PartBounds(draw, 0, draw.vertexCount);
    draw.boundsKnown = true;
  }
  return draw.bounds;
}

const TFrameRecord::TDraw& TFrameRecord::AddFill(uint64_t key, const TRect& rect, const TRect& clip) {
  TDraw draw;
  draw.key = Mix(key, &rect, sizeof(rect));
  draw.clip = clip;
  draw.bounds = rect.Intersect(clip).Intersect(TRect(0, 0, mWidth, mHeight));
  if (draw.bounds.IsEmpty()) draw.bounds = TRect(0, 0, 0, 0);
  draw.boundsKnown = true;
  draw.vertexOffset = static_cast<uint32_t>(mVertices.size());
  draw.indexOffset = static_cast<uint32_t>(mIndices.size());
  // A fill holds no vertices, but the draws after it repeat the base's
  // only while it does too.
  if (const TDraw* same = NextBaseDraw(draw)) {
    draw.inBase = true;
    draw.vertexOffset = same->vertexOffset;
    draw.indexOffset = same->indexOffset;
    ++mBaseDraws;
  }
  mDraws.push_back(draw);
  return mDraws.back();
}

bool TFrameRecord::SameDraw(size_t i, const TFrameRecord& other, size_t j) const {
  const TDraw& a = mDraws[i];
  const TDraw& b = other.mDraws[j];
  if (!SameLayout(a, b)) return false;
  const uint8_t* va = VertexBytes(a);
  const uint8_t* vb = other.VertexBytes(b);
  if (va != vb && std::memcmp(va, vb, static_cast<size_t>(a.vertexCount) * a.stride) != 0) return false;
  return a.indexCount == 0 ||
         std::memcmp(IndexData(a), other.IndexData(b), a.indexCount * sizeof(uint16_t)) == 0;
}

bool TFrameRecord::SameAs(const TFrameRecord& other) const {
  if (mUnknown != other.mUnknown || mWidth != other.mWidth || mHeight != other.mHeight ||
      mDraws.size() != other.mDraws.size())
    return false;
  for (size_t i = 0; i < mDraws.size(); ++i)
    if (!SameDraw(i, other, i)) return false;
  return true;
}

bool TFrameRecord::TPartShape::IsTurned() const {
  if (corners < 2) return false;
  float minX = x[0], maxX = x[0], minY = y[0], maxY = y[0];
  for (int i = 1; i < corners; ++i) {
    minX = std::min(minX, x[i]);
    maxX = std::max(maxX, x[i]);
    minY = std::min(minY, y[i]);
    maxY = std::max(maxY, y[i]);
  }
  // Off by less than a hundredth of a pixel: a matrix's rounding.
  const auto at = [](float v, float a, float b) { return std::fabs(v - a) < 0.01f || std::fabs(v - b) < 0.01f; };
  // A line's two ends are corners of its box: it is turned unless level or
  // upright.
  if (corners == 2) return !at(x[1], x[0], x[0]) && !at(y[1], y[0], y[0]);
  for (int i = 0; i < corners; ++i)
    if (!at(x[i], minX, maxX) || !at(y[i], minY, maxY)) return true;
  return false;
}

void TFrameRecord::PartShape(const TDraw& draw, uint32_t first, uint32_t count, TPartShape* shape) const {
  shape->box = TRect(0, 0, 0, 0);
  shape->margin = draw.margin;
  shape->corners = 0;
  const TRect target(0, 0, mWidth, mHeight);
  TRect limit = draw.clip.Intersect(target);
  if (!draw.placement.screen) limit = limit.Intersect(draw.placement.viewport);
  shape->limit = limit;
  if (limit.IsEmpty() || count == 0) return;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  const uint8_t* base = VertexBytes(draw) + static_cast<size_t>(first) * draw.stride;
  const TMat4& m = draw.placement.matrix;
  const TRect& vp = draw.placement.viewport;
  for (uint32_t v = 0; v < count; ++v) {
    float p[3];
    std::memcpy(p, base + static_cast<size_t>(v) * draw.stride, sizeof(p));
    float x = p[0], y = p[1];
    if (!draw.placement.screen) {
      const float cx = p[0] * m(0, 0) + p[1] * m(1, 0) + p[2] * m(2, 0) + m(3, 0);
      const float cy = p[0] * m(0, 1) + p[1] * m(1, 1) + p[2] * m(2, 1) + m(3, 1);
      const float cw = p[0] * m(0, 3) + p[1] * m(1, 3) + p[2] * m(2, 3) + m(3, 3);
      // Behind the viewer (or a projection that is not flat): where it
      // shows is not worked out here.
      if (!(cw > 1e-6f)) {
        shape->box = limit;
        return;
      }
      x = static_cast<float>(vp.left) + (cx / cw + 1.0f) * 0.5f * static_cast<float>(vp.Width());
      y = static_cast<float>(vp.top) + (1.0f - cy / cw) * 0.5f * static_cast<float>(vp.Height());
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
      shape->box = limit;
      return;
    }
    if (v < 4) {
      shape->x[v] = x;
      shape->y[v] = y;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // Far outside the target: the cast below must not overflow, and the
  // corners are not worked with.
  const float far = 1e7f;
  if (count <= 4 && minX > -far && minY > -far && maxX < far && maxY < far) shape->corners = static_cast<int>(count);
  minX = std::max(minX, -far);
  minY = std::max(minY, -far);
  maxX = std::min(maxX, far);
  maxY = std::min(maxY, far);
  const TRect box(static_cast<int>(std::floor(minX)) - draw.margin, static_cast<int>(std::floor(minY)) - draw.margin,
                  static_cast<int>(std::ceil(maxX)) + draw.margin, static_cast<int>(std::ceil(maxY)) + draw.margin);
  const TRect cut = box.Intersect(limit);
  if (!cut.IsEmpty()) shape->box = cut;
}

TRect TFrameRecord::QuadInterior(const TDraw& draw, uint32_t first) const {
  const TRect none(0, 0, 0, 0);
  if (draw.part != 4 || draw.vertexCount % 4 != 0 || draw.indexCount != draw.vertexCount / 4 * 6 ||
      first % 4 != 0 || first + 4 > draw.vertexCount)
    return none;
  TPartShape shape;
  PartShape(draw, first, 4, &shape);
  if (shape.corners != 4 || shape.IsTurned()) return none;
  float minX = shape.x[0], maxX = shape.x[0], minY = shape.y[0], maxY = shape.y[0];
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, shape.x[i]);
    maxX = std::max(maxX, shape.x[i]);
    minY = std::min(minY, shape.y[i]);
    maxY = std::max(maxY, shape.y[i]);
  }
  // A pixel whose centre is a hundredth of a pixel inside every edge.
  const float in = 0.01f;
  const TRect inside(static_cast<int>(std::ceil(minX + in - 0.5f)), static_cast<int>(std::ceil(minY + in - 0.5f)),
                     static_cast<int>(std::floor(maxX - in - 0.5f)) + 1,
                     static_cast<int>(std::floor(maxY - in - 0.5f)) + 1);
  const TRect cut = inside.Intersect(shape.limit);
  return cut.IsEmpty() ? none : cut;
}

TRect TFrameRecord::PartBounds(const TDraw& draw, uint32_t first, uint32_t count) const {
  TPartShape shape;
  PartShape(draw, first, count, &shape);
  return shape.box;
}

namespace {

// Pixels a union of two overlapping rectangles may add (a 64 x 64 square):
// fewer rectangles, each a draw call more for every draw that meets it.
constexpr long kMergeSlack = 64 * 64;

// More changed parts in a draw than a particle system has: a text's spans.
constexpr uint32_t kManyParts = 256;

bool Overlap(const TRect& a, const TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What of a lies outside b (which it overlaps): up to four rectangles.
void AddOutside(const TRect& a, const TRect& b, std::vector<TRect>* out) {
  if (b.top > a.top) out->push_back(TRect(a.left, a.top, a.right, b.top));
  if (b.bottom < a.bottom) out->push_back(TRect(a.left, b.bottom, a.right, a.bottom));
  const int top = std::max(a.top, b.top), bottom = std::min(a.bottom, b.bottom);
  if (b.left > a.left) out->push_back(TRect(a.left, top, b.left, bottom));
  if (b.right < a.right) out->push_back(TRect(b.right, top, a.right, bottom));
}

}  // namespace

// The rectangles never overlap (a draw is made once in each it meets). One
// that overlaps another joins it when their union adds few pixels to the
// two; otherwise only its pieces outside the other are added: two
// changes far apart whose boxes touch (a band of mist and a dark corner
// below it) do not become the screen between them.
void AddDamageRect(std::vector<TRect>* rects, const TRect& rect, size_t maxRects) {
  if (rect.IsEmpty()) return;
  // Most changes of a busy frame (a particle, a glyph) fall inside damage
  // already found or clear of all of it: settled without the work list.
  // Rectangles never overlap each other: one that holds it is the only one it meets.
  const size_t limit = std::max<size_t>(maxRects, 1);
  const auto met = std::find_if(rects->begin(), rects->end(), [&](const TRect& r) { return Overlap(rect, r); });
  if (met != rects->end() && met->Contains(rect)) return;
  if (met == rects->end() && rects->size() < limit) {
    rects->push_back(rect);
    return;
  }
  std::vector<TRect> pending(1, rect);
  while (!pending.empty()) {
    const TRect piece = pending.back();
    pending.pop_back();
    bool placed = true;
    for (size_t i = 0; i < rects->size() && placed; ++i) {
      const TRect r = (*rects)[i];
      if (!Overlap(piece, r)) continue;
      placed = false;
      const TRect both = piece.Union(r);
      if (both == r) break;
      if (Area(both) - Area(piece) - Area(r) + Area(piece.Intersect(r)) <= kMergeSlack) {
        rects->erase(rects->begin() + static_cast<long>(i));
        pending.push_back(both);
      } else {
        AddOutside(piece, r, &pending);
      }
    }
    if (placed && !piece.IsEmpty()) rects->push_back(piece);
  }
  while (rects->size() > limit) {
    // The pair whose union adds the fewest pixels.
    size_t bi = 0, bj = 1;
    long best = -1;
    for (size_t i = 0; i < rects->size(); ++i)
      for (size_t j = i + 1; j < rects->size(); ++j) {
        const long extra = Area((*rects)[i].Union((*rects)[j])) - Area((*rects)[i]) - Area((*rects)[j]);
        if (best < 0 || extra < best) {
          best = extra;
          bi = i;
          bj = j;
        }
      }
    TRect both = (*rects)[bi].Union((*rects)[bj]);
    rects->erase(rects->begin() + static_cast<long>(bj));
    rects->erase(rects->begin() + static_cast<long>(bi));
    // The union takes in every rectangle it overlaps: the list only shrinks.
    for (size_t i = 0; i < rects->size();) {
      if (Overlap(both, (*rects)[i])) {
        both = both.Union((*rects)[i]);
        rects->erase(rects->begin() + static_cast<long>(i));
        i = 0;
      } else {
        ++i;
      }
    }
    rects->push_back(both);
  }
}

bool DamageCovers(const std::vector<TRect>& rects, const std::vector<TRect>& inner) {
  std::vector<TRect> left;
  for (const TRect& r : inner)
    if (!r.IsEmpty()) left.push_back(r);
  for (const TRect& cover : rects) {
    std::vector<TRect> outside;
    for (const TRect& piece : left) {
      if (Overlap(piece, cover)) AddOutside(piece, cover, &outside);
      else outside.push_back(piece);
    }
    left.swap(outside);
    if (left.empty()) return true;
  }
  return left.empty();
}

long DamageArea(const std::vector<TRect>& rects) {
  long area = 0;
  for (const TRect& r : rects) area += Area(r);
  return area;
}

namespace {

using TPartShape = TFrameRecord::TPartShape;

// A turned part is cut into at most this many bands (rows, or columns),
// each at least kMinBand pixels across.
constexpr int kMaxBands = 8;
constexpr int kMinBand = 16;

// Where the hull of a shape's corners reaches along x (rows) or y
// (columns) between a and b across: the corners inside, and where the
// segments between any two corners cross a and b (the hull's edges are
// among them, and none leaves the hull, so the corners' order is not
// needed).
bool HullSpan(const TPartShape& s, bool columns, float a, float b, float* lo, float* hi) {
  const float* along = columns ? s.y : s.x;
  const float* across = columns ? s.x : s.y;
  bool any = false;
  const auto take = [&](float v) {
    *lo = any ? std::min(*lo, v) : v;
    *hi = any ? std::max(*hi, v) : v;
    any = true;
  };
  for (int i = 0; i < s.corners; ++i) {
    if (across[i] >= a && across[i] <= b) take(along[i]);
    for (int j = i + 1; j < s.corners; ++j)
      for (float c : {a, b})
        if ((across[i] - c) * (across[j] - c) < 0)
          take(along[i] + (c - across[i]) * (along[j] - along[i]) / (across[j] - across[i]));
  }
  return any;
}

// Rectangles over the pixels of one or two shapes of a part, band by band
// across all: in each band the span their hulls reach (with the margin,
// as the box has it), the two shapes' spans joined; bands next to each
// other join while that adds few pixels.
struct TStairs {
  TRect rects[kMaxBands];
  int count = 0;
  long area = 0;
  // The pixels, and each rectangle past the first as many again as a join
  // may add: each is a draw more for every draw that meets it.
  long Cost() const { return area + kMergeSlack * (count - 1); }
};

void Stairs(const TPartShape* const* shapes, int n, const TRect& all, bool columns, TStairs* out) {
  const int from = columns ? all.left : all.top, to = columns ? all.right : all.bottom;
  const int band = std::max(kMinBand, (to - from + kMaxBands - 1) / kMaxBands);
  TRect run(0, 0, 0, 0);
  long covered = 0;
  const auto close = [&] {
    if (covered == 0) return;
    out->rects[out->count++] = run;
    out->area += Area(run);
  };
  for (int a = from; a < to; a += band) {
    const int b = std::min(a + band, to);
    // The span along, and the rows (columns) of the band the shapes reach.
    TRect span(0, 0, 0, 0);
    bool any = false;
    for (int k = 0; k < n; ++k) {
      const TPartShape& s = *shapes[k];
      const int first = columns ? s.box.top : s.box.left, last = columns ? s.box.bottom : s.box.right;
      const int start = std::max(a, columns ? s.box.left : s.box.top);
      const int end = std::min(b, columns ? s.box.right : s.box.bottom);
      if (start >= end) continue;
      int l = first, h = last;
      float fl = 0, fh = 0;
      if (s.corners > 0) {
        if (!HullSpan(s, columns, static_cast<float>(a - s.margin), static_cast<float>(b + s.margin), &fl, &fh))
          continue;
        l = std::max(first, static_cast<int>(std::floor(fl)) - s.margin);
        h = std::min(last, static_cast<int>(std::ceil(fh)) + s.margin);
      }
      if (l >= h) continue;
      const TRect mine(l, start, h, end);
      span = any ? span.Union(mine) : mine;
      any = true;
    }
    if (!any) continue;
    const TRect piece = columns ? TRect(span.top, span.left, span.bottom, span.right) : span;
    const TRect both = run.Union(piece);
    if (covered > 0 && Area(both) - covered - Area(piece) <= kMergeSlack) {
      run = both;
      covered += Area(piece);
      continue;
    }
    close();
    run = piece;
    covered = Area(piece);
  }
  close();
}

// The rectangles where paired draws differ, in the order found, each with
// the step of the pairing it came from. A draw the same in both frames that
// paints over all under it (a cover) hides, in both, every change of an
// earlier step: what shows there is drawn the same from it on.
struct TChanges {
  size_t step = 0;
  std::vector<std::pair<size_t, TRect>> changes, covers;  // in step order

  void Add(const TRect& rect) {
    if (!rect.IsEmpty()) changes.emplace_back(step, rect);
  }
  void Hides(const TRect& cover) {
    if (!cover.IsEmpty()) covers.emplace_back(step, cover);
  }
  void AddTo(std::vector<TRect>* out, size_t maxRects) const {
    std::vector<TRect> pieces, outside;
    for (const auto& change : changes) {
      if (covers.empty()) {
        AddDamageRect(out, change.second, maxRects);
        continue;
      }
      pieces.assign(1, change.second);
      for (const auto& cover : covers) {
        if (cover.first <= change.first) continue;
        outside.clear();
        for (const TRect& piece : pieces) {
          if (!Overlap(piece, cover.second)) outside.push_back(piece);
          else AddOutside(piece, cover.second, &outside);
        }
        pieces.swap(outside);
        if (pieces.empty()) break;
      }
      for (const TRect& piece : pieces) AddDamageRect(out, piece, maxRects);
    }
  }
};

// A part that changed, where it was and where it is (either may be
// missing). A turned part damages the bands its shapes cross, rows or
// columns, whichever costs less, when that beats their boxes; any other
// part its boxes.
void AddPartDamage(const TPartShape* before, const TPartShape* after, TChanges* changes) {
  const TPartShape* shapes[2];
  int n = 0;
  for (const TPartShape* s : {before, after})
    if (s && !s->box.IsEmpty()) shapes[n++] = s;
  if (n == 0) return;
  if (n == 2 && !Overlap(shapes[0]->box, shapes[1]->box)) {
    AddPartDamage(shapes[0], nullptr, changes);
    AddPartDamage(shapes[1], nullptr, changes);
    return;
  }
  const TRect all = n == 2 ? shapes[0]->box.Union(shapes[1]->box) : shapes[0]->box;
  // A small part's bands would join again: only its boxes are worked out.
  if (Area(all) > 2 * kMergeSlack && (shapes[0]->IsTurned() || (n == 2 && shapes[1]->IsTurned()))) {
    TStairs rows, columns;
    Stairs(shapes, n, all, false, &rows);
    Stairs(shapes, n, all, true, &columns);
    const TStairs& best = rows.Cost() <= columns.Cost() ? rows : columns;
    if (best.Cost() < Area(all)) {
      for (int i = 0; i < best.count; ++i) changes->Add(best.rects[i]);
      return;
    }
  }
  for (int i = 0; i < n; ++i) changes->Add(shapes[i]->box);
}

// The parts of two draws of one key that differ: each changed part where
// it was and where it is.
void AddChangedParts(const TFrameRecord& before, const TFrameRecord::TDraw& a, const TFrameRecord& after,
                     const TFrameRecord::TDraw& b, TChanges* changes) {
  const uint32_t part = static_cast<uint32_t>(a.part);
  const uint32_t na = a.vertexCount / part, nb = b.vertexCount / part;
  const size_t partBytes = static_cast<size_t>(part) * a.stride;
  const uint8_t* va = before.VertexBytes(a);
  const uint8_t* vb = after.VertexBytes(b);
  const auto same = [&](uint32_t i, uint32_t j) {
    return std::memcmp(va + i * partBytes, vb + j * partBytes, partBytes) == 0;
  };
  uint32_t head = 0;
  while (head < na && head < nb && same(head, head)) ++head;
  uint32_t tail = 0;
  while (tail < na - head && tail < nb - head && same(na - 1 - tail, nb - 1 - tail)) ++tail;
  const uint32_t ea = na - tail, eb = nb - tail;
  // Many changed parts (every span of a text that fades) damage the box
  // around their run: worked out part by part, the damage cost the main
  // thread more than the pixels it spared. A few, however far apart, keep
  // to their own pixels.
  uint32_t changed = 0;
  if (ea - head == eb - head) {
    for (uint32_t i = head; i < ea && changed <= kManyParts; ++i) changed += same(i, i) ? 0 : 1;
  } else {
    changed = std::max(ea, eb) - head;
  }
  if (changed > kManyParts) {
    changes->Add(before.PartBounds(a, head * part, (ea - head) * part));
    changes->Add(after.PartBounds(b, head * part, (eb - head) * part));
    return;
  }
  TPartShape was, is;
  if (ea - head == eb - head) {
    for (uint32_t i = head; i < ea; ++i) {
      if (same(i, i)) continue;
      before.PartShape(a, i * part, part, &was);
      after.PartShape(b, i * part, part, &is);
      AddPartDamage(&was, &is, changes);
    }
    return;
  }
  for (uint32_t i = head; i < ea; ++i) {
    before.PartShape(a, i * part, part, &was);
    AddPartDamage(&was, nullptr, changes);
  }
  for (uint32_t i = head; i < eb; ++i) {
    after.PartShape(b, i * part, part, &is);
    AddPartDamage(nullptr, &is, changes);
  }
}

void AddChangedDraw(const TFrameRecord& before, size_t i, const TFrameRecord& after, size_t j,
                    TChanges* changes) {
  if (before.SameDraw(i, after, j)) {
    changes->Hides(after.GetDraw(j).cover);
    return;
  }
  const TFrameRecord::TDraw& a = before.GetDraw(i);
  const TFrameRecord::TDraw& b = after.GetDraw(j);
  // Parts compare alone when everything but the vertices is the same: the
  // draw then changes pixels only under the parts that changed.
  const bool byParts = a.key == b.key && a.part > 0 && a.part == b.part && a.stride == b.stride &&
                       a.clip == b.clip && a.vertexCount % a.part == 0 && b.vertexCount % b.part == 0 &&
                       (a.indexCount == 0) == (b.indexCount == 0);
  if (byParts) {
    AddChangedParts(before, a, after, b, changes);
    return;
  }
  changes->Add(before.Bounds(a));
  changes->Add(after.Bounds(b));
}

}  // namespace

bool FindFrameDamage(const TFrameRecord& before, const TFrameRecord& after, std::vector<TRect>* rects,
                     size_t maxRects) {
  rects->clear();
  if (before.IsUnknown() || after.IsUnknown() || before.GetWidth() != after.GetWidth() ||
      before.GetHeight() != after.GetHeight())
    return false;
  // The pixels outside every changed draw come from the same draws in the
  // same order in both frames: draws are paired in order, and a draw left
  // without a partner damages all it covers.
  const size_t na = before.GetDrawCount(), nb = after.GetDrawCount();
  size_t head = 0;
  while (head < na && head < nb && before.SameDraw(head, after, head)) ++head;
  size_t tail = 0;
  while (tail < na - head && tail < nb - head && before.SameDraw(na - 1 - tail, after, nb - 1 - tail)) ++tail;
  const size_t ea = na - tail, eb = nb - tail;
  TChanges changes;
  // Draws pair in order; a draw that appeared or went (a particle system
  // starting, a window closing) is found by looking a few draws ahead for
  // the other frame's next draw of the same key, and damages only itself.
  const auto sameKey = [&](size_t i, size_t j) { return before.GetDraw(i).key == after.GetDraw(j).key; };
  const size_t kLookAhead = 8;
  size_t i = head, j = head;
  while (i < ea && j < eb) {
    ++changes.step;
    if (sameKey(i, j)) {
      AddChangedDraw(before, i++, after, j++, &changes);
      continue;
    }
    size_t gone = 0, came = 0;
    for (size_t d = 1; d <= kLookAhead && !gone && !came; ++d) {
      if (i + d < ea && sameKey(i + d, j)) gone = d;
      else if (j + d < eb && sameKey(i, j + d)) came = d;
    }
    if (!gone && !came) {
      AddChangedDraw(before, i++, after, j++, &changes);
      continue;
    }
    for (; gone > 0; --gone) changes.Add(before.Bounds(before.GetDraw(i++)));
    for (; came > 0; --came) changes.Add(after.Bounds(after.GetDraw(j++)));
  }
  ++changes.step;
  for (; i < ea; ++i) changes.Add(before.Bounds(before.GetDraw(i)));
  for (; j < eb; ++j) changes.Add(after.Bounds(after.GetDraw(j)));
  ++changes.step;
  for (size_t t = 0; t < tail; ++t) changes.Hides(after.GetDraw(eb + t).cover);
  changes.AddTo(rects, maxRects);
  return true;
}

}  // namespace LS50

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/base/matrix.h"
#include "core/base/rect.h"

namespace LS50 {

// Where a draw's vertex positions land on the target: pixels from the top
// left, y down.
struct TPixelPlacement {
  bool screen = false;  // the positions are target pixels already
  TMat4 matrix;         // world * view * projection (row vectors)
  TRect viewport{0, 0, 0, 0};
};

// The vertex bytes of stamped lists (see TVertexSet), one copy per stamp,
// held by every record that drew the list: a frame's text is hundreds of
// kilobytes of spans, which each pass would otherwise copy and compare.
class TStampedVertices {
 public:
  typedef std::shared_ptr<const std::vector<uint8_t>> TBytes;
  // The copy of the list with that stamp; made from bytes at first sight.
  TBytes Find(uint64_t identity, const void* bytes, size_t size);
  // Forgets the lists no record holds.
  void Prune();
  size_t GetCount() const { return mLists.size(); }

 private:
  std::unordered_map<uint64_t, TBytes> mLists;
};

// What one frame drew on the display, draw by draw: the state each draw ran
// with (as a key), a copy of its vertices and indices, and the pixels it may
// have touched. Two records of consecutive frames tell where the frames can
// differ. Main thread only.
class TFrameRecord {
 public:
  struct TDraw {
    uint64_t key = 0;  // state, textures, clip, placement, primitive and layout
    uint32_t vertexOffset = 0, vertexCount = 0, stride = 0;
    uint32_t indexOffset = 0, indexCount = 0;
    // Vertices of a part that is drawn on its own (a triangle, a quad, a
    // line): parts compare alone. 0: the draw is one part.
    int part = 0;
    int margin = 1;  // pixels a part may reach beyond its vertices
    bool inBase = false;  // the vertices and indices are the base record's
    int shared = -1;      // the vertices are a stamped list the record holds
    TRect clip{0, 0, 0, 0};
    // Pixels the draw paints over whatever lay under them (an opaque
    // picture); empty when it hides nothing.
    TRect cover{0, 0, 0, 0};
    TPixelPlacement placement;
    // Cut to the clip; empty when nothing shows. Worked out when first
    // asked (Bounds): a frame that changed nothing never needs it.
    mutable bool boundsKnown = false;
    mutable TRect bounds{0, 0, 0, 0};
  };

  // Starts a record of a target of that size.
  void Clear(int width, int height);
  // A record the draws are likely to repeat (the frame on the display):
  // a draw the same as the base's draw at its place, after draws that all
  // were, keeps no copy of its vertices. The base must not change while
  // this record is read; Clear keeps the base, null forgets it.
  void SetBase(const TFrameRecord* base) { mBase = base; }
  // Where stamped lists are kept; null: copied into the record like any.
  void SetStamps(TStampedVertices* stamps) { mStamps = stamps; }
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }

  // A draw of vertices (positions are the first three floats of each), and
  // its indices when it has them; returns what it recorded. A stamp
  // (see TVertexSet) names the vertices' bytes.
  const TDraw& AddDraw(uint64_t key, const TPixelPlacement& placement, const TRect& clip, const void* vertices,
                       int count, int stride, const uint16_t* indices, int indexCount, int part, int margin,
                       uint64_t identity = 0);
  // A fill of a rectangle (target pixels, right and bottom exclusive).
  const TDraw& AddFill(uint64_t key, const TRect& rect, const TRect& clip);
  // What the last draw added paints over (see TDraw::cover).
  void SetLastCover(const TRect& cover) {
    if (!mDraws.empty()) mDraws.back().cover = cover;
  }
  // The rectangle of pixels whose centres lie inside the upright quad of
  // vertices [first, first + 4) of a batch of quads, cut to its clip;
  // empty when it is not one.
  TRect QuadInterior(const TDraw& draw, uint32_t first) const;
  // A draw whose pixels cannot be told: the frame may differ anywhere.
  void MarkUnknown() { mUnknown = true; }
  bool IsUnknown() const { return mUnknown; }

  size_t GetDrawCount() const { return mDraws.size(); }
  const TDraw& GetDraw(size_t i) const { return mDraws[i]; }
  // Where the draw may have touched pixels.
  const TRect& Bounds(const TDraw& draw) const;
  bool SameDraw(size_t i, const TFrameRecord& other, size_t j) const;
  // The same draws in the same order.
  bool SameAs(const TFrameRecord& other) const;

  // Where the vertices of a part land: its box (PartBounds) and, for a part
  // of at most four vertices, their places in target pixels.
  struct TPartShape {
    TRect box{0, 0, 0, 0};
    TRect limit{0, 0, 0, 0};  // the draw's clip on the target
    int margin = 0;
    int corners = 0;  // 0: only the box is known
    float x[4] = {}, y[4] = {};
    // Some corner is not a corner of the box (a turned quad, a slanted
    // line, a triangle that is not half of its box).
    bool IsTurned() const;
  };
  void PartShape(const TDraw& draw, uint32_t first, uint32_t count, TPartShape* shape) const;
  // Where the vertices [first, first + count) of a draw land, cut to its
  // clip (empty when they show nowhere).
  TRect PartBounds(const TDraw& draw, uint32_t first, uint32_t count) const;
  const uint8_t* VertexBytes(const TDraw& draw) const {
    if (draw.shared >= 0) return mShared[static_cast<size_t>(draw.shared)]->data();
    return (draw.inBase ? mBase->mVertices : mVertices).data() + draw.vertexOffset;
  }
  const uint16_t* IndexData(const TDraw& draw) const {
    return (draw.inBase ? mBase->mIndices : mIndices).data() + draw.indexOffset;
  }

  // Mixes bytes into a running key.
  static uint64_t Mix(uint64_t key, const void* bytes, size_t size);

 private:
  // The base's draw at the next draw's place, when every draw so far
  // repeated the base's and it has the draw's layout; null otherwise.
  const TDraw* NextBaseDraw(const TDraw& draw) const;
  static bool SameLayout(const TDraw& a, const TDraw& b);

  std::vector<TDraw> mDraws;
  std::vector<uint8_t> mVertices;
  std::vector<TStampedVertices::TBytes> mShared;
  TStampedVertices* mStamps = nullptr;
  std::vector<uint16_t> mIndices;
  const TFrameRecord* mBase = nullptr;
  size_t mBaseDraws = 0;  // leading draws that are the base's
  bool mUnknown = false;
  int mWidth = 0, mHeight = 0;
};

// The rectangles (at most maxRects, merged where they come close) outside
// which two records drew the same pixels; false when the frames may differ
// anywhere (an unknown draw, another target size). A large turned part
// (a swinging beam) damages a staircase of bands along its shape where it
// was and is, not the box around it. A change under a cover of the later
// record (TDraw::cover) drawn the same in both, after it, does not show.
bool FindFrameDamage(const TFrameRecord& before, const TFrameRecord& after, std::vector<TRect>* rects,
                     size_t maxRects = 4);

// Adds a rectangle to a damage list of rectangles that never overlap: it
// joins one it overlaps when that adds few pixels, else only its pieces
// outside are added; the list stays at most maxRects long (the
// closest pair is merged).
void AddDamageRect(std::vector<TRect>* rects, const TRect& rect, size_t maxRects);

// Whether every pixel of the inner rectangles lies in one of the rectangles.
bool DamageCovers(const std::vector<TRect>& rects, const std::vector<TRect>& inner);

// Pixels inside the rectangles (overlaps counted twice).
long DamageArea(const std::vector<TRect>& rects);

}  // namespace LS50

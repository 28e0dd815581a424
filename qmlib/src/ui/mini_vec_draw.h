#pragma once
// The glyph rasteriser: turns vector-font outline programs into anti-aliased
// horizontal one-pixel spans (4 x 4 supersampling, scan-line filling), drawn
// as a line list through the renderer or blended in software into a locked
// texture. Spans store coverage, not colour, so each glyph shape is recorded
// once per key (glyph, quarter-pixel position, scale, outline widths,
// italics, rotation) and replayed in whatever colours are set now. Nothing is
// evicted from the glyph cache. Coordinates inside are quarter pixels: the
// scales the caller sets already hold the factor 4.
//
// A singleton made on first use; main thread only, no locks.

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/colour.h"
#include "render/render_types.h"

namespace LS50 {

class TTexture;

// Receives the screen vertices of a flush instead of the renderer (tests
// and tools): pairs of vertices, each pair one span.
class TSpanSink {
 public:
  virtual ~TSpanSink() {}
  virtual void OnSpans(const TScreenVert* vertices, int count) = 0;
  // A recording sent again whole, with its identity.
  virtual void OnStampedSpans(const TScreenVert* vertices, int count, uint64_t /*identity*/) {
    OnSpans(vertices, count);
  }
};

class TQmMiniVecDraw {
 public:
  static TQmMiniVecDraw* GetInstance();
  static void DestroyInstance();
  virtual ~TQmMiniVecDraw();

  // Packs the colour (alpha times alphaFactor) into palette entry index and
  // rebuilds the coverage ramp of the layer that entry paints on.
  void SetColor(int index, const TColor& color, float alphaFactor);

  // Shape settings, written by the text graphic before each run.
  float mScaleX = 1, mScaleY = 1;
  float mCos = 1, mSin = 0;
  float mOutlineWidth[2] = {0, 0};
  bool mItalic = false;
  bool mAccumulate = false;

  // Sets the pen origin; a null target draws to the screen, another target
  // is locked for writing until End or a Begin with a different target.
  bool Begin(float x, float y, const boost::shared_ptr<TTexture>& target);
  // One glyph at a quarter-pixel offset (x, y) from the pen origin.
  void DrawGlyph(const uint8_t* program, int x, int y);
  // A filled rectangle in colour 1 (caret bars, underlines): corners in
  // whole font pixels, scaled like a glyph.
  void DrawRect(int x0, int y0, int x1, int y1, int penX, int penY);
  void Flush();
  void End();

  // While a recording is on, the spans of the screen are kept in *out
  // instead of being sent, and StopRecording sends them as one list stamped
  // with identity (see TVertexSet), so that a caller can send the same
  // again with DrawRecorded. It is false, and sends them unstamped, when the
  // recording cannot stand for the draw: the palette epoch moved while it
  // ran, the draw went to a texture, or it outgrew one line list (then the
  // spans went out as they came). *begun: the draw set a pen origin.
  void StartRecording(std::vector<TScreenVert>* out);
  bool StopRecording(uint64_t identity, bool* begun);
  // Recorded spans to the screen as one list stamped with identity (see
  // TVertexSet), after whatever is pending.
  void DrawRecorded(const TScreenVert* vertices, int count, uint64_t identity);
  // An identity no list had before; never 0.
  static uint64_t NewIdentity();
  // Moves whenever a palette entry that no run sets for itself changes (a
  // glyph's own colours, entries other than 1 and 255): spans replayed from
  // the glyph cache may then come out in other colours than before.
  static uint64_t GetPaletteEpoch() { return sPaletteEpoch; }
  // Spans of one recording at most: a list the draw cache takes whole.
  static const int kMaxRecordedVerts = 0xFFFE;

  void SetSpanSink(TSpanSink* sink) { mSink = sink; }
  int GetCacheEntryCount() const { return mCacheEntries; }
  int GetEdgeCapacity() const { return static_cast<int>(mEdgeCapacity); }

 private:
  // Compared as raw memory, so it has no padding the compiler may leave unset.
  struct TKey {
    const uint8_t* program;
    uint8_t fx, fy;
    uint8_t italic;
    uint8_t unused[5];
    float scaleX, scaleY, outline0, outline1;
    float cosine, sine;
    bool operator==(const TKey& o) const;
  };
  struct TEntry {
    TKey key;
    // Where its spans start: block and index.
    int block, index;
  };
  struct TSpan {
    int16_t x0, x1, y;
    uint8_t coverage;  // 0..31; 255 closes a glyph's spans
    uint8_t layer;
  };
  struct TEdge {
    float x0, y0, x1, y1;
    int nextInBucket;
    float x, dxdy;
    uint8_t color, layer;
  };

  TQmMiniVecDraw();
  bool LookUp(const TKey& key, int px, int py);
  void Rasterise(const uint8_t* program, int px, int py, int fx, int fy, bool record);
  void AddEdge(float x0, float y0, float x1, float y1, int color, int layer);
  void StrokeSegment(float a, float b, float c, float d, float width, int layer);
  void ScanConvert(int px, int py, int fx, bool record);
  void AddCoverage(int layer, float left, float right);
  void FlushRows(int px, int py, int row, bool record);
  void EmitSpan(int x0, int x1, int y, int coverage, int layer);
  void RecordSpan(const TSpan& span);
  void ReplaySpan(const TSpan& span, int px, int py);
  void UseScreen();
  void Send(const TScreenVert* vertices, int count, uint64_t identity);
  // Sends what was recorded unstamped and records no more.
  void BreakRecording();

  static TQmMiniVecDraw* sInstance;
  static uint64_t sPaletteEpoch;
  static uint64_t sLastIdentity;  // of all instances: a new one gives no old identity again

  // Output: up to 128 spans per draw call.
  static const int kMaxVerts = 256;
  TScreenVert mVerts[kMaxVerts];
  int mVertCount = 0;
  TSpanSink* mSink = nullptr;
  std::vector<TScreenVert>* mRecording = nullptr;
  bool mRecordingBegun = false;
  uint64_t mRecordingEpoch = 0;

  // Palette: packed colour per index, and the ramps of the four layers.
  TColor32 mPalette[256];
  uint32_t mRamps[4][32];

  // Coverage rows: pixel -1600 .. 1599 around the glyph origin. 16-bit:
  // a pixel crossed by many edges of one layer sums beyond a signed byte.
  std::vector<int16_t> mRows[4];
  int mRowLow[4], mRowHigh[4];
  bool mRowTouched[4];

  // Edges and buckets of one glyph. A full pool doubles, empty, and the
  // glyph starts over.
  std::vector<TEdge> mEdges;
  size_t mEdgeCapacity = 512;
  bool mRestart = false;
  std::vector<int> mBuckets;
  int mZeroBucket = 0;
  int mLowBucket = 0, mHighBucket = 0;
  float mFy = 0;

  // Pen.
  int mOriginX = 0, mOriginY = 0, mFracX = 0, mFracY = 0;

  // Glyph cache.
  std::vector<std::vector<TEntry>> mChains;
  // Span blocks of kSpanBlock records; the last is filled up to mSpanUsed.
  static const int kSpanBlock = 8192;
  std::vector<std::unique_ptr<TSpan[]>> mSpanBlocks;
  int mSpanUsed = kSpanBlock;
  int mCacheEntries = 0;

  // Software target.
  boost::shared_ptr<TTexture> mTarget;
  uint32_t* mPixels = nullptr;
  int mTargetWidth = 0, mTargetHeight = 0, mPitch = 0;
};

}  // namespace LS50

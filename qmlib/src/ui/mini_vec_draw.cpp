#include "ui/mini_vec_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/vec.h"
#include "model3d/effect.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "render/vertex_set.h"
#include "ui/window_manager.h"

namespace LS50 {

namespace {

const int kChains = 2039;
const int kRowPixels = 3200;
const int kRowShift = 6400;  // quarter pixels that move pixel -1600 to counter 0
const int kMaxLayers = 16;

int16_t Read16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

// Coverage layer a palette entry paints on: the outline band under the bold
// band under other colours under the ink.
int LayerOf(int index) {
  if (index == 255) return 0;
  if (index == 254) return 1;
  if (index == 1) return 3;
  return 2;
}

// Unit half-circles of the round band ends (around the start, then around
// the end): finer for wider bands.
void CapTable(float width, const TVec2** points, int* count) {
  if (width > 4) {
    *points = kRoundEnd30;
    *count = 14;
  } else if (width > 2) {
    *points = kRoundEnd45;
    *count = 10;
  } else {
    *points = kRoundEnd90;
    *count = 6;
  }
}

}  // namespace

TQmMiniVecDraw* TQmMiniVecDraw::sInstance = nullptr;
uint64_t TQmMiniVecDraw::sPaletteEpoch = 0;
uint64_t TQmMiniVecDraw::sLastIdentity = 0;

uint64_t TQmMiniVecDraw::NewIdentity() { return ++sLastIdentity; }

TQmMiniVecDraw* TQmMiniVecDraw::GetInstance() {
  if (!sInstance) sInstance = new TQmMiniVecDraw;
  return sInstance;
}

void TQmMiniVecDraw::DestroyInstance() {
  delete sInstance;
  sInstance = nullptr;
}

TQmMiniVecDraw::TQmMiniVecDraw() : mChains(kChains) {
  ++sPaletteEpoch;  // a new palette
  for (auto& v : mVerts) {
    v.position = TVec3(0, 0, 0.1f);
    v.unused = 0.5f;
  }
  for (int layer = 0; layer < 4; ++layer) {
    mRows[layer].assign(kRowPixels + 2, 0);
    mRowLow[layer] = kRowPixels;
    mRowHigh[layer] = -1;
    mRowTouched[layer] = false;
    for (auto& r : mRamps[layer]) r = 0;
  }
  mEdges.reserve(mEdgeCapacity);
  mBuckets.assign(4096, -1);
}

TQmMiniVecDraw::~TQmMiniVecDraw() {
  if (mTarget && mPixels) mTarget->Unlock();
}

void TQmMiniVecDraw::SetColor(int index, const TColor& color, float alphaFactor) {
  index &= 0xff;
  if (index != 1 && index != 255) ++sPaletteEpoch;
  TColor32 packed(color);
  int a = static_cast<int>(packed.GetA() * alphaFactor);
  a = std::max(0, std::min(255, a));
  packed.SetA(static_cast<unsigned>(a));
  mPalette[index] = packed;
  uint32_t rgb = packed.value & 0x00ffffffu;
  uint32_t* ramp = mRamps[LayerOf(index)];
  for (int j = 0; j < 32; ++j) {
    uint32_t alpha = j < 16 ? static_cast<uint32_t>(a * 16 * (j + 1) / 256) : static_cast<uint32_t>(a * 255 / 256);
    ramp[j] = alpha << 24 | rgb;
  }
}

// Raw memory, not float equality: a key with a NaN in it would never equal
// itself and add a cache entry at every draw.
bool TQmMiniVecDraw::TKey::operator==(const TKey& o) const {
  static_assert(sizeof(TKey) == 40, "a glyph key has no padding");
  return std::memcmp(this, &o, sizeof(TKey)) == 0;
}

void TQmMiniVecDraw::UseScreen() {
  if (mTarget) End();
  if (TRenderer* r = TRenderer::GetExisting())
    if (r->GetDefault2dEffect()) r->GetDefault2dEffect()->SetTexture(boost::shared_ptr<TTexture>());
}

bool TQmMiniVecDraw::Begin(float x, float y, const boost::shared_ptr<TTexture>& target) {
  mRecordingBegun = true;
  if (!target) {
    UseScreen();
  } else if (target != mTarget) {
    End();
    mTarget = target;
    mTargetWidth = static_cast<int>(target->GetWidth());
    mTargetHeight = static_cast<int>(target->GetHeight());
    int pitch = 0;
    // A texture that cannot be locked leaves no pixel memory: its spans are
    // discarded at flush.
    if (!target->Lock(&mPixels, &pitch, TTexture::kLockReadWrite)) mPixels = nullptr;
    mPitch = pitch;
  }
  // Floor, not truncation towards zero: a pen left of or above the origin
  // would otherwise sit a quarter off, and a text moved across the origin
  // by whole pixels would change its shape.
  int qx = static_cast<int>(std::floor(x * 4));
  int qy = static_cast<int>(std::floor(y * 4));
  mOriginX = qx >> 2;
  mFracX = qx & 3;
  mOriginY = qy >> 2;
  mFracY = qy & 3;
  return true;
}

void TQmMiniVecDraw::End() {
  Flush();
  if (mTarget) {
    if (mPixels) mTarget->Unlock();
    mPixels = nullptr;
    mTarget.reset();
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->Invalidate();
  }
}

void TQmMiniVecDraw::DrawGlyph(const uint8_t* program, int x, int y) {
  if (!program) return;
  int px = (x + mFracX) >> 2, fx = (x + mFracX) & 3;
  int py = (y + mFracY) >> 2, fy = (y + mFracY) & 3;
  TKey key;
  std::memset(&key, 0, sizeof(key));
  key.program = program;
  key.fx = static_cast<uint8_t>(fx);
  key.fy = static_cast<uint8_t>(fy);
  key.scaleX = mScaleX;
  key.scaleY = mScaleY;
  key.outline0 = mOutlineWidth[0];
  key.outline1 = mOutlineWidth[1];
  key.italic = mItalic;
  key.cosine = mCos;
  key.sine = mSin;
  if (LookUp(key, px, py)) return;
  auto& chain = mChains[reinterpret_cast<uintptr_t>(program) % kChains];
  if (mSpanUsed < kSpanBlock)
    chain.insert(chain.begin(), TEntry{key, static_cast<int>(mSpanBlocks.size()) - 1, mSpanUsed});
  else
    chain.insert(chain.begin(), TEntry{key, static_cast<int>(mSpanBlocks.size()), 0});
  ++mCacheEntries;
  Rasterise(program, px, py, fx, fy, true);
}

void TQmMiniVecDraw::DrawRect(int x0, int y0, int x1, int y1, int penX, int penY) {
  uint8_t program[32];
  int n = 0;
  auto point = [&](int op, int x, int y) {
    program[n++] = static_cast<uint8_t>(op);
    int16_t vx = static_cast<int16_t>(x * 128), vy = static_cast<int16_t>(y * 128);
    std::memcpy(program + n, &vx, 2);
    std::memcpy(program + n + 2, &vy, 2);
    n += 4;
  };
  program[n++] = 2;
  program[n++] = 1;
  point(4, x0, y0);
  point(5, x1, y0);
  point(5, x1, y1);
  point(5, x0, y1);
  point(5, x0, y0);
  program[n++] = 8;
  // Not cached: the program lives on this stack frame, so its address says
  // nothing about its shape.
  int px = (penX + mFracX) >> 2, fx = (penX + mFracX) & 3;
  int py = (penY + mFracY) >> 2, fy = (penY + mFracY) & 3;
  Rasterise(program, px, py, fx, fy, false);
}

bool TQmMiniVecDraw::LookUp(const TKey& key, int px, int py) {
  const auto& chain = mChains[reinterpret_cast<uintptr_t>(key.program) % kChains];
  for (const TEntry& e : chain) {
    if (!(e.key == key)) continue;
    for (int block = e.block, i = e.index; block < static_cast<int>(mSpanBlocks.size()); ++i) {
      if (i == kSpanBlock) {
        ++block;
        i = -1;
        continue;
      }
      if (block == static_cast<int>(mSpanBlocks.size()) - 1 && i >= mSpanUsed) break;
      const TSpan& span = mSpanBlocks[block][i];
      if (span.coverage == 255) break;
      ReplaySpan(span, px, py);
    }
    return true;
  }
  return false;
}

void TQmMiniVecDraw::Rasterise(const uint8_t* program, int px, int py, int fx, int fy, bool record) {
  // Capped: a mark-up size in the millions would otherwise ask for a table
  // of billions of buckets; the rows beyond it are clipped like any edge
  // outside the table.
  const int rows = static_cast<int>(std::min(std::fabs(mScaleY), 64.0f));
  size_t needed = static_cast<size_t>(1 + rows) * 1024;
  size_t size = mBuckets.size();
  while (size < needed) size *= 2;
  mZeroBucket = static_cast<int>(size / 2);
  mFy = static_cast<float>(fy);

  int layer = 2, base = 0, colours = 0, fill1 = 0, fill2 = 0;
  float cx = 0, cy = 0;
  const uint8_t* p = program;
  bool done = false;
  mRestart = true;
  while (!done) {
    if (mRestart) {
      mRestart = false;
      mBuckets.assign(size, -1);
      mEdges.clear();
      mLowBucket = 99999;
      mHighBucket = -99999;
      mPalette[0] = TColor32(0);
      layer = 2;
      base = colours = fill1 = fill2 = 0;
      cx = cy = 0;
      p = program;
    }
    switch (*p++) {
      case 1:
        // Kept below the per-layer colour table: a program with more layer
        // steps than that would write past it.
        layer = std::min(layer + 1, kMaxLayers - 1);
        base = colours;
        fill1 = fill2 = 0;
        break;
      case 2:
        fill1 = *p ? *p + base : 0;
        ++p;
        break;
      case 3:
        fill2 = *p ? *p + base : 0;
        ++p;
        break;
      case 4:
        cx = Read16(p) / 128.0f;
        cy = Read16(p + 2) / 128.0f;
        p += 4;
        break;
      case 5:
      case 6: {
        const bool curve = p[-1] == 6;
        float x[4] = {cx, 0, 0, 0}, y[4] = {cy, 0, 0, 0};
        int pieces = 1;
        if (curve) {
          float ctrlX = Read16(p) / 128.0f, ctrlY = Read16(p + 2) / 128.0f;
          float endX = Read16(p + 4) / 128.0f, endY = Read16(p + 6) / 128.0f;
          p += 8;
          for (int i = 1; i <= 3; ++i) {
            float t = i / 3.0f;
            x[i] = cx + 2 * t * (ctrlX - cx) + t * t * (cx - 2 * ctrlX + endX);
            y[i] = cy + 2 * t * (ctrlY - cy) + t * t * (cy - 2 * ctrlY + endY);
          }
          x[3] = endX;
          y[3] = endY;
          pieces = 3;
        } else {
          x[1] = Read16(p) / 128.0f;
          y[1] = Read16(p + 2) / 128.0f;
          p += 4;
        }
        const int fill = fill1 ? fill1 : fill2;
        for (int i = 0; i < pieces; ++i) {
          for (int w = 0; w < 2 && mOutlineWidth[w] != 0; ++w)
            StrokeSegment(x[i], y[i], x[i + 1], y[i + 1], mOutlineWidth[w], w);
          AddEdge(x[i], y[i], x[i + 1], y[i + 1], fill, layer);
        }
        cx = x[pieces];
        cy = y[pieces];
        break;
      }
      case 7:
        // Colours beyond 253 would overwrite the band entries 254 and 255.
        if (colours < 253) {
          ++colours;
          ++sPaletteEpoch;  // entry 1 too: the rest of the run is painted with it
          TColor c;
          c.FromBytes(p[0], p[1], p[2], 255);
          SetColor(colours, c, 1.0f);
        }
        p += 3;
        break;
      default:
        // 8 ends the outline; any other byte is no command and ends it too.
        done = !mRestart;
        break;
    }
  }
  ScanConvert(px, py, fx, record);
  if (record) RecordSpan(TSpan{0, 0, 0, 255, 0});
}

void TQmMiniVecDraw::AddEdge(float x0, float y0, float x1, float y1, int color, int layer) {
  if (mItalic) {
    x0 -= y0 / 3;
    x1 -= y1 / 3;
  }
  x0 *= mScaleX;
  x1 *= mScaleX;
  y0 *= mScaleY;
  y1 *= mScaleY;
  if (mSin != 0) {
    float rx0 = x0 * mCos - y0 * mSin, ry0 = x0 * mSin + y0 * mCos;
    float rx1 = x1 * mCos - y1 * mSin, ry1 = x1 * mSin + y1 * mCos;
    x0 = rx0, y0 = ry0, x1 = rx1, y1 = ry1;
  }
  y0 += mFy;
  y1 += mFy;
  // Far outside every row (or not a number): clipped before any integer
  // conversion.
  if (!(std::fabs(y0) < 1e8f && std::fabs(y1) < 1e8f && std::fabs(x0) < 1e8f && std::fabs(x1) < 1e8f)) return;
  bool swapped = false;
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
    swapped = true;
  }
  if (layer < 2) color = swapped ? 1 : 0;
  // Sub-scan-line s samples at s + 0.5; an edge covers the samples in
  // [y0, y1): mends a vertex shared by two edges counted twice on its line,
  // which flipped the even-odd fill into a stray streak.
  int first = static_cast<int>(std::ceil(y0 - 0.5f));
  int last = static_cast<int>(std::ceil(y1 - 0.5f)) - 1;
  if (first > last) return;
  int bucket = first + mZeroBucket;
  if (bucket < 0 || last + mZeroBucket >= static_cast<int>(mBuckets.size())) return;  // clipped
  if (mRestart) return;
  if (mEdges.size() >= mEdgeCapacity) {
    while (mEdgeCapacity <= mEdges.size()) mEdgeCapacity *= 2;
    std::vector<TEdge>().swap(mEdges);
    mEdges.reserve(mEdgeCapacity);
    mRestart = true;
    return;
  }
  TEdge e;
  e.x0 = x0;
  e.y0 = y0;
  e.x1 = x1;
  e.y1 = y1;
  e.dxdy = (x1 - x0) / (y1 - y0);
  e.x = x0;
  e.color = static_cast<uint8_t>(color);
  e.layer = static_cast<uint8_t>(layer);
  e.nextInBucket = mBuckets[bucket];
  mEdges.push_back(e);
  mBuckets[bucket] = static_cast<int>(mEdges.size()) - 1;
  mLowBucket = std::min(mLowBucket, first);
  mHighBucket = std::max(mHighBucket, last);
}

void TQmMiniVecDraw::StrokeSegment(float a, float b, float c, float d, float width, int layer) {
  float len = std::hypot(c - a, d - b);
  if (len <= 0) return;  // no direction: dividing by it would give a band of NaNs
  float ux = (c - a) / len, uy = (d - b) / len;
  float f = ux * width * 4 / mScaleX;
  float g = uy * width * 4 / mScaleY;
  const TVec2* cap = nullptr;
  int capPoints = 0;
  CapTable(width, &cap, &capPoints);
  const int half = capPoints / 2;
  float poly[28];
  int n = 0;
  for (int i = 0; i < capPoints; ++i) {
    float cxp = i < half ? a : c, cyp = i < half ? b : d;
    poly[n++] = f * cap[i].x + g * cap[i].y + cxp;
    poly[n++] = cyp - f * cap[i].y + g * cap[i].x;
  }
  const int points = n / 2;
  for (int i = 0; i < points; ++i) {
    int j = (i + 1) % points;
    AddEdge(poly[2 * i], poly[2 * i + 1], poly[2 * j], poly[2 * j + 1], 1, layer);
  }
}

void TQmMiniVecDraw::ScanConvert(int px, int py, int fx, bool record) {
  std::vector<int> active;
  active.reserve(64);
  int colour[kMaxLayers];
  int winding[2];
  int currentRow = mLowBucket >> 2;
  for (int s = mLowBucket; s <= mHighBucket; ++s) {
    const float sample = s + 0.5f;
    if ((s >> 2) != currentRow) {
      FlushRows(px, py, currentRow, record);
      currentRow = s >> 2;
    }
    size_t keep = 0;
    for (size_t i = 0; i < active.size(); ++i)
      if (mEdges[active[i]].y1 > sample) active[keep++] = active[i];
    active.resize(keep);
    for (int idx : active) mEdges[idx].x += mEdges[idx].dxdy;
    // Stable insertion sort by x; the order changes little between lines.
    for (size_t i = 1; i < active.size(); ++i) {
      int v = active[i];
      size_t j = i;
      while (j > 0 && mEdges[active[j - 1]].x > mEdges[v].x) {
        active[j] = active[j - 1];
        --j;
      }
      active[j] = v;
    }
    for (int idx = mBuckets[s + mZeroBucket]; idx >= 0; idx = mEdges[idx].nextInBucket) {
      TEdge& e = mEdges[idx];
      e.x = e.x0 + (sample - e.y0) * e.dxdy + fx;
      auto at = std::upper_bound(active.begin(), active.end(), e.x,
                                 [this](float x, int other) { return x < mEdges[other].x; });
      active.insert(at, idx);
    }
    std::fill(colour, colour + kMaxLayers, 0);
    winding[0] = winding[1] = 0;
    for (size_t i = 0; i < active.size(); ++i) {
      const TEdge& e = mEdges[active[i]];
      if (e.layer < 2) {
        winding[e.layer] += e.color ? 1 : -1;
        colour[e.layer] = winding[e.layer] ? (e.layer == 0 ? 255 : 254) : 0;
      } else {
        colour[e.layer] = colour[e.layer] ? 0 : e.color;
      }
      if (i + 1 >= active.size()) break;
      int paint = 0;
      for (int l = kMaxLayers - 1; l >= 0; --l)
        if (colour[l]) {
          paint = colour[l];
          break;
        }
      if (paint) AddCoverage(LayerOf(paint), e.x, mEdges[active[i + 1]].x);
    }
  }
  if (mLowBucket <= mHighBucket) FlushRows(px, py, currentRow, record);
}

void TQmMiniVecDraw::AddCoverage(int layer, float left, float right) {
  // Both ends count: a run covers its right edge's quarter too, so adjacent
  // runs of a layer may overlap by one and a pixel sum beyond 16 (the upper
  // half of the ramp).
  int a = static_cast<int>(std::lround(left)) + kRowShift;
  int e = static_cast<int>(std::lround(right)) + 1 + kRowShift;
  // A run that starts left of the row is cut at its first counter instead
  // of writing before it.
  a = std::max(a, 0);
  e = std::min(e, kRowPixels * 4);
  if (e <= a) return;
  std::vector<int16_t>& row = mRows[layer];
  int p = a >> 2, q = e >> 2;
  row[p] += 4 - (a & 3);
  row[p + 1] += a & 3;
  row[q] -= 4 - (e & 3);
  row[q + 1] -= e & 3;
  mRowLow[layer] = std::min(mRowLow[layer], p);
  mRowHigh[layer] = std::max(mRowHigh[layer], q + 1);
  mRowTouched[layer] = true;
}

void TQmMiniVecDraw::FlushRows(int px, int py, int row, bool record) {
  for (int layer = 0; layer < 4; ++layer) {
    if (!mRowTouched[layer]) continue;
    std::vector<int16_t>& counters = mRows[layer];
    int sum = -1, start = mRowLow[layer];
    for (int i = mRowLow[layer]; i <= mRowHigh[layer]; ++i) {
      int next = sum + counters[i];
      counters[i] = 0;
      if (next == sum) continue;
      if (sum != -1) {
        TSpan span{static_cast<int16_t>(start - kRowPixels / 2), static_cast<int16_t>(i - kRowPixels / 2),
                   // Kept inside the 32-entry ramp: many overlapping runs of
                   // one layer could sum beyond it.
                   static_cast<int16_t>(row), static_cast<uint8_t>(std::min(std::max(sum, 0), 31)),
                   static_cast<uint8_t>(layer)};
        ReplaySpan(span, px, py);
        if (record) RecordSpan(span);
      }
      start = i;
      sum = next;
    }
    mRowLow[layer] = kRowPixels;
    mRowHigh[layer] = -1;
    mRowTouched[layer] = false;
  }
}

void TQmMiniVecDraw::RecordSpan(const TSpan& span) {
  if (mSpanUsed == kSpanBlock) {
    mSpanBlocks.emplace_back(new TSpan[kSpanBlock]);
    mSpanUsed = 0;
  }
  mSpanBlocks.back()[mSpanUsed++] = span;
}

void TQmMiniVecDraw::ReplaySpan(const TSpan& span, int px, int py) {
  if (mVertCount + 2 > kMaxVerts) Flush();
  const float y = static_cast<float>(mOriginY + py + span.y) + 0.5f;
  const float x = static_cast<float>(mOriginX + px) + 0.5f;
  const uint32_t color = mRamps[span.layer][span.coverage];
  TScreenVert* v = mVerts + mVertCount;
  v[0].position.x = x + span.x0;
  v[0].position.y = y;
  v[0].color = color;
  v[1].position.x = x + span.x1;
  v[1].position.y = y;
  v[1].color = color;
  mVertCount += 2;
}

void TQmMiniVecDraw::Flush() {
  if (mVertCount == 0) return;
  if (mTarget) {
    if (mPixels) {
      for (int i = 0; i + 1 < mVertCount; i += 2) {
        int row = static_cast<int>(mVerts[i].position.y - 0.5f);
        if (row < 0 || row >= mTargetHeight) continue;
        int c0 = std::max(0, static_cast<int>(std::floor(mVerts[i].position.x - 0.5f)));
        int c1 = std::min(mTargetWidth, static_cast<int>(std::floor(mVerts[i + 1].position.x - 0.5f)));
        const uint32_t c = mVerts[i].color;
        const int a = static_cast<int>(c >> 24);
        uint32_t* line = mPixels + static_cast<size_t>(row) * mPitch;
        for (int x = c0; x < c1; ++x) {
          uint32_t old = line[x];
          int oldA = static_cast<int>(old >> 24);
          uint32_t out = 0;
          if (mAccumulate) {
            if (a <= 0) continue;
            int total = a + oldA;
            for (int shift = 0; shift < 24; shift += 8) {
              int ch = static_cast<int>((c >> shift) & 0xff), oc = static_cast<int>((old >> shift) & 0xff);
              out |= static_cast<uint32_t>((ch * a + oc * oldA) / total) << shift;
            }
            out |= static_cast<uint32_t>(std::min(255, total)) << 24;
          } else {
            for (int shift = 0; shift < 24; shift += 8) {
              int ch = static_cast<int>((c >> shift) & 0xff), oc = static_cast<int>((old >> shift) & 0xff);
              out |= static_cast<uint32_t>((ch * a + oc * (255 - a)) / 255) << shift;
            }
            out |= old & 0xff000000u;
          }
          line[x] = out;
        }
      }
    }
    BreakRecording();
  } else {
    if (mRecording && mRecording->size() + static_cast<size_t>(mVertCount) > static_cast<size_t>(kMaxRecordedVerts))
      BreakRecording();
    if (mRecording)
      mRecording->insert(mRecording->end(), mVerts, mVerts + mVertCount);
    else
      Send(mVerts, mVertCount, 0);
  }
  mVertCount = 0;
}

void TQmMiniVecDraw::Send(const TScreenVert* vertices, int count, uint64_t identity) {
  if (mSink) {
    if (identity)
      mSink->OnStampedSpans(vertices, count, identity);
    else
      mSink->OnSpans(vertices, count);
  } else if (TRenderer* r = TRenderer::GetExisting()) {
    // Outside the 2D state and any render target (a 3D pass, no frame) the spans would land in the wrong pass.
    if (!r->Is2d() && r->IsOutsideRenderTarget()) return;
    // Only read on its way: the draw cache copies or draws it, never writes it.
    TVertexSet set(const_cast<TScreenVert*>(vertices), count);
    set.SetIdentity(identity);
    r->DrawVertices(2, set);
  }
}

void TQmMiniVecDraw::StartRecording(std::vector<TScreenVert>* out) {
  Flush();
  mRecording = out;
  mRecording->clear();
  mRecordingBegun = false;
  mRecordingEpoch = sPaletteEpoch;
}

void TQmMiniVecDraw::BreakRecording() {
  if (!mRecording) return;
  std::vector<TScreenVert>* recording = mRecording;
  mRecording = nullptr;
  if (!recording->empty()) Send(recording->data(), static_cast<int>(recording->size()), 0);
  recording->clear();
}

bool TQmMiniVecDraw::StopRecording(uint64_t identity, bool* begun) {
  Flush();
  *begun = mRecordingBegun;
  if (mRecordingEpoch != sPaletteEpoch) BreakRecording();
  std::vector<TScreenVert>* recording = mRecording;
  mRecording = nullptr;
  if (!recording) return false;
  if (!recording->empty()) Send(recording->data(), static_cast<int>(recording->size()), identity);
  return true;
}

void TQmMiniVecDraw::DrawRecorded(const TScreenVert* vertices, int count, uint64_t identity) {
  UseScreen();
  Flush();
  if (count > 0) Send(vertices, count, identity);
}

}  // namespace LS50

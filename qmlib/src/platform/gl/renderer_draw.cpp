// The draw core of the OpenGL back end: texture binding, client arrays,
// batches, fills and read-back.
#include <algorithm>
#include <cstring>

#include "platform/gl/frame_buffer.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_mesh.h"
#include "platform/gl/gl_span_cache.h"
#include "platform/gl/gl_stream_buffer.h"
#include "platform/gl/gl_texture_data.h"
#include "platform/gl/gl_unit_program.h"
#include "platform/gl/renderer_impl.h"
#include "render/draw_cache.h"
#include "render/frame_damage.h"
#include "render/texel_grid.h"
#include "render/texture.h"
#include "render/vertex_set.h"

namespace LS50 {

namespace {

const int kMinStreamedVertices = 512;

const GLenum kPrimitives[7] = {0, GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};

GLint WrapMode(int mode) {
  switch (mode) {
    case 0: return GL_CLAMP_TO_EDGE;
    case 1: return GL_REPEAT;
    case 2: return GL_MIRRORED_REPEAT;
    default: return 0;
  }
}

// Filter of the texture bound on the active unit (other modes leave it).
void ApplyFilter(int mode, bool mip) {
  if (mode == 0) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mip ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
  } else if (mode == 1) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  }
}

void ApplyWrap(int wrapS, int wrapT) {
  const GLint s = WrapMode(wrapS), t = WrapMode(wrapT);
  if (s) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, s);
  if (t) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t);
}

}  // namespace

static_assert(TDrawCache::kMaxUnits <= 16, "the renderer keeps the bindings of sixteen texture units");

TGLRenderer::TBoundTexture TGLRenderer::WantedBinding(const boost::shared_ptr<TTexture>& texture, int unit) const {
  // A part of a page binds the page (its own data would move it off the page).
  TGLTextureData* data = TGLTextureData::FromTexture(BoundStorage(texture));
  TBoundTexture want;
  want.data = data;
  want.name = data ? data->GetGLName() : 0;
  want.epoch = TGLTextureData::GetBindingEpoch();
  want.mip = data && data->HasFlag(TTextureData::kMipmapped);
  want.filter = (mNearestUnits >> unit & 1) != 0 && !want.mip ? 0 : mFilterMode;
  want.wrapS = mWrapS[0];
  want.wrapT = mWrapT[0];
  return want;
}

void TGLRenderer::BindTexture() {
  if (!mTexture) return;
  mTexture->EnsureLoaded();
  const TBoundTexture want = WantedBinding(mTexture, 0);
  bool otherUnits = false;
  for (int unit = 1; unit < 8; ++unit) otherUnits = otherUnits || mWrapS[unit] != 0 || mWrapT[unit] != 0;
  EnableState(GL_TEXTURE_2D, true, mTexture2DOn);
  // The same texture object with the same filter and wrap as the last draw
  // (and nobody has bound or deleted a texture since): nothing to tell OpenGL.
  if (!otherUnits && want == mUnitBound[0]) return;
  mUnitBound[0] = want;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, want.name);
  ApplyFilter(want.filter, want.mip);
  for (int unit = 0; unit < 8; ++unit) {
    // A unit left at clamp is skipped: only this renderer binds beyond unit 0,
    // and its batch binds set their own wrap.
    if (unit > 0 && mWrapS[unit] == 0 && mWrapT[unit] == 0) continue;
    glActiveTexture(GL_TEXTURE0 + unit);
    ApplyWrap(mWrapS[unit], mWrapT[unit]);
  }
  glActiveTexture(GL_TEXTURE0);
}

int TGLRenderer::GetBatchTextureUnits() {
  if (mOutlineOverlay || mRampShading) return 1;
  for (int unit = 1; unit < 8; ++unit)
    if (mWrapS[unit] != 0 || mWrapT[unit] != 0) return 1;
  return mUnitProgram->GetUnits(mPass != kPassRecord);
}

bool TGLRenderer::HasBatchProgram() const { return mUnitProgram->IsMade(); }

void TGLRenderer::SetBatchUnits(const boost::shared_ptr<TTexture>* textures, int count, const uint8_t* units) {
  mBatchTextures = textures;
  mBatchUnitCount = count;
  mBatchUnits = units;
}

// Each unit a batch uses keeps its texture from batch to batch: a sprite
// field over a few pictures binds nothing once they are on their units.
void TGLRenderer::BindUnits() {
  EnableState(GL_TEXTURE_2D, true, mTexture2DOn);
  for (int unit = 0; unit < mBatchUnitCount; ++unit) {
    mBatchTextures[unit]->EnsureLoaded();
    const TBoundTexture want = WantedBinding(mBatchTextures[unit], unit);
    if (want == mUnitBound[unit]) continue;
    mUnitBound[unit] = want;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, want.name);
    ApplyFilter(want.filter, want.mip);
    ApplyWrap(mWrapS[0], mWrapT[0]);
  }
  // The driver compiles the batches' program once for every combination of
  // what all its units hold (megabytes each): the units a batch leaves unused
  // hold nothing rather than an earlier batch's pictures.
  // Only this renderer binds pictures beyond unit 0, so an empty unit stays
  // empty whatever else was bound or deleted since.
  TBoundTexture empty;
  empty.name = 0;
  for (int unit = mBatchUnitCount; unit < TDrawCache::kMaxUnits; ++unit) {
    if (mUnitBound[unit].name == 0) continue;
    mUnitBound[unit] = empty;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glActiveTexture(GL_TEXTURE0);
}

// Texturing stays on until a draw without a texture: switching it off and
// on around every batch would make the driver rebuild its pipeline state.
void TGLRenderer::UnbindTexture() {}

void TGLRenderer::DrawVertices(int primitive, const TVertexSet& vertices) {
  if (vertices.GetCount() <= 0) return;
  DrawPrimitives(primitive, vertices, nullptr, 0, false);
}

void TGLRenderer::DrawIndexedVertices(int primitive, const TVertexSet& vertices, const uint16_t* indices,
                                      int indexCount) {
  if (vertices.GetCount() <= 0) return;
  DrawPrimitives(primitive, vertices, indices, indexCount, false);
}

// One pass over a batch: whether all its vertices share one colour, and
// whether a triangle list is made of quads (every second triangle repeating
// the first and third corner of the one before).
TGLRenderer::TBatchShape TGLRenderer::ExamineBatch(const uint8_t* base, int count, int stride, int colorOffset,
                                                   bool triangleList) const {
  TBatchShape shape;
  uint32_t first = 0;
  if (count > 0) std::memcpy(&first, base + colorOffset, 4);
  shape.color = first;
  shape.uniformColor = true;
  for (int i = 1; i < count && shape.uniformColor; ++i) {
    uint32_t c;
    std::memcpy(&c, base + static_cast<size_t>(i) * stride + colorOffset, 4);
    shape.uniformColor = c == first;
  }
  shape.quads = triangleList && count >= 6 && count % 6 == 0 && count <= 0xFFFF;
  for (int q = 0; q < count / 6 && shape.quads; ++q) {
    const uint8_t* v = base + static_cast<size_t>(q) * 6 * stride;
    shape.quads = std::memcmp(v + 3 * stride, v, stride) == 0 && std::memcmp(v + 4 * stride, v + 2 * stride, stride) == 0;
  }
  return shape;
}

uint32_t TGLRenderer::UnitsOnGrid(int primitive, const TVertexSet& vertices, const uint16_t* indices,
                                  int indexCount, bool units) {
  if (primitive != 4 || mFilterMode != 1 || mOutlineOverlay || mRampShading || vertices.GetKind() != kLitVertKind)
    return 0;
  int sizes[kUnits][2];
  const int count = units ? mBatchUnitCount : 1;
  for (int unit = 0; unit < count; ++unit) {
    const boost::shared_ptr<TTexture>& texture = units ? mBatchTextures[unit] : mTexture;
    if (!texture || !texture->EnsureLoaded()) return 0;
    const TGLTextureData* data = TGLTextureData::FromTexture(BoundStorage(texture));
    if (!data) return 0;
    sizes[unit][0] = data->mTextureWidth;
    sizes[unit][1] = data->mTextureHeight;
  }
  TPixelMapping mapping;
  if (!TPixelMapping::FromMatrix(mWorld * mView * mProjection, mViewportPixels[0], mViewportPixels[1], &mapping))
    return 0;
  TTexelGridBatch batch;
  batch.vertices = static_cast<const TLitVert*>(vertices.GetVertices());
  batch.vertexCount = vertices.GetCount();
  batch.indices = indices;
  batch.indexCount = indexCount;
  batch.units = units ? mBatchUnits : nullptr;
  batch.sizes = sizes;
  return UnitsOnTexelGrid(batch, count, mapping);
}

// Everything a draw's pixels depend on besides its vertices: the state the
// fixed pipeline draws with and what each texture it samples holds.
uint64_t TGLRenderer::DrawKey(int primitive, int kind, int vertexCount) const {
  struct TState {
    int primitive, kind, blendOn, blend, alphaTestOn, alphaRef, colorMask, cullOn, cullFront, shadeModel, filter;
    int depthTestOn, depthMask;
    int wrapS[8], wrapT[8];
    float nearPlane, farPlane;
  } state;
  std::memset(&state, 0, sizeof(state));
  state.primitive = primitive;
  state.kind = kind;
  state.blendOn = mBlendOn;
  state.blend = mGLBlendMode;
  state.alphaTestOn = mAlphaTestOn;
  state.alphaRef = mAlphaRef;
  state.colorMask = mColorMask;
  state.cullOn = mCullOn;
  state.cullFront = mCullFront;
  state.shadeModel = mShadeModel;
  state.filter = mFilterMode;
  state.depthTestOn = mDepthTestOn;
  state.depthMask = mDepthMask;
  std::memcpy(state.wrapS, mWrapS, sizeof(state.wrapS));
  std::memcpy(state.wrapT, mWrapT, sizeof(state.wrapT));
  state.nearPlane = mNearPlane;
  state.farPlane = mFarPlane;
  uint64_t key = TFrameRecord::Mix(1469598103934665603ull, &state, sizeof(state));
  const auto mixTexture = [&key](const boost::shared_ptr<TTexture>& texture) {
    struct {
      const void* data;
      uint64_t stamp;
      uint64_t name;
    } seen;
    std::memset(&seen, 0, sizeof(seen));  // no padding left unset in the key
    if (texture) {
      texture->EnsureLoaded();
      if (const TGLTextureData* data = TGLTextureData::FromTexture(BoundStorage(texture))) {
        seen.data = data;
        seen.stamp = data->GetContentStamp();
        seen.name = data->GetGLName();
      }
    }
    key = TFrameRecord::Mix(key, &seen, sizeof(seen));
  };
  if (mBatchUnitCount > 1 && kind != kVertKind) {
    for (int unit = 0; unit < mBatchUnitCount; ++unit) mixTexture(mBatchTextures[unit]);
    key = TFrameRecord::Mix(key, mBatchUnits, static_cast<size_t>(vertexCount));
  } else {
    mixTexture(mTexture);
  }
  return key;
}

bool TGLRenderer::RecordDisplayDraw(int primitive, const TVertexSet& vertices, const uint16_t* indices,
                                    int indexCount, bool cornerQuads) {
  mDrawInRects = false;
  if (!mRecord || !DrawsDisplay()) return true;
  const int kind = vertices.GetKind();
  // Lit models and the outline and ramp passes: where their pixels land is
  // not worked out here. Depth tests need nothing more: the depth is
  // cleared in every frame before its first test, and a pass drawing parts
  // makes every draw that meets them, in order.
  if (kind == kVertKind || mOutlineOverlay || (mRampShading && mEffectTexture)) mRecord->MarkUnknown();
  TPixelPlacement placement;
  placement.screen = kind == kScreenVertKind;
  if (!placement.screen) {
    placement.matrix = mWorld * mView * mProjection;
    placement.viewport = mViewport;
  }
  uint64_t key = DrawKey(primitive, kind, vertices.GetCount());
  key = TFrameRecord::Mix(key, &placement.screen, sizeof(placement.screen));
  if (!placement.screen) {
    key = TFrameRecord::Mix(key, &placement.matrix, sizeof(placement.matrix));
    key = TFrameRecord::Mix(key, &placement.viewport, sizeof(placement.viewport));
  }
  // Parts that are drawn alone: points, lines, triangles, and the quads of
  // a quad batch (four corners each, indexed alike in every batch).
  int part = 0, margin = 2;
  if (primitive == 1) {
    part = 1;
    margin = 4;
  } else if (primitive == 2 && !indices) {
    part = 2;
  } else if (primitive == 4 && !indices) {
    part = 3;
    margin = 1;
  } else if (primitive == 4 && cornerQuads) {
    part = 4;
    margin = 1;
  }
  mRecord->AddDraw(key, placement, RecordedClip(), vertices.GetVertices(), vertices.GetCount(),
                   TVertexSet::VertexSize(kind), indices, indexCount, part, margin, vertices.GetIdentity());
  if (mPass == kPassRecord) mRecord->SetLastCover(CoverOf(primitive, vertices));
  return PassDrawsLastRecorded();
}

// The source replaces the target where it is opaque (blending or not);
// other modes mix with what lies under it.
bool TGLRenderer::QuadsMayCover() const {
  const bool replaces = mBlendOn == 0 || (mBlendOn == 1 && (mGLBlendMode == 0 || mGLBlendMode == 5));
  return replaces && mColorMask == 15 && mDepthTestOn != 1 && mCullOn != 1 && TexelsReachBlend();
}

TRect TGLRenderer::QuadCover(const TVertexSet& vertices, int first) const {
  const TRect none(0, 0, 0, 0);
  const bool units = mBatchUnitCount > 1 && mBatchUnits;
  if (!IsOpaquePicture(units ? mBatchTextures[mBatchUnits[first]] : mTexture)) return none;
  const TLitVert* corners = static_cast<const TLitVert*>(vertices.GetVertices());
  for (int i = first; i < first + 4; ++i)
    if ((corners[i].color.value >> 24) != 0xFFu || (units && mBatchUnits[i] != mBatchUnits[first])) return none;
  // Empty when the quad is not upright.
  return mRecord->QuadInterior(mRecord->GetDraw(mRecord->GetDrawCount() - 1), static_cast<uint32_t>(first));
}

TRect TGLRenderer::CoverOf(int primitive, const TVertexSet& vertices) const {
  TRect best(0, 0, 0, 0);
  const int count = vertices.GetCount();
  // A batch of many quads is a particle system or a text, never a cover.
  if (primitive != 4 || vertices.GetKind() != kLitVertKind || count < 4 || count > 256 || count % 4 != 0)
    return best;
  if (!QuadsMayCover()) return best;
  long bestArea = 0;
  for (int first = 0; first < count; first += 4) {
    const TRect inside = QuadCover(vertices, first);
    const long area = static_cast<long>(inside.Width()) * inside.Height();
    if (area > bestArea) {
      best = inside;
      bestArea = area;
    }
  }
  return best;
}

bool TGLRenderer::LeaveOutUnseenQuads(const TVertexSet& vertices, const uint16_t* indices, int indexCount,
                                      bool fadedDropped) {
  const int count = vertices.GetCount();
  if (vertices.GetKind() != kLitVertKind || count < 8 || count % 4 != 0 || indexCount != count / 4 * 6 ||
      mOutlineOverlay)
    return false;
  const TLitVert* corners = static_cast<const TLitVert*>(vertices.GetVertices());
  // Covers are looked for in batches of a few pictures, not in a particle
  // system's or a text's.
  mQuadCovers.clear();
  if (count <= 1024 && mRecord && DrawsDisplay() && mRecord->GetDrawCount() > 0 && QuadsMayCover()) {
    for (int first = 4; first < count; first += 4) {
      const TRect inside = QuadCover(vertices, first);
      if (!inside.IsEmpty()) mQuadCovers.push_back({first, inside});
    }
  }
  if (!fadedDropped && mQuadCovers.empty()) return false;
  mShownIndices.clear();
  bool leftOut = false;
  for (int first = 0; first < count; first += 4) {
    bool unseen = fadedDropped;
    for (int i = first; i < first + 4 && unseen; ++i) unseen = (corners[i].color.value >> 24) == 0;
    if (!unseen && !mQuadCovers.empty() && mQuadCovers.back().first > first) {
      const TRect box = mRecord->PartBounds(mRecord->GetDraw(mRecord->GetDrawCount() - 1),
                                            static_cast<uint32_t>(first), 4);
      unseen = box.IsEmpty();
      for (size_t c = 0; c < mQuadCovers.size() && !unseen; ++c)
        unseen = mQuadCovers[c].first > first && mQuadCovers[c].second.Contains(box);
    }
    if (unseen) {
      leftOut = true;
    } else {
      const uint16_t* quad = indices + first / 4 * 6;
      mShownIndices.insert(mShownIndices.end(), quad, quad + 6);
    }
  }
  return leftOut;
}

// The clip rectangle as a record keeps it, corners in order.
TRect TGLRenderer::RecordedClip() const {
  return TRect(std::min(mClipRect.left, mClipRect.right), std::min(mClipRect.top, mClipRect.bottom),
               std::max(mClipRect.left, mClipRect.right), std::max(mClipRect.top, mClipRect.bottom));
}

// Whether the pass sends the draw just recorded: a pass by parts only in
// the pass rectangles it meets.
bool TGLRenderer::PassDrawsLastRecorded() {
  if (mPass == kPassRecord) return false;
  if (mPass != kPassParts) return true;
  const long index = static_cast<long>(mRecord->GetDrawCount()) - 1;
  const TFrameRecord::TDraw& draw = mRecord->GetDraw(static_cast<size_t>(index));
  mDrawRects.clear();
  for (size_t i = 0; i < mPassRects.size(); ++i) {
    const TRect& r = mPassRects[i];
    const TRect meet = r.Intersect(mRecord->Bounds(draw));
    if (meet.right <= meet.left || meet.bottom <= meet.top) continue;
    const long cover = i < mRectCovers.size() ? mRectCovers[i] : -1;
    // Painted over later in this rectangle: nothing of it would show.
    if (index < cover) continue;
    // The draw trusted to paint over the ones before it must be the one the
    // recording pass saw.
    if (index == cover && !mRecord->SameDraw(static_cast<size_t>(index), *mCoverRecord, static_cast<size_t>(index)))
      mLostCover = true;
    mDrawRects.push_back(r);
  }
  mDrawInRects = true;
  return !mDrawRects.empty();
}

bool TGLRenderer::RecordDisplayFill(const TRect& rect, const TColor& color) {
  mDrawInRects = false;
  if (!mRecord || !DrawsDisplay()) return true;
  struct {
    TColor color;
    int colorMask;
  } fill = {color, mColorMask};
  const uint64_t key = TFrameRecord::Mix(7809847782465536322ull, &fill, sizeof(fill));
  mRecord->AddFill(key, rect, RecordedClip());
  return PassDrawsLastRecorded();
}

template <class F>
void TGLRenderer::FillInPassRects(const F& fill) {
  if (!mDrawInRects) {
    fill();
    return;
  }
  const TRect all = mPassRect;
  for (const TRect& r : mDrawRects) {
    mPassRect = r;
    ApplyClip(mClipRect);
    fill();
  }
  mPassRect = all;
  ApplyClip(mClipRect);
}

const uint16_t* TGLRenderer::QuadIndices(int count) {
  if (static_cast<int>(mQuadIndices.size()) < count) {
    mQuadIndices.resize(static_cast<size_t>(count));
    FillQuadIndices(mQuadIndices.data(), mQuadIndices.size(), 6);
  }
  return mQuadIndices.data();
}

void TGLRenderer::DrawQuads(const TVertexSet& vertices, const uint16_t* indices, int indexCount) {
  if (vertices.GetCount() <= 0) return;
  DrawPrimitives(4, vertices, indices, indexCount, true);
}

void TGLRenderer::DrawPrimitives(int primitive, const TVertexSet& vertices, const uint16_t* indices,
                                 int indexCount, bool cornerQuads) {
  if (primitive < 1 || primitive > 6) {
    Trace(str::Printf("Warning: Illegal type(%d) provided for DrawType in DrawVertices. Aborting DrawVertices.",
                      primitive));
    return;
  }
  const int kind = vertices.GetKind();
  const uint8_t* base = static_cast<const uint8_t*>(vertices.GetVertices());
  const int count = vertices.GetCount();
  const int stride = TVertexSet::VertexSize(kind);
  const int colorOffset = kind == kScreenVertKind ? 16 : 12;
  // Fragments of alpha 0 change no pixel.
  const bool clearDropped = kind != kVertKind && !(mRampShading && mEffectTexture) && DropsClearFragments();
  // A batch of one colour with no alpha (a fader at rest, a sprite faded
  // out) changes no pixel: it is neither sent nor recorded, so a glow that
  // waits unseen while it turns or pulses damages nothing. The outline
  // pass draws in its own colour. Only a batch whose first corner is clear
  // is looked at whole here: a long text is looked at once.
  TBatchShape shape;
  bool examined = false;
  if (clearDropped && count > 0 && base[colorOffset + 3] == 0) {
    shape = ExamineBatch(base, count, stride, colorOffset, primitive == 4 && !indices);
    examined = true;
  }
  const bool fadedOut = shape.uniformColor && (shape.color >> 24) == 0 && clearDropped;
  if (fadedOut && !mOutlineOverlay) {
    mDrawInRects = false;
    return;
  }
  if (!RecordDisplayDraw(primitive, vertices, indices, indexCount, cornerQuads)) return;
  if (primitive == 2 && kind == kScreenVertKind && !indices && SpansMayBePicture()) {
    if (const std::vector<TGLSpanCache::TPicture>* pictures =
            mSpanCache->Find(static_cast<const TScreenVert*>(vertices.GetVertices()), vertices.GetCount(),
                             vertices.GetIdentity())) {
      FillInPassRects([&] { DrawSpanPictures(*pictures); });
      return;
    }
  }
  const bool units = mBatchUnitCount > 1 && kind != kVertKind;
  mNearestUnits = UnitsOnGrid(primitive, vertices, indices, indexCount, units);
  if (units)
    BindUnits();
  else
    BindTexture();
  if (!mTexture) EnableState(GL_TEXTURE_2D, false, mTexture2DOn);
  const bool screen = kind == kScreenVertKind;
  const bool target = !screen && IsRenderTargetActive();
  if (screen)
    UseScreenMatrices();
  else
    SettleMatrices();
  if (target) PushTargetProjection();
  ClientArray(GL_VERTEX_ARRAY, true, mVertexArrayOn);
  ClientArray(GL_TEXTURE_COORD_ARRAY, true, mTexCoordArrayOn);
  ClientArray(GL_NORMAL_ARRAY, kind == kVertKind, mNormalArrayOn);
  // Streamed batches draw from the array buffer: their pointers are offsets.
  bool streamed = false;
  bool quadIndices = false;
  bool leftOut = fadedOut;
  bool opaque = false;
  if (units) {
    // The units are read from client memory, the array buffer unbound.
    mStream->UnbindArray();
    mUnitProgram->Start(mBatchUnits);
  }
  if (kind == kVertKind) {
    mStream->UnbindArray();
    ClientArray(GL_COLOR_ARRAY, false, mColorArrayOn);
    glVertexPointer(3, GL_FLOAT, sizeof(TVert), base);
    glNormalPointer(GL_FLOAT, sizeof(TVert), base + 12);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TVert), base + 24);
    EnableState(GL_LIGHTING, true, mLightingOn);
    if (mTexture) TextureReplaces(false);
  } else {
    if (!examined) shape = ExamineBatch(base, count, stride, colorOffset, primitive == 4 && !indices);
    opaque = !units && shape.uniformColor && (shape.color >> 24) == 0xFFu && PaintsOpaque();
    // The outline pass and ramp shading read client memory; so do small
    // batches (a window's few quads), for which mapping the buffer costs
    // more than the driver's own copy, and a batch that is not sent.
    const uint8_t* arrays = base;
    size_t offset = 0;
    if (count >= kMinStreamedVertices && !leftOut && !mOutlineOverlay && !(mRampShading && mEffectTexture) &&
        (shape.uniformColor || mBgraColors) && mStream->Upload(base, static_cast<size_t>(count) * stride, &offset)) {
      streamed = true;
      arrays = reinterpret_cast<const uint8_t*>(offset);
    } else {
      mStream->UnbindArray();
    }
    glVertexPointer(3, GL_FLOAT, stride, arrays);
    glTexCoordPointer(2, GL_FLOAT, stride, arrays + colorOffset + 4);
    ClientArray(GL_COLOR_ARRAY, !shape.uniformColor, mColorArrayOn);
    // The outline pass draws textured in its own colour.
    if (mTexture)
      TextureReplaces(shape.uniformColor && shape.color == 0xFFFFFFFFu && !mOutlineOverlay &&
                      !(mRampShading && mEffectTexture));
    if (shape.uniformColor) {
      // One colour for the whole batch: no colour array to fetch.
      const uint32_t c = shape.color;
      glColor4ub(static_cast<GLubyte>(c >> 16), static_cast<GLubyte>(c >> 8), static_cast<GLubyte>(c),
                 static_cast<GLubyte>(c >> 24));
    } else if (mBgraColors) {
      glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, arrays + colorOffset);
    } else {
      mColorBytes.resize(static_cast<size_t>(count) * 4);
      for (int i = 0; i < count; ++i) {
        uint32_t c;
        std::memcpy(&c, base + static_cast<size_t>(i) * stride + colorOffset, 4);
        uint8_t* out = &mColorBytes[static_cast<size_t>(i) * 4];
        out[0] = static_cast<uint8_t>(c >> 16);
        out[1] = static_cast<uint8_t>(c >> 8);
        out[2] = static_cast<uint8_t>(c);
        out[3] = static_cast<uint8_t>(c >> 24);
      }
      glColorPointer(4, GL_UNSIGNED_BYTE, 0, mColorBytes.data());
    }
    if (shape.quads) {
      // Triangle pairs 0 1 2, 0 2 3 of quads: drawn through indices that
      // name each corner once, so the corners are transformed once.
      quadIndices = streamed && mStream->BindQuadIndices(count, false);
      indices = quadIndices ? nullptr : QuadIndices(count);
      indexCount = count;
    } else if (cornerQuads && indices && LeaveOutUnseenQuads(vertices, indices, indexCount,
                                                           !shape.uniformColor && clearDropped)) {
      // Quads that would change no pixel are not sent (the record keeps
      // them): a fader at rest among a scene's pictures, a ground under
      // its opaque backdrop.
      indices = mShownIndices.data();
      indexCount = static_cast<int>(mShownIndices.size());
      leftOut = leftOut || indexCount == 0;
    } else if (cornerQuads) {
      // The indices are the same for every batch of quads: from a buffer
      // made once rather than copied at each draw.
      quadIndices = streamed && mStream->BindQuadIndices(indexCount, true);
    }
  }
  if (!quadIndices) mStream->UnbindIndices();
  if (!leftOut) {
    ++mDrawCalls;
    // What an opaque picture blends over does not show: the blend would
    // only read the target to weigh it by nothing. Its fragments all have
    // alpha 1, which passes any alpha test: the rasteriser is spared the
    // test on every one of them.
    const bool alphaTested = opaque && mAlphaTestOn == 1;
    if (opaque) glDisable(GL_BLEND);
    if (alphaTested) glDisable(GL_ALPHA_TEST);
    FillInPassRects([&] {
      if (quadIndices)
        glDrawElements(kPrimitives[primitive], indexCount, GL_UNSIGNED_SHORT, nullptr);
      else if (streamed && indices)
        glDrawElements(kPrimitives[primitive], indexCount, GL_UNSIGNED_SHORT, indices);
      else if (streamed)
        glDrawArrays(kPrimitives[primitive], 0, count);
      else
        DrawMesh(kPrimitives[primitive], base, count, mRampShading ? mEffectTexture.get() : nullptr, indices,
                 indexCount);
    });
    if (opaque) glEnable(GL_BLEND);
    if (alphaTested) glEnable(GL_ALPHA_TEST);
  }
  if (units) mUnitProgram->Stop();
  if (mOutlineOverlay)
    DrawOutline(kPrimitives[primitive], base, count, mOutlineColor, mOutlineWidth, indices, indexCount);
  if (target) PopProjection();
  // The client arrays stay enabled for the next batch; they point into
  // memory that only draws read.
  EnableState(GL_LIGHTING, false, mLightingOn);
  UnbindTexture();
}

// Whether the bound picture, drawn in a colour of full alpha, comes out of
// the blend as it went in: every texel is opaque and the blend weighs the
// source by its alpha (one) and the target by what is left (nothing).
bool TGLRenderer::PaintsOpaque() const {
  return mBlendOn == 1 && mGLBlendMode == 0 && TexelsReachBlend() && IsOpaquePicture(mTexture);
}

// The texels reach the blend as sampled, times the draw's colour: no
// lighting, no outline pass, no ramp shading.
bool TGLRenderer::TexelsReachBlend() const {
  return !mOutlineOverlay && mLightingOn != 1 && !(mRampShading && mEffectTexture);
}

bool TGLRenderer::IsOpaquePicture(const boost::shared_ptr<TTexture>& texture) const {
  const TGLTextureData* data = texture ? TGLTextureData::FromTexture(BoundStorage(texture)) : nullptr;
  return data && data->IsOpaque();
}

// Whether a fragment of alpha 0 changes nothing: an alpha test drops it
// (before any depth write), or a blend keeps the target under it.
bool TGLRenderer::DropsClearFragments() const {
  if (mAlphaTestOn == 1 && mAlphaRef >= 1) return true;
  const bool keepsTarget = mGLBlendMode == 0 || mGLBlendMode == 2 || mGLBlendMode == 6;
  return mBlendOn == 1 && keepsTarget && mDepthTestOn == 0;
}

// A picture's empty texels must change nothing, as the lines left those
// pixels alone. Its texels must reach the blender unchanged, as the lines'
// colours did: no culling of the quad, no lighting (every draw leaves it
// off).
bool TGLRenderer::SpansMayBePicture() const {
  if (mTexture || mOutlineOverlay || mCullOn != 0 || mLightingOn == 1) return false;
  return DropsClearFragments();
}

void TGLRenderer::DrawSpanPictures(const std::vector<TGLSpanCache::TPicture>& pictures) {
  if (pictures.empty()) return;  // only transparent spans
  EnableState(GL_TEXTURE_2D, true, mTexture2DOn);
  mUnitBound[0] = TBoundTexture();
  mStream->UnbindArray();
  mStream->UnbindIndices();
  ClientArray(GL_VERTEX_ARRAY, true, mVertexArrayOn);
  ClientArray(GL_TEXTURE_COORD_ARRAY, true, mTexCoordArrayOn);
  ClientArray(GL_NORMAL_ARRAY, false, mNormalArrayOn);
  ClientArray(GL_COLOR_ARRAY, false, mColorArrayOn);
  // The texels reach the blender as they are.
  glColor4ub(255, 255, 255, 255);
  TextureReplaces(true);
  UseScreenMatrices();
  for (const TGLSpanCache::TPicture& picture : pictures) {
    const float l = static_cast<float>(picture.left), t = static_cast<float>(picture.top);
    const float r = l + static_cast<float>(picture.width), b = t + static_cast<float>(picture.height);
    const float z = picture.z;
    const float quad[4][5] = {{l, t, z, 0, 0}, {r, t, z, 1, 0}, {r, b, z, 1, 1}, {l, b, z, 0, 1}};
    glVertexPointer(3, GL_FLOAT, sizeof(quad[0]), quad[0]);
    glTexCoordPointer(2, GL_FLOAT, sizeof(quad[0]), quad[0] + 3);
    TGLTextureData::BindTexture2D(picture.texture);
    ++mDrawCalls;
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  }
}

// Row 0 of a target texture holds the top of the picture.
void TGLRenderer::PushTargetProjection() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glScalef(1.0f, -1.0f, 1.0f);
  glMultMatrixf(GLMatrix(mProjection));
  glMatrixMode(GL_MODELVIEW);
}

void TGLRenderer::PopProjection() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

// Screen vertices are pixels of the whole target, whatever the viewport.
// The pixel projection stays loaded from one screen draw to the next
// instead of being pushed and popped around each: that pair around every
// batch was a large share of the main thread's time per frame.
void TGLRenderer::UseScreenMatrices() {
  TScreenKey key;
  GetTargetSize(&key.width, &key.height);
  key.target = IsRenderTargetActive();
  key.nearPlane = mNearPlane;
  key.farPlane = mFarPlane;
  if (mScreenMatrices && key == mScreenKey) return;
  glViewport(0, 0, key.width, key.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (key.target)
    glOrtho(0, key.width, 0, key.height, mNearPlane, mFarPlane);
  else
    glOrtho(0, key.width, key.height, 0, mNearPlane, mFarPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  mScreenMatrices = true;
  mScreenKey = key;
}

void TGLRenderer::SettleMatrices() {
  if (!mScreenMatrices) return;
  mScreenMatrices = false;
  LoadProjection();
  ApplyModelView();
  ApplyViewport(mViewport);
}

void TGLRenderer::SettleMatricesForOthers() {
  if (sInstance && sInstance->mThread == std::this_thread::get_id()) sInstance->SettleMatrices();
}

bool TGLRenderer::CoversTarget(int left, int top, int right, int bottom) const {
  int w = 0, h = 0;
  GetTargetSize(&w, &h);
  return w > 0 && h > 0 && left <= 0 && top <= 0 && right >= w - 1 && bottom >= h - 1;
}

void TGLRenderer::FillRect(int left, int top, int right, int bottom, const TColor& color,
                           const boost::shared_ptr<TTexture>& texture) {
  if (!texture && !RecordDisplayFill(TRect(left, top, right + 1, bottom + 1), color)) return;
  const int8_t blend = mBlendOn, alphaTest = mAlphaTestOn;
  EnableState(GL_BLEND, false, mBlendOn);
  EnableState(GL_ALPHA_TEST, false, mAlphaTestOn);
  if (texture) {
    if (TGLTextureData* data = TGLTextureData::FromTexture(texture)) data->FillRect(left, top, right + 1, bottom + 1, color);
  } else if (CoversTarget(left, top, right, bottom)) {
    // The whole target: a clear, which a software driver records per tile
    // instead of drawing a quad through its pipeline. It is cut by the
    // scissor and the write masks as the quad would be.
    GLfloat previous[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    glClearColor(color.r, color.g, color.b, color.a);
    FillInPassRects([] { glClear(GL_COLOR_BUFFER_BIT); });
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
  } else {
    SettleMatrices();
    int w = 0, h = 0;
    GetTargetSize(&w, &h);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    int y0 = top, y1 = bottom + 1;
    if (!IsRenderTargetActive()) {
      // Rows top..bottom (inclusive, counted from the top) are OpenGL rows
      // h-1-bottom .. h-1-top. Mends a fill one row low: flipped as h-bottom ..
      // h-top+1, the fill of (0, 0, 0, 0) fell outside the display.
      y0 = h - 1 - bottom;
      y1 = h - top;
    }
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    if (texturing) glDisable(GL_TEXTURE_2D);
    glColor4fv(GLColor(color));
    FillInPassRects([&] { glRecti(left, y0, right + 1, y1); });
    if (texturing) glEnable(GL_TEXTURE_2D);
    ApplyViewport(mViewport);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  }
  if (blend >= 0) EnableState(GL_BLEND, blend != 0, mBlendOn);
  if (alphaTest >= 0) EnableState(GL_ALPHA_TEST, alphaTest != 0, mAlphaTestOn);
}

void TGLRenderer::ReadPixels(const TRect& rect, std::vector<uint32_t>& out) const {
  const int w = std::max(0, rect.right - rect.left), h = std::max(0, rect.bottom - rect.top);
  out.assign(static_cast<size_t>(w) * h, 0u);
  if (w == 0 || h == 0) return;
  int tw = 0, th = 0;
  GetTargetSize(&tw, &th);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  const int bottom = IsRenderTargetActive() ? rect.top : th - rect.bottom;
  glReadPixels(rect.left, bottom, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.data());
  // On the display OpenGL counts rows from the bottom.
  if (!IsRenderTargetActive())
    for (int row = 0; row < h / 2; ++row)
      std::swap_ranges(out.begin() + static_cast<long>(row) * w, out.begin() + static_cast<long>(row + 1) * w,
                       out.begin() + static_cast<long>(h - 1 - row) * w);
}

}  // namespace LS50

#include "render/draw_cache.h"

#include <algorithm>
#include <cstring>

#include "render/texture.h"

namespace LS50 {

namespace {

TVert gZeroVert;

// Byte offset of the texture coordinate inside a vertex of each layout.
int TexCoordOffset(int layout) {
  switch (layout) {
    case kVertKind: return 24;
    case kMeshVertKind: return 16;
    case kLitVertKind: return 16;
    case kScreenVertKind: return 20;
    default: return -1;
  }
}

}  // namespace

TDrawCache::TDrawCache(TDrawCacheTarget* target) : mTarget(target), mVertexSet(&gZeroVert, 1) {
  mVertexSet.SetKind(4);  // matches no layout: the first draw selects its own
}

TDrawCache::~TDrawCache() = default;

void TDrawCache::InitBuffers() {
  if (mVertexBufferSize > kVertexBufferSize - 1) return;
  mVertexBuffer.reset(new uint8_t[kVertexBufferSize]);
  mVertexBufferSize = kVertexBufferSize;
  mVertexSet.SetVertices(mVertexBuffer.get());
  mUnits.reset(new uint8_t[0x10000]);
  if (mIndexCapacity == 0) {
    mIndexCapacity = kIndexCapacity;
    mIndexCount = 0;
    mIndexBuffer.reset(new uint16_t[kIndexCapacity]);
  }
  // A layout selected before the buffers existed has capacity 0: recompute
  // it, or that layout's draws would be dropped until another is selected.
  if (mVertexSize != 0) {
    const uint32_t quotient = mVertexBufferSize / mVertexSize;
    mVertexCapacity = quotient >= 0x10000 ? 0xFFFF : quotient;
  }
}

void TDrawCache::SetLayout(int layout) {
  if (mVertexSet.GetKind() == layout) return;
  Flush();
  mVertexSet.SetKind(layout);
  const int size = TVertexSet::VertexSize(layout);
  if (size == 0) return;
  mVertexSize = static_cast<uint32_t>(size);
  const uint32_t quotient = mVertexBufferSize / mVertexSize;
  mVertexCapacity = quotient >= 0x10000 ? 0xFFFF : quotient;
}

void TDrawCache::Flush() {
  if (!mPending) return;
  mPending = false;
  mVertexSet.SetCount(static_cast<int>(mPendingVertices));
  mTarget->TouchCurrentTexture();
  // A batch that took more than one texture names them (when only its
  // first was drawn, that one, which the target may no longer have current).
  const bool units = mTextureCount > 1;
  if (units) mTarget->BeginUnits(mUnitTextures, mUnitsUsed, mUnits.get());
  if (mIndexed && mQuadsOnly) {
    mTarget->DrawQuads(mVertexSet, mIndexBuffer.get(), static_cast<int>(mIndexCount));
    mIndexCount = 0;
  } else if (mIndexed) {
    mTarget->DrawIndexedVertices(4, mVertexSet, mIndexBuffer.get(), static_cast<int>(mIndexCount));
    mIndexCount = 0;
  } else {
    mTarget->DrawVertices(mPrimitive, mVertexSet);
  }
  if (units) mTarget->EndUnits();
  mBytesUsed = 0;
  mPendingVertices = 0;
  // The next batch starts with the texture the draws use now.
  if (mUnit != 0) mUnitTextures[0] = mUnitTextures[mUnit];
  for (int u = 1; u < mTextureCount; ++u) mUnitTextures[u].reset();
  mTextureCount = 1;
  mUnit = 0;
  mUnitsUsed = 1;
}

bool TDrawCache::CanAddUnit() const {
  const int kind = mVertexSet.GetKind();
  return mPending && mUnitTextures[0] && mPrimitive == 4 && (kind == kLitVertKind || kind == kScreenVertKind) &&
         mTextureCount < std::min(kMaxUnits, mTarget->GetTextureUnits());
}

void TDrawCache::UseTexture(const boost::shared_ptr<TTexture>& page) {
  if (mPending && page && mUnitTextures[0]) {
    for (int u = 0; u < mTextureCount; ++u)
      if (mUnitTextures[u] == page) {
        mUnit = u;
        return;
      }
  }
  if (page && CanAddUnit()) {
    mUnit = mTextureCount++;
    mUnitTextures[mUnit] = page;
    return;
  }
  Flush();
  mUnitTextures[0] = page;
}

void TDrawCache::MarkUnits(uint32_t count) {
  std::memset(mUnits.get() + mPendingVertices, mUnit, count);
  if (mUnit >= mUnitsUsed) mUnitsUsed = mUnit + 1;
}

void TDrawCache::RemapTexCoords(const TVertexSet& vertices, const boost::shared_ptr<TTexture>& texture) {
  RemapTexCoords(vertices.GetKind(), vertices.GetCount(), texture.get(), mBytesUsed);
}

void TDrawCache::RemapTexCoords(int layout, int count, TTexture* texture, uint32_t from) {
  if (!texture) return;
  float rect[4];
  bool rotated = false;
  if (!texture->GetPageRect(rect, &rotated)) return;
  const int offset = TexCoordOffset(layout);
  // An unknown layout has no known texture coordinate: writing one would corrupt the vertex.
  if (offset < 0) return;
  uint8_t* p = mVertexBuffer.get() + from + offset;
  for (int i = 0; i < count; ++i, p += mVertexSize) {
    float uv[2];
    std::memcpy(uv, p, sizeof uv);
    uv[0] = uv[0] * rect[2] + rect[0];
    uv[1] = uv[1] * rect[3] + rect[1];
    std::memcpy(p, uv, sizeof uv);
  }
}

void TDrawCache::DrawDirect(int primitive, const TVertexSet& vertices, const uint16_t* indices, int indexCount) {
  Flush();
  // Before InitBuffers a set of no vertices passes the capacity test: nowhere to copy it.
  if (!mVertexBuffer) return;
  std::memcpy(mVertexBuffer.get(), vertices.GetVertices(), static_cast<size_t>(vertices.GetCount()) * mVertexSize);
  const boost::shared_ptr<TTexture>& texture = mTarget->GetCurrentTexture();
  RemapTexCoords(vertices, texture);  // the flush above left the bytes used at 0
  mTarget->TouchCurrentTexture();
  TVertexSet onBuffer(vertices, mVertexBuffer.get());
  if (indices)
    mTarget->DrawIndexedVertices(primitive, onBuffer, indices, indexCount);
  else
    mTarget->DrawVertices(primitive, onBuffer);
}

// The open batch takes count more vertices of a plain list of primitive:
// anything else pending is drawn first.
void TDrawCache::BeginList(int primitive, uint32_t count) {
  if (mIndexed || mPrimitive != primitive) {
    Flush();
    mIndexed = false;
    mPrimitive = primitive;
  }
  if (mPendingVertices + count > mVertexCapacity) Flush();
}

// The open batch takes count more vertices and indexCount more indices of
// an indexed triangle list; the indices are to be rebased by the return
// value (the batch's vertex count before them). quads: they are a fan quad's.
uint16_t TDrawCache::BeginIndexed(uint32_t count, uint32_t indexCount, bool quads) {
  if (!mIndexed || mPrimitive != 4) {
    Flush();
    mIndexed = true;
    mPrimitive = 4;
  }
  if (mPendingVertices + count > mVertexCapacity || mIndexCount + indexCount > mIndexCapacity) Flush();
  mQuadsOnly = quads && (mQuadsOnly || !mPending);
  return static_cast<uint16_t>(mPendingVertices);
}

void TDrawCache::AppendVertices(const void* vertices, uint32_t count, int layout, TTexture* texture) {
  const uint32_t bytes = count * mVertexSize;
  std::memcpy(mVertexBuffer.get() + mBytesUsed, vertices, bytes);
  RemapTexCoords(layout, static_cast<int>(count), texture, mBytesUsed);
  MarkUnits(count);
  mBytesUsed += bytes;
  mPending = true;
  mPendingVertices += count;
}

// A four-vertex fan joins the indexed batch as its corners and the
// triangles 0 1 2 and 0 2 3: each corner is copied and transformed once.
void TDrawCache::AppendFanQuad(const TVertexSet& vertices) {
  const uint16_t base = BeginIndexed(4, 6, true);
  uint16_t* out = mIndexBuffer.get() + mIndexCount;
  out[0] = base;
  out[1] = static_cast<uint16_t>(base + 1);
  out[2] = static_cast<uint16_t>(base + 2);
  out[3] = base;
  out[4] = static_cast<uint16_t>(base + 2);
  out[5] = static_cast<uint16_t>(base + 3);
  mIndexCount += 6;
  // Copied as four structures: a call to copy 96 bytes costs more than the copy.
  const TLitVert* in = static_cast<const TLitVert*>(vertices.GetVertices());
  TLitVert* corners = reinterpret_cast<TLitVert*>(mVertexBuffer.get() + mBytesUsed);
  for (int i = 0; i < 4; ++i) corners[i] = in[i];
  RemapTexCoords(kLitVertKind, 4, mTarget->GetCurrentTexture().get(), mBytesUsed);
  MarkUnits(4);
  mBytesUsed += 4 * sizeof(TLitVert);
  mPending = true;
  mPendingVertices += 4;
}

// A stamped line list of no texture is drawn at once from the caller's
// memory, alone and with its stamp: a consumer that knows it again reads no
// byte of it, and nothing is copied. A list to be remapped into a texture
// page changes on its way, so it loses its stamp and joins the batch.
bool TDrawCache::DrawStamped(int primitive, const TVertexSet& vertices) {
  if (primitive != 2 || vertices.GetIdentity() == 0 || vertices.GetCount() % 2 != 0 ||
      mTarget->GetCurrentTexture())
    return false;
  Flush();
  mTarget->TouchCurrentTexture();
  mTarget->DrawVertices(primitive, vertices);
  return true;
}

void TDrawCache::AddVertices(int primitive, const TVertexSet& vertices) {
  SetLayout(vertices.GetKind());
  const uint32_t count = static_cast<uint32_t>(vertices.GetCount());
  if (count > mVertexCapacity) return;
  if (DrawStamped(primitive, vertices)) return;
  if (primitive == 4 && mIndexed && mPending && count <= mIndexCapacity) {
    // A triangle list joins an open indexed batch with its vertices in order.
    const uint16_t base = BeginIndexed(count, count, false);
    uint16_t* out = mIndexBuffer.get() + mIndexCount;
    for (uint32_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(base + i);
    mIndexCount += count;
    AppendVertices(vertices.GetVertices(), count, vertices.GetKind(), mTarget->GetCurrentTexture().get());
  } else if (primitive == 4 || (primitive == 2 && count % 2 == 0)) {
    // Triangle and line lists are independent primitives: consecutive lists
    // of one kind draw the same as one list made of them.
    BeginList(primitive, count);
    AppendVertices(vertices.GetVertices(), count, vertices.GetKind(), mTarget->GetCurrentTexture().get());
  } else if (primitive == 6 && count == 4 && vertices.GetKind() == kLitVertKind) {
    AppendFanQuad(vertices);
  } else {
    DrawDirect(primitive, vertices, nullptr, 0);
  }
}

void TDrawCache::AddIndexedVertices(int primitive, const TVertexSet& vertices, const uint16_t* indices,
                                    int indexCount) {
  SetLayout(vertices.GetKind());
  const uint32_t count = static_cast<uint32_t>(vertices.GetCount());
  if (count > mVertexCapacity) return;
  // A negative index count stays out of the batch: unsigned, it would overrun the index buffer.
  if (primitive == 4 && indexCount >= 0 && static_cast<uint32_t>(indexCount) <= mIndexCapacity) {
    const uint16_t base = BeginIndexed(count, static_cast<uint32_t>(indexCount), false);
    uint16_t* out = mIndexBuffer.get() + mIndexCount;
    for (int i = 0; i < indexCount; ++i) out[i] = static_cast<uint16_t>(indices[i] + base);
    mIndexCount += static_cast<uint32_t>(indexCount);
    AppendVertices(vertices.GetVertices(), count, vertices.GetKind(), mTarget->GetCurrentTexture().get());
  } else {
    DrawDirect(primitive, vertices, indices, indexCount);
  }
}

}  // namespace LS50

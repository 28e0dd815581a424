#include "platform/gl/gl_stream_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gl/gl_api.h"

namespace LS50 {

namespace {

// A fence not reached in a second is given up on: the driver has failed.
const GLuint64 kFenceWaitNs = 1000000000u;

// Index counts of the two kinds: quads of six vertices fill 16-bit vertex
// numbers with whole quads; four-corner quads name every 16-bit vertex.
const int kQuadIndexCount[2] = {0xFFFF / 6 * 6, 0x10000 / 4 * 6};

}  // namespace

// Draws queued on the old storage keep it.
void TGLStreamBuffer::NewStorage() {
  const size_t bytes = WantedBytes(0);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
  mCapacity[mCurrent] = bytes;
}

size_t TGLStreamBuffer::WantedBytes(size_t bytes) const {
  const size_t want = std::max(bytes, RecentPeakBytes() * kFramesPerBuffer);
  size_t size = kFirstBytes;
  while (size < want && size < kArrayBytes) size *= 2;
  return size;
}

size_t TGLStreamBuffer::RecentPeakBytes() const { return std::max(mPeakFrameBytes, mLastPeakFrameBytes); }

void TGLStreamBuffer::BeginFrame() {
  mPeakFrameBytes = std::max(mPeakFrameBytes, mFrameBytes);
  mFrameBytes = 0;
  if (++mPeakFrames >= kPeakFrames) {
    mLastPeakFrameBytes = mPeakFrameBytes;
    mPeakFrameBytes = 0;
    mPeakFrames = 0;
  }
}

TGLStreamBuffer::~TGLStreamBuffer() {
  UnbindArray();
  UnbindIndices();
  DeleteFences();
  for (unsigned int& array : mArrays)
    if (array) glDeleteBuffers(1, &array);
  for (unsigned int& quads : mQuadIndices)
    if (quads) glDeleteBuffers(1, &quads);
}

void TGLStreamBuffer::DeleteFences() {
  for (void*& fence : mFences) {
    if (fence && glIsSync(AsSync(fence))) glDeleteSync(AsSync(fence));
    fence = nullptr;
  }
}

void TGLStreamBuffer::Revalidate() {
  for (unsigned int& array : mArrays)
    if (array && !glIsBuffer(array)) array = 0;
  for (int i = 0; i < kRing; ++i)
    if (!mArrays[i]) mCapacity[i] = 0;
  for (void*& fence : mFences)
    if (fence && !glIsSync(AsSync(fence))) fence = nullptr;
  mArray = mArrays[mCurrent];
  for (unsigned int& quads : mQuadIndices)
    if (quads && !glIsBuffer(quads)) quads = 0;
  mArrayBound = mIndicesBound = -1;
}

bool TGLStreamBuffer::Prepare() {
  if (mUsable < 0) {
    mUsable = HasGLVersionOr(3, 0, "GL_ARB_map_buffer_range") ? 1 : 0;
    mFenced = mUsable && HasGLVersionOr(3, 2, "GL_ARB_sync");
  }
  if (!mUsable) return false;
  if (!mArray) {
    // Each buffer of the ring is made when the ring first reaches it: a
    // screen that never fills one keeps the memory of the others.
    glGenBuffers(1, &mArray);
    glBindBuffer(GL_ARRAY_BUFFER, mArray);
    NewStorage();
    mArrays[mCurrent] = mArray;
    mArrayBound = 1;
    mOffset = 0;
  }
  return mArray != 0;
}

bool TGLStreamBuffer::Wrap() {
  if (!mFenced) {
    NewStorage();
    mOffset = 0;
    return true;
  }
  // Fenced after the draws that read it, so its turn comes again only once
  // they are done.
  if (mFences[mCurrent]) glDeleteSync(AsSync(mFences[mCurrent]));
  mFences[mCurrent] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  mCurrent = (mCurrent + 1) % kRing;
  mArray = mArrays[mCurrent];
  mArrayBound = -1;
  if (void* fence = mFences[mCurrent]) {
    mFences[mCurrent] = nullptr;
    GLenum waited = GL_TIMEOUT_EXPIRED;
    while (waited == GL_TIMEOUT_EXPIRED)
      waited = glClientWaitSync(AsSync(fence), GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNs);
    glDeleteSync(AsSync(fence));
    if (waited == GL_WAIT_FAILED) {
      // Never write where draws may still read: this buffer gets fresh
      // storage, and the ring is left for orphaning.
      mFenced = false;
      DeleteFences();
      if (mArray) {
        glBindBuffer(GL_ARRAY_BUFFER, mArray);
        mArrayBound = 1;
        NewStorage();
      }
    }
  }
  if (!Prepare()) return false;
  if (mArrayBound != 1) {
    glBindBuffer(GL_ARRAY_BUFFER, mArray);
    mArrayBound = 1;
  }
  // Frames have grown since this buffer was made past what it holds: no
  // draw reads it any more. A buffer that holds a recent frame is kept as it
  // is, even if smaller than wanted: fresh storage is zeroed pages, tens of
  // milliseconds of the main thread for megabytes, and a start-up frame
  // far larger than play's would otherwise bill each buffer of the ring
  // that much in the middle of play, when the ring first reaches it.
  if (mCapacity[mCurrent] < RecentPeakBytes()) NewStorage();
  mOffset = 0;
  return true;
}

bool TGLStreamBuffer::Upload(const void* data, size_t bytes, size_t* offset) {
  if (bytes == 0 || bytes > kArrayBytes || !Prepare()) {
    UnbindArray();
    return false;
  }
  if (mArrayBound != 1) {
    glBindBuffer(GL_ARRAY_BUFFER, mArray);
    mArrayBound = 1;
  }
  if (mOffset + bytes > mCapacity[mCurrent] && !Wrap()) {
    UnbindArray();
    return false;
  }
  if (bytes > mCapacity[mCurrent]) {
    // Larger than any frame so far: this buffer's turn is free (just begun),
    // so it grows in place.
    mPeakFrameBytes = std::max(mPeakFrameBytes, bytes);
    NewStorage();
  }
  void* target = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(mOffset), static_cast<GLsizeiptr>(bytes),
                                  GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
  if (!target) {
    UnbindArray();
    return false;
  }
  std::memcpy(target, data, bytes);
  if (!glUnmapBuffer(GL_ARRAY_BUFFER)) {
    UnbindArray();
    return false;
  }
  *offset = mOffset;
  mFrameBytes += bytes;
  // Each upload starts on a 64-byte boundary, as drivers like it.
  mOffset = (mOffset + bytes + 63) & ~static_cast<size_t>(63);
  return true;
}

void FillQuadIndices(uint16_t* out, size_t count, int stride) {
  const int corner[6] = {0, 1, 2, 0, 2, stride - 1};
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(i / 6 * stride + corner[i % 6]);
}

bool TGLStreamBuffer::BindQuadIndices(int count, bool cornersOnly) {
  const int kind = cornersOnly ? 1 : 0;
  if (count <= 0 || count > kQuadIndexCount[kind] || !Prepare()) return false;
  unsigned int& buffer = mQuadIndices[kind];
  const int8_t bound = static_cast<int8_t>(1 + kind);
  if (!buffer) {
    glGenBuffers(1, &buffer);
    if (!buffer) return false;
    std::vector<uint16_t> indices(static_cast<size_t>(kQuadIndexCount[kind]));
    FillQuadIndices(indices.data(), indices.size(), cornersOnly ? 4 : 6);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    mIndicesBound = bound;
  }
  if (mIndicesBound != bound) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    mIndicesBound = bound;
  }
  return true;
}

void TGLStreamBuffer::UnbindArray() {
  if (mArrayBound == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  mArrayBound = 0;
}

void TGLStreamBuffer::UnbindIndices() {
  if (mIndicesBound == 0) return;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  mIndicesBound = 0;
}

}  // namespace LS50

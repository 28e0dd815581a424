#pragma once

#include <cstddef>
#include <cstdint>

namespace LS50 {

// The triangles 0 1 2 and 0 2 last of each quad of stride vertices (6 for a
// triangle list of quads, 4 for quads of four corners).
void FillQuadIndices(uint16_t* out, size_t count, int stride);

// The buffer objects through which the 2D batches reach OpenGL: vertices are
// appended to array buffers mapped without synchronisation, so the driver
// neither copies client memory at each draw nor waits for draws that still
// read the buffer; quads use one index buffer made once. A full buffer is
// fenced and the next of a small ring is begun, waiting only for its own
// older fence: storage is made once, because fresh storage costs a software
// driver zeroed pages on every wrap. Each buffer's storage, when made, holds
// a few of the largest recent frames (rounded up to a power of two), so a
// screen of a few batches does not hold the megabytes a field of sprites
// needs, and a field of sprites does not begin a buffer, fence and rewrite
// memory it wrote a moment ago in every frame; a buffer is made again only
// once it cannot hold one recent frame.
// Without fences the full buffer is
// orphaned instead. Without mapped ranges (OpenGL 3.0 or the extension)
// nothing is streamed and the callers draw from client memory. Main thread,
// with the view's context.
class TGLStreamBuffer {
 public:
  TGLStreamBuffer() = default;
  ~TGLStreamBuffer();
  TGLStreamBuffer(const TGLStreamBuffer&) = delete;
  TGLStreamBuffer& operator=(const TGLStreamBuffer&) = delete;

  // Copies the bytes into the array buffer and leaves it bound; *offset is
  // where they start. False (the array buffer unbound) when nothing can be
  // streamed.
  bool Upload(const void* data, size_t bytes, size_t* offset);
  // Binds an index buffer of count indices of quads, one made once for each
  // kind: the corners 0 1 2 0 2 5 of each six vertices of a triangle list
  // (cornersOnly false), or 0 1 2 0 2 3 of each four corners. False when
  // there is none or it is too short.
  bool BindQuadIndices(int count, bool cornersOnly);
  void UnbindArray();
  void UnbindIndices();
  // At the start of each frame: what the last one streamed sizes the storage.
  void BeginFrame();
  // After the context may have changed: made again on the next use if the
  // buffers are gone, and every binding is told to OpenGL again.
  void Revalidate();

  static constexpr size_t kArrayBytes = 8u << 20;  // the most one buffer holds
  static constexpr size_t kFirstBytes = 256u << 10;
  // Frames of the largest streaming one buffer is sized for. Writing the
  // same storage again only a frame or two later costs the software
  // driver's front end a quarter more main-thread time per sprite (10,000
  // sprites a frame: one frame a buffer 6.0 ms, two 5.5, four 4.2).
  static constexpr size_t kFramesPerBuffer = 4;
  static constexpr int kRing = 3;
  // Frames (passes) of one window of the recent peak: a few seconds.
  static constexpr int kPeakFrames = 240;
  // What the tests read: the storage size of each buffer of the ring.
  size_t GetCapacity(int buffer) const { return mCapacity[buffer]; }

 private:
  bool Prepare();
  // Begins the next buffer of the ring at its start (or orphans the only
  // one); false when it cannot be made ready.
  bool Wrap();
  void DeleteFences();
  // Gives the bound buffer fresh storage of the size the frames want.
  void NewStorage();
  // The storage size the frames want, or enough for one upload of bytes.
  size_t WantedBytes(size_t bytes) const;
  // The most one frame streamed over the last kPeakFrames to twice that.
  size_t RecentPeakBytes() const;

  int mUsable = -1;  // -1 not yet asked
  bool mFenced = false;  // fences available: the ring is used
  int mCurrent = 0;
  unsigned int mArrays[kRing] = {};
  size_t mCapacity[kRing] = {};  // bytes of each buffer's storage
  void* mFences[kRing] = {};  // GLsync of each buffer's last fill, or null
  unsigned int mArray = 0;    // mArrays[mCurrent]
  unsigned int mQuadIndices[2] = {};  // six vertices a quad, four corners a quad
  size_t mOffset = 0;
  size_t mFrameBytes = 0;  // streamed since the frame began
  // The largest frame of the window of frames going on and of the one
  // before: a frame only at start-up stops counting after two windows.
  size_t mPeakFrameBytes = 0;
  size_t mLastPeakFrameBytes = 0;
  int mPeakFrames = 0;
  int8_t mArrayBound = -1;
  int8_t mIndicesBound = -1;  // -1 unknown, 0 none, else 1 + the kind of quad indices
};

}  // namespace LS50

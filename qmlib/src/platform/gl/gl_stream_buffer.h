#pragma once

#include <cstddef>
#include <cstdint>

namespace LS50 {

// The buffer objects through which the 2D batches reach OpenGL: vertices are
// appended to array buffers mapped without synchronisation, so the driver
// neither copies client memory at each draw nor waits for draws that still
// read the buffer; quads use one index buffer made once. A full buffer is
// fenced and the next of a small ring is begun, waiting only for its own
// older fence: storage is made once, because fresh storage costs a software
// driver zeroed pages on every wrap. Without fences the full buffer is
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
  // Binds the index buffer of count indices of quads (the corners 0 1 2 0 2 5
  // of each six vertices); false when there is none.
  bool BindQuadIndices(int count);
  void UnbindArray();
  void UnbindIndices();
  // After the context may have changed: made again on the next use if the
  // buffers are gone, and every binding is told to OpenGL again.
  void Revalidate();

  static constexpr size_t kArrayBytes = 8u << 20;
  static constexpr int kRing = 3;

 private:
  bool Prepare();
  // Begins the next buffer of the ring at its start (or orphans the only
  // one); false when it cannot be made ready.
  bool Wrap();
  void DeleteFences();

  int mUsable = -1;  // -1 not yet asked
  bool mFenced = false;  // fences available: the ring is used
  int mCurrent = 0;
  unsigned int mArrays[kRing] = {};
  void* mFences[kRing] = {};  // GLsync of each buffer's last fill, or null
  unsigned int mArray = 0;    // mArrays[mCurrent]
  unsigned int mQuadIndices = 0;
  size_t mOffset = 0;
  int mQuadCount = 0;  // indices in mQuadIndices
  int8_t mArrayBound = -1, mIndicesBound = -1;
};

}  // namespace LS50

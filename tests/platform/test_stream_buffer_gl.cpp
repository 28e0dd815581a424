// The stream buffer on a real OpenGL context: what lands where it says, and
// when its ring's buffers are given new (zeroed, so costly) storage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_stream_buffer.h"
#include "support/gl_suite.h"

namespace LS50 {
namespace {

class StreamBufferGL : public test::TGLSuite<64, 64> {
 protected:
  // One frame of uploads of bytes each; each upload's bytes are checked in
  // the array buffer it was streamed to.
  void Frame(int uploads, size_t bytes) {
    stream.BeginFrame();
    for (int i = 0; i < uploads; ++i) {
      std::vector<uint8_t> data(bytes);
      for (size_t b = 0; b < bytes; ++b) data[b] = static_cast<uint8_t>(b * 7 + static_cast<size_t>(++mSeed));
      size_t offset = 0;
      ASSERT_TRUE(stream.Upload(data.data(), bytes, &offset));
      std::vector<uint8_t> back(bytes);
      glGetBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), back.data());
      ASSERT_EQ(data, back) << "upload " << i << " of " << bytes << " bytes at " << offset;
    }
  }
  size_t Capacity(int buffer) const { return stream.GetCapacity(buffer); }

  TGLStreamBuffer stream;

 private:
  int mSeed = 0;
};

// A frame far larger than play's (the first frames of a run stream most)
// sizes the buffer it grows, but once it is two windows of frames old, the
// ring's buffers keep their storage when the ring reaches them, as long as
// they hold a frame of what is streamed now.
TEST_F(StreamBufferGL, AnOldLargeFrameGrowsNoBufferInPlay) {
  const size_t first = TGLStreamBuffer::kFirstBytes;
  Frame(10, 64u << 10);  // 640 KB: round the ring of 256 KB buffers and on
  for (int i = 0; i < TGLStreamBuffer::kRing; ++i) EXPECT_EQ(first, Capacity(i)) << i;
  // Two windows of frames that stream a little and never wrap.
  for (int i = 0; i < 2 * TGLStreamBuffer::kPeakFrames; ++i) Frame(1, 256);
  // Then play of 96 KB frames (two to a buffer, less than a few to one as
  // new storage would be sized), twice round the ring.
  for (int i = 0; i < 2 * TGLStreamBuffer::kRing * 2 + 2; ++i) Frame(1, 96u << 10);
  for (int i = 0; i < TGLStreamBuffer::kRing; ++i) EXPECT_EQ(first, Capacity(i)) << i;
}

// Frames that stream more than a buffer holds, frame after frame, grow every
// buffer of the ring to a few of them, so a field of sprites does not wrap
// in every frame; an upload larger than any buffer grows the one it lands in
// at once.
TEST_F(StreamBufferGL, SteadyLargeFramesGrowEveryBuffer) {
  Frame(1, 1u << 20);  // larger than the buffer it lands in: read back above
  size_t largest = 0;
  for (int i = 0; i < TGLStreamBuffer::kRing; ++i) largest = std::max(largest, Capacity(i));
  EXPECT_GE(largest, size_t(1) << 20);
  for (int i = 0; i < 40; ++i) Frame(10, 60u << 10);
  for (int i = 0; i < TGLStreamBuffer::kRing; ++i) EXPECT_GE(Capacity(i), size_t(2) << 20) << i;
}

}  // namespace
}  // namespace LS50

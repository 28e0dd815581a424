// Hardware texture data and render targets on a real OpenGL context.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/display.h"
#include "platform/gl/frame_buffer.h"
#include "platform/gl/gl_texture_data.h"
#include "render/surface_texture.h"
#include "support/gl_test_context.h"

namespace LS50 {
namespace {

// These tests write known pixels to textures by lock, upload, fill or copy, and read them back
// through a read lock to see where each one landed. Others push render targets and check what
// stays bound after each pop. One OpenGL context serves the whole suite, so the texture quirks and
// the bound target outlast a test: a test that changes them sets them back at its end.
class GLTextureData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sContext = new test::TGLTestContext(32, 32); }
  static void TearDownTestSuite() {
    // Goes before the context, so that the OpenGL objects it holds can still be deleted there.
    TFrameBuffer::DestroyForThread();
    delete sContext;
  }
  // A fatal failure here keeps the test body from running, so no test draws without a working
  // context.
  void SetUp() override { ASSERT_TRUE(sContext->IsValid()); }
  static test::TGLTestContext* sContext;
};
test::TGLTestContext* GLTextureData::sContext = nullptr;

// Copies the whole storage, padding included, so pixel (x, y) is at y * pitch + x, with the pitch
// in pixels. The copy is needed because the pointer belongs to the lock. EXPECT is used since
// ASSERT cannot stand in a function that returns a value.
std::vector<uint32_t> ReadBack(TGLTextureData& data) {
  uint32_t* px = nullptr;
  int pitch = 0;
  EXPECT_TRUE(data.Lock(&px, &pitch, TTextureData::kLockRead));
  std::vector<uint32_t> out(px, px + static_cast<size_t>(pitch) * data.mTextureHeight);
  data.Unlock();
  return out;
}

TEST_F(GLTextureData, UploadReadsBackAndPadsToTheStorage) {
  TGLTextureData data;
  data.SetFlag(TTextureData::kHasAlpha, true);
  data.SetFlag(TTextureData::kMipmapped, true);
  ASSERT_TRUE(data.Create(3, 3, true));
  EXPECT_EQ(data.mTextureWidth, 4);
  EXPECT_EQ(data.mTextureHeight, 4);
  std::vector<uint32_t> image(9);
  // Each pixel differs from its neighbours and none is 0, so a shifted row or an unfilled border
  // shows up.
  for (int i = 0; i < 9; ++i) image[i] = 0x80000000u | static_cast<uint32_t>(i + 1);
  ASSERT_TRUE(data.LoadPixels(3, 3, image.data()));
  std::vector<uint32_t> px = ReadBack(data);
  EXPECT_EQ(px[0], image[0]);
  // Row 1, column 2: index 1 * 3 + 2 = 5 in the image but 1 * 4 + 2 = 6 in the storage, so the
  // upload has to go row by row.
  EXPECT_EQ(px[4 + 2], image[5]);
  EXPECT_EQ(px[3], 0u);       // column 3
  EXPECT_EQ(px[12 + 1], 0u);  // row 3
}

// Each chip workaround, forced: the storage size it gives a 100 by 3
// texture, and an upload as a sub-image update that reads back the same.
TEST_F(GLTextureData, ChipWorkaroundsShapeTheStorageAndTheUpload) {
  // By the sizes expected, the flags are power of two, sub-image upload and minimum size, in that
  // order. Rounding up makes 100 by 3 into 128 by 4; the minimum lifts only the height, from 3 to
  // 16.
  struct {
    const char* name;
    TTextureQuirks quirks;
    int width, height;
  } const cases[] = {
      {"none", {false, false, false}, 100, 3},
      {"power of two", {true, false, false}, 128, 4},
      {"minimum size", {false, false, true}, 100, 16},
      {"both sizes", {true, false, true}, 128, 16},
      {"sub-image upload", {false, true, false}, 100, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before Create, which picks the storage size.
    SetTextureQuirks(c.quirks);
    TGLTextureData data;
    data.SetFlag(TTextureData::kHasAlpha, true);
    ASSERT_TRUE(data.Create(100, 3, true));
    EXPECT_EQ(c.width, data.mTextureWidth);
    EXPECT_EQ(c.height, data.mTextureHeight);
    uint32_t* px = nullptr;
    int pitch = 0;
    ASSERT_TRUE(data.Lock(&px, &pitch, TTextureData::kLockWrite));
    px[0] = 0x11223344u;
    px[pitch + 99] = 0x55667788u;
    data.Unlock();
    const std::vector<uint32_t> back = ReadBack(data);
    EXPECT_EQ(0x11223344u, back[0]);
    // Indexing with the expected width also checks the pitch: the last image pixel of row 1 is at
    // 128 + 99 = 227 in the rounded storage, and at 199 in the plain one.
    EXPECT_EQ(0x55667788u, back[static_cast<size_t>(c.width) + 99]);
  }
  // The quirks are global; left on, they would change the storage sizes in later tests.
  SetTextureQuirks(TTextureQuirks());
}

TEST_F(GLTextureData, WriteOnlyLockDoesNotReadBack) {
  TGLTextureData data;
  data.SetFlag(TTextureData::kHasAlpha, true);
  ASSERT_TRUE(data.Create(2, 2, true));
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(data.Lock(&px, &pitch, TTextureData::kLockWrite));
  px[0] = 0x12345678u;
  data.Unlock();
  const uint32_t other[4] = {1, 2, 3, 4};
  // Changes the texture but not the shadow copy: a lock that read the texture back would give 1
  // for the first pixel.
  data.LoadPixels(2, 2, other);
  ASSERT_TRUE(data.Lock(&px, &pitch, TTextureData::kLockWrite));
  EXPECT_EQ(px[0], 0x12345678u);  // the shadow copy, not the texture
  data.Unlock();
}

TEST_F(GLTextureData, ClearAndFillGoThroughTheFrameBuffer) {
  TGLTextureData data;
  ASSERT_TRUE(data.Create(8, 8, false));
  data.Clear();
  // The right and bottom edges are exclusive: 2, 3, 4, 4 covers columns 2 and 3 of row 3 only, so
  // (4, 3) and (2, 4) keep the cleared value.
  data.FillRect(2, 3, 4, 4, TColor(0, 0, 1, 0.5f));
  std::vector<uint32_t> px = ReadBack(data);
  EXPECT_EQ(px[3 * 8 + 2], 0xFF0000FFu);  // no alpha channel: opaque
  EXPECT_EQ(px[3 * 8 + 3], 0xFF0000FFu);
  EXPECT_EQ(px[3 * 8 + 4], 0u);
  EXPECT_EQ(px[4 * 8 + 2], 0u);
  // Clear and FillRect must pop each target they push, or later drawing would land in this
  // texture.
  EXPECT_EQ(TFrameBuffer::ForThread().GetDepth(), 0);
  EXPECT_FALSE(TFrameBuffer::IsBound());
}

TEST_F(GLTextureData, FrameBufferStackRestoresThePreviousTarget) {
  TGLTextureData a, b, slow;
  a.Create(4, 4, true);
  b.Create(4, 4, true);
  slow.SetFlag(TTextureData::kSlow, true);
  slow.mName = "slowone";
  slow.Create(4, 4, true);
  TFrameBuffer& fb = TFrameBuffer::ForThread();
  fb.Push(&a);
  fb.Push(&b);
  EXPECT_TRUE(TFrameBuffer::IsBound());
  testing::internal::CaptureStderr();
  fb.Push(&slow);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Attempt to set slow texture (slowone)"), std::string::npos);
  // The slow texture draws a warning but still takes a place on the stack, so its Push needs a Pop
  // like the others.
  EXPECT_EQ(fb.GetDepth(), 3);
  fb.Pop();
  fb.Pop();
  EXPECT_TRUE(TFrameBuffer::IsBound());
  fb.Pop();
  EXPECT_FALSE(TFrameBuffer::IsBound());
  EXPECT_EQ(fb.GetDepth(), 0);
}

TEST_F(GLTextureData, AnotherThreadsUnbindingLeavesThisThreadsTarget) {
  TGLTextureData a, b;
  a.Create(4, 4, true);
  b.Create(4, 4, true);
  TFrameBuffer::ForThread().Push(&a);
  ASSERT_TRUE(TFrameBuffer::IsBound());
  std::thread other([&b] {
    // No context on this thread: its OpenGL calls do nothing.
    testing::internal::CaptureStderr();
    TFrameBuffer::ForThread().Push(&b);
    TFrameBuffer::ForThread().Pop();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(TFrameBuffer::IsBound());
    // The frame buffer is kept per thread, so this thread destroys its own before it ends.
    TFrameBuffer::DestroyForThread();
  });
  other.join();
  EXPECT_TRUE(TFrameBuffer::IsBound());
  TFrameBuffer::ForThread().Pop();
  EXPECT_FALSE(TFrameBuffer::IsBound());
}

TEST_F(GLTextureData, HardwareToSlowCopyReadsBackTheRectangle) {
  boost::shared_ptr<TSurfaceTexture> hw = TSurfaceTexture::Create(4, 4, true, 0, true, true);
  boost::shared_ptr<TSurfaceTexture> slow = TSurfaceTexture::Create(4, 4, true, 3, true, true);
  ASSERT_TRUE(hw && slow);
  const uint32_t image[16] = {0, 0, 0, 0, 0, 0xFF010203u, 0xFF040506u, 0, 0, 0xFF070809u, 0xFF0A0B0Cu};
  hw->Upload(4, 4, image);
  // Takes columns 1 and 2 of rows 1 and 2, which are image elements 5, 6, 9 and 10, and puts them
  // at the top-left corner of the target.
  const TRect src(1, 1, 3, 3);
  hw->GetTextureData()->DrawTo(0, 0, &src, slow);
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(slow->Lock(&px, &pitch, TTextureData::kLockRead));
  EXPECT_EQ(px[0], 0xFF010203u);
  EXPECT_EQ(px[1], 0xFF040506u);
  EXPECT_EQ(px[pitch], 0xFF070809u);
  EXPECT_EQ(px[pitch + 1], 0xFF0A0B0Cu);
  EXPECT_EQ(px[2], 0u);
  slow->Unlock();
}

TEST_F(GLTextureData, HardwareToHardwareCopyDrawsAQuad) {
  boost::shared_ptr<TSurfaceTexture> a = TSurfaceTexture::Create(2, 2, true, 0, true, true);
  boost::shared_ptr<TSurfaceTexture> b = TSurfaceTexture::Create(4, 4, true, 0, true, true);
  const uint32_t image[4] = {0xFF110000u, 0xFF220000u, 0xFF330000u, 0xFF440000u};
  a->Upload(2, 2, image);
  // With no source rectangle the whole 2 by 2 image is drawn: its (0, 0) lands at (2, 1) and its
  // (1, 1) at (3, 2). Four different colours would show a flipped quad.
  a->GetTextureData()->DrawTo(2, 1, nullptr, b);
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(b->Lock(&px, &pitch, TTextureData::kLockRead));
  EXPECT_EQ(px[1 * pitch + 2], 0xFF110000u);
  EXPECT_EQ(px[2 * pitch + 3], 0xFF440000u);
  EXPECT_EQ(px[0], 0u);
  b->Unlock();
}

}  // namespace
}  // namespace LS50

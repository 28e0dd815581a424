// Slow (memory-only) texture data: usable without any OpenGL context.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gl/gl_texture_data.h"
#include "render/surface_texture.h"

namespace LS50 {
namespace {

// Makes texture data that keeps its pixels in plain memory, with the flags set before Create. The
// tests write through LoadPixels, Lock or FillRect and read back through GetMemoryPixels(), row
// after row as 0xAARRGGBB. SoftwareCopy is tested on bare arrays, and a last pair of tests covers
// drawing between surface textures and the refusal of PVR files.
std::unique_ptr<TGLTextureData> MakeSlow(int w, int h, bool alpha) {
  std::unique_ptr<TGLTextureData> data(new TGLTextureData());
  data->SetFlag(TTextureData::kSlow, true);
  data->SetFlag(TTextureData::kHasAlpha, alpha);
  EXPECT_TRUE(data->Create(w, h, true));
  return data;
}

TEST(SlowTextureData, LoadLockAndUnlockKeepThePixels) {
  auto data = MakeSlow(3, 2, true);
  const uint32_t image[6] = {1, 2, 3, 4, 5, 0x80000006u};
  ASSERT_TRUE(data->LoadPixels(3, 2, image));
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(data->Lock(&px, &pitch, TTextureData::kLockReadWrite));
  // The pitch counts pixels, not bytes; in bytes it would be 12.
  EXPECT_EQ(pitch, 3);
  EXPECT_EQ(std::vector<uint32_t>(px, px + 6), std::vector<uint32_t>(image, image + 6));
  data->Unlock();
  // With alpha kept, Unlock must leave the alpha byte 0x80 as it was.
  EXPECT_EQ(data->GetMemoryPixels()[5], 0x80000006u);
}

TEST(SlowTextureData, UnlockWithoutAlphaMakesEveryPixelOpaque) {
  auto data = MakeSlow(2, 2, false);
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(data->Lock(&px, &pitch, TTextureData::kLockWrite));
  px[0] = 0x00123456u;
  data->Unlock();
  EXPECT_EQ(data->GetMemoryPixels()[0], 0xFF123456u);
  // This pixel was never written: it starts as 0, and Unlock sets the alpha of the whole image,
  // not just of changed pixels.
  EXPECT_EQ(data->GetMemoryPixels()[3], 0xFF000000u);
}

TEST(SlowTextureData, LockWithoutOutPointersFails) {
  auto data = MakeSlow(2, 2, true);
  int pitch = 0;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(data->Lock(nullptr, &pitch, 0));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: Called Lock() with NULL data or pitch."),
            std::string::npos);
}

// l and t are inside the rectangle, r and b just outside; filled is the expected number of red
// pixels out of 64.
struct TFillCase {
  int l, t, r, b;
  int filled;
};

class SlowTextureFill : public ::testing::TestWithParam<TFillCase> {};

TEST_P(SlowTextureFill, FillIsHalfOpenAndClipped) {
  auto data = MakeSlow(8, 8, true);
  const TFillCase& c = GetParam();
  data->FillRect(c.l, c.t, c.r, c.b, TColor(1, 0, 0, 1));
  int filled = 0;
  for (int i = 0; i < 64; ++i) filled += data->GetMemoryPixels()[i] == 0xFFFF0000u;
  EXPECT_EQ(filled, c.filled);
}

// The last rectangle is cut to columns 0 to 7 and rows 6 and 7, which gives 8 * 2 = 16 pixels.
// Those with l equal to r are empty, however tall.
INSTANTIATE_TEST_SUITE_P(Rects, SlowTextureFill,
                         ::testing::Values(TFillCase{10, 10, 10, 20, 0}, TFillCase{0, 0, 1, 1, 1},
                                           TFillCase{2, 2, 2, 6, 0}, TFillCase{-4, 6, 100, 100, 16}));

TEST(SlowTextureData, CopyPastTheSourceImageGivesTransparentBlack) {
  auto source = MakeSlow(2, 2, true);
  const uint32_t image[4] = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
  source->LoadPixels(2, 2, image);
  std::vector<uint32_t> dest(16, 0xFFFFFFFFu);
  // Destination (x, y) reads source (x + 1, y + 1). Only (0, 0) hits the 2 by 2 source, at its
  // last pixel; the other eight of the 3 by 3 area are overwritten with 0 instead of keeping the
  // old white.
  TGLTextureData::SoftwareCopy(source->GetMemoryPixels(), 2, 2, TRect(1, 1, 4, 4), dest.data(), 4, 4, 0, 0,
                               0xFFFFFFFFu);
  EXPECT_EQ(dest[0], 0xFF000004u);
  EXPECT_EQ(dest[1], 0u);
  EXPECT_EQ(dest[4], 0u);
  EXPECT_EQ(dest[3], 0xFFFFFFFFu);  // outside the copied rectangle
}

TEST(SlowTextureData, CopyHonoursTheChannelMask) {
  const uint32_t source[1] = {0x11223344u};
  uint32_t dest[1] = {0xAABBCCDDu};
  TGLTextureData::SoftwareCopy(source, 1, 1, TRect(0, 0, 1, 1), dest, 1, 1, 0, 0, 0xFF0000FFu);
  // Channels in the mask come from the source and the rest stay: 0x11000044 combined with
  // 0x00BBCC00.
  EXPECT_EQ(dest[0], 0x11BBCC44u);
}

TEST(SlowTextureData, SlowSurfaceTextureDrawsToAnotherWithoutAContext) {
  boost::shared_ptr<TSurfaceTexture> a = TSurfaceTexture::Create(2, 2, true, 3, true, true);
  boost::shared_ptr<TSurfaceTexture> b = TSurfaceTexture::Create(4, 4, true, 3, true, true);
  ASSERT_TRUE(a && b);
  const uint32_t image[4] = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
  a->Upload(2, 2, image);
  // The null rectangle draws the whole of a, so its 2 by 2 pixels land on (1, 1) to (2, 2) of b.
  a->GetTextureData()->DrawTo(1, 1, nullptr, b);
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(b->Lock(&px, &pitch, TTextureData::kLockRead));
  EXPECT_EQ(px[1 * pitch + 1], 0xFF000001u);
  EXPECT_EQ(px[2 * pitch + 2], 0xFF000004u);
  // Outside the drawn area b keeps the 0 it was created with.
  EXPECT_EQ(px[0], 0u);
  b->Unlock();
}

TEST(SlowTextureData, PvrIsRefused) {
  TGLTextureData data;
  testing::internal::CaptureStderr();
  // The refusal does not depend on the files, so the two names need not exist.
  EXPECT_FALSE(data.LoadPVR("a.pvr", "b.pvr"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("PVR textures can not be loaded"), std::string::npos);
}

}  // namespace
}  // namespace LS50

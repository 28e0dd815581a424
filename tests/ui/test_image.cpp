// Image windows: size from the texture, the opaque flag, where the picture
// lands when scaled, flipped or turned, and the window language's Bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render/draw_spec.h"
#include "render/surface_texture.h"
#include "script_test_util.h"
#include "ui/image.h"

namespace LS50 {
namespace {

// The alpha argument decides whether an image showing this texture at full alpha can count as
// opaque.
boost::shared_ptr<TSurfaceTexture> Memory(int w, int h, bool alpha) {
  return TSurfaceTexture::Create(w, h, alpha, 3, true, true);
}

// The scale is applied first and the turn then swaps the sides: 100 by 50 at 1.5 is 150 by 75, and
// turned it is 75 by 150.
TEST(Image, SizeFollowsTextureScaleAndTurn) {
  struct {
    int w, h;
    float scale;
    bool rotated;
    int ww, wh;
  } const cases[] = {
      {100, 50, 1.5f, false, 150, 75},
      {100, 50, 1.5f, true, 75, 150},
      {3, 3, 0.5f, false, 2, 2},  // 1.5 rounds up
      {10, 4, 1.0f, false, 10, 4},
  };
  for (const auto& c : cases) {
    TImage image(true);
    // The turn is set before the texture here and after it further down, so both orders must lead
    // to the swapped size.
    image.SetRotated(c.rotated);
    image.SetTexture(Memory(c.w, c.h, false), c.scale);
    EXPECT_EQ(c.ww, image.GetWidth()) << c.w << "x" << c.h << " at " << c.scale;
    EXPECT_EQ(c.wh, image.GetHeight()) << c.w << "x" << c.h << " at " << c.scale;
  }
  // Turning later resizes too; without a texture the size stays.
  TImage image(false);
  image.SetTexture(Memory(100, 50, false), 1.0f);
  image.SetRotated(true);
  EXPECT_EQ(TRect(0, 0, 50, 100), image.GetClientRect());
  TImage empty(false);
  // A null texture is allowed: the scale has nothing to work on, the width stays 0 and the window
  // does not ask to draw itself.
  empty.SetTexture(boost::shared_ptr<TTexture>(), 2.0f);
  EXPECT_EQ(0, empty.GetWidth());
  EXPECT_EQ(0u, empty.GetFlags() & kWindowOwnDraw);
}

TEST(Image, OpaqueOnlyAtFullAlphaOverAnOpaqueTexture) {
  TImage image(true);
  // An image made with true starts out opaque before it has a texture.
  EXPECT_EQ(kWindowOwnDraw | kWindowOpaque, image.GetFlags() & (kWindowOwnDraw | kWindowOpaque));
  image.SetTexture(Memory(8, 8, false), 1.0f);
  image.SetAlpha(0.5f);
  EXPECT_FALSE(image.GetFlags() & kWindowOpaque);
  image.SetAlpha(1.0f);
  EXPECT_TRUE(image.GetFlags() & kWindowOpaque);
  image.SetTexture(Memory(8, 8, true), 1.0f);
  // Full alpha is set again on purpose: it brought the flag back over the opaque texture above,
  // but must not do so over one with an alpha channel.
  image.SetAlpha(1.0f);
  EXPECT_FALSE(image.GetFlags() & kWindowOpaque);
}

TEST(Image, PictureCoversTheWindowWhenScaledFlippedOrTurned) {
  struct {
    float scale;
    int drawFlags;
    bool rotated;
  } const cases[] = {{1, 0, false}, {2, 0, false}, {1, 0x11, false}, {1, 0x12, false},
                     {1, 0, true},  {1.5f, 0, true}, {1, 0x11, true}};
  for (const auto& c : cases) {
    boost::shared_ptr<TSurfaceTexture> texture = Memory(40, 20, false);
    TImage image(true);
    image.SetRotated(c.rotated);
    image.SetTexture(texture, c.scale);
    image.SetDrawFlags(c.drawFlags);
    TVec2 corners[4];
    // The corners are where the picture would be drawn, in the window's own coordinates, so no
    // renderer is needed.
    texture->GetVertices(image.MakeDrawSpec(), corners, nullptr);
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    // Flips and turns change which corner comes first, so the test compares the box around all
    // four instead of single corners. At 1.5 and turned, 40 by 20 becomes 60 by 30 and must fill a
    // window of 30 by 60.
    for (const TVec2& p : corners) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " flags " << c.drawFlags << " turned " << c.rotated);
    EXPECT_NEAR(0, left, 1e-3);
    EXPECT_NEAR(0, top, 1e-3);
    EXPECT_NEAR(image.GetWidth(), right, 1e-3);
    EXPECT_NEAR(image.GetHeight(), bottom, 1e-3);
  }
}

TEST(Image, AutoScaleFitsTheDisplay) {
  // The factor is display size over picture size: 1024 / 512 is 2, and 1024 / 2048 is 0.5. A
  // picture of no size gives 1, where the division would have no usable result.
  EXPECT_FLOAT_EQ(2.0f, TImage::AutoScale(1024, 768, 512, 384));
  EXPECT_FLOAT_EQ(0.5f, TImage::AutoScale(1024, 768, 2048, 1536));  // shrinks by the width
  EXPECT_FLOAT_EQ(1.0f, TImage::AutoScale(1024, 768, 0, 0));
}

TEST(Image, BitmapsOfTheWindowLanguage) {
  TAssetScriptBed bed;
  TModalWindow* dialog = bed.Dialog(
      "Bitmap{ name = 'panel', x = 10, image = 'images/menu/dialog.png', scale = 0.5 },"
      "Bitmap{ name = 'faded', image = 'images/menu/dialog.png', alpha = true },"
      "Bitmap{ name = 'blank', w = 30, h = 20 },"
      "Bitmap{ name = 'missing', image = 'images/none.png' }");
  // The missing picture must not keep the dialog from opening: the top window has to be the new
  // dialog, not the screen.
  ASSERT_NE(dialog, bed.manager->GetScreen());
  TImage* panel = bed.Find<TImage>("panel");
  ASSERT_NE(panel, nullptr);
  // The position is not scaled, only the size: x stays 10, and the picture at half scale is 200 by
  // 130, which puts the right edge at 210.
  EXPECT_EQ(TRect(10, 0, 210, 130), panel->GetRect());
  TImage* faded = bed.Find<TImage>("faded");
  ASSERT_NE(faded, nullptr);
  EXPECT_FALSE(faded->GetFlags() & kWindowOpaque);
  TImage* blank = bed.Find<TImage>("blank");
  ASSERT_NE(blank, nullptr);
  // Without a picture the size written in the description holds.
  EXPECT_EQ(30, blank->GetWidth());
  EXPECT_FALSE(blank->GetTexture());
  // The results go through tostring because the test reads the globals back as strings. The name
  // 'nowhere' belongs to no window, and asking for it gives false instead of stopping the script.
  bed.Run(
      "before = tostring(ImageLoaded('blank')) "
      "SetBitmap('blank', 'images/menu/button_normal.png') "
      "after = tostring(ImageLoaded('blank')) .. tostring(ImageLoaded('nowhere'))");
  EXPECT_STREQ("false", bed.Global("before").c_str());
  EXPECT_STREQ("truefalse", bed.Global("after").c_str());
  // The new picture's size replaces the 30 from the description; with the scale of 0.5 below, 160
  // becomes 80.
  EXPECT_EQ(160, blank->GetWidth());
  bed.Run("SetBitmap('blank', 'images/menu/button_normal.png', 0.5)");
  EXPECT_EQ(80, blank->GetWidth());
}

// Only a window whose picture could not be had stands in with its
// children's size; one that names no picture keeps 0 by 0 (drawing nothing).
TEST(Image, OnlyAMissingPictureTakesItsChildrensSize) {
  TAssetScriptBed bed;
  // The capture has to begin before the dialog is built, since the message is printed while the
  // windows are made.
  testing::internal::CaptureStderr();
  bed.Dialog(
      "Bitmap{ name = 'broken', image = 'images/none.png',"
      "  Text{ name = 'a', x = 10, y = 5, w = 60, h = 20, label = 'x' } },"
      "Bitmap{ name = 'bare', Text{ name = 'b', x = 10, y = 5, w = 60, h = 20, label = 'x' } }");
  // The line names the window whose picture is missing.
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("Bitmap \"broken\": no texture images/none.png")) << log;
  TImage* broken = bed.Find<TImage>("broken");
  TImage* bare = bed.Find<TImage>("bare");
  ASSERT_TRUE(broken && bare);
  // The size reaches from the window's own corner to the child's far edges: 10 + 60 is 70 and 5 +
  // 20 is 25, so the child's offset counts too.
  EXPECT_EQ(70, broken->GetWidth());
  EXPECT_EQ(25, broken->GetHeight());
  EXPECT_EQ(0, bare->GetWidth());
  EXPECT_EQ(0, bare->GetHeight());
}

}  // namespace
}  // namespace LS50

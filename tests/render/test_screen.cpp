// The root screen window clears the frame to transparent black.
#include <gtest/gtest.h>

#include "render/screen.h"
#include "ui/window_renderer.h"
#include "ui/window_test_util.h"

namespace LS50 {
namespace {

TEST(Screen, EveryFrameBeginsWithTheScreenFilledTransparentBlack) {
  THeadlessWindowRenderer renderer;
  renderer.mRecordFills = true;
  TWindowRenderer::Install(&renderer);
  {
    TWindowTestBed bed;
    EXPECT_STREQ(bed.screen->GetName().c_str(), "_screen_");
    EXPECT_TRUE(bed.screen->GetFlags() & kWindowOpaque);
    TModalWindow* dialog = bed.Push("dialog");
    Place(dialog, new TWindow, 10, 10, 50, 50);
    // mFills is emptied before each frame, so front() is the first fill of that frame alone. The
    // second pass shows that the clear is repeated, not done once when the screen is first drawn.
    for (int frame = 0; frame < 2; ++frame) {
      renderer.mFills.clear();
      bed.manager->DrawFrame();
      ASSERT_FALSE(renderer.mFills.empty());
      EXPECT_EQ(renderer.mFills.front().rect, TRect(0, 0, 1024, 768));
      EXPECT_TRUE(renderer.mFills.front().color == TColor(0, 0, 0, 0));
    }
  }
  // The renderer is a local, so it is taken out before it dies. The inner block ends first, so the
  // bed is destroyed while the renderer is still installed.
  TWindowRenderer::Install(nullptr);
}

TEST(Screen, IsAModalWindowButNotEveryModalWindowIsAScreen) {
  TScreen screen;
  TModalWindow modal;
  EXPECT_TRUE(screen.IsKindOf(TModalWindow::ClassId()));
  EXPECT_TRUE(screen.IsKindOf(TScreen::ClassId()));
  EXPECT_FALSE(modal.IsKindOf(TScreen::ClassId()));
  EXPECT_STREQ(screen.GetClassName().c_str(), "TScreen");
}

}  // namespace
}  // namespace LS50

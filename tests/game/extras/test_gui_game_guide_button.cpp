// The heads-up guide tab: sliding out and back by the pointer, the click
// that opens the guide, and what a hidden display still animates.
#include <gtest/gtest.h>

#include "gui/gui_game_guide_button.h"

using LS50::TPoint;

TEST(GuiGameGuideButton, SlidesOutUnderThePointerAndBack) {
  TGuiGameGuideButton button;
  button.Init(nullptr);
  EXPECT_FALSE(button.OnMouseDown(TPoint(800, 60)));  // still closed
  EXPECT_TRUE(button.OnMouseMove(TPoint(1000, 20)));
  EXPECT_FALSE(button.OnMouseMove(TPoint(800, 60)));
  EXPECT_TRUE(button.IsOpen());
  button.Update(0.25f);
  EXPECT_FLOAT_EQ(button.GetSlide(), 0.5f);
  EXPECT_FLOAT_EQ(button.GetRoot()->mSpec.matrix.GetPosition().x, 65);
  button.Update(0.5f);
  EXPECT_FLOAT_EQ(button.GetGlowAlpha(), 1.0f);
  EXPECT_FALSE(button.OnMouseMove(TPoint(700, 60)));
  EXPECT_FALSE(button.IsOpen());
  button.Update(0.25f);  // the glows fade as it slides back
  EXPECT_FLOAT_EQ(button.GetGlowAlpha(), 0.5f);
  button.Update(0.25f);
  EXPECT_FLOAT_EQ(button.GetSlide(), 0.0f);
  EXPECT_FLOAT_EQ(button.GetGlowAlpha(), 0.0f);
}

TEST(GuiGameGuideButton, HiddenDisplayIgnoresThePointerButPulses) {
  TGuiGameGuideButton button;
  button.Init(nullptr);
  button.SetEnabled(false);
  EXPECT_FALSE(button.OnMouseMove(TPoint(1000, 20)));
  EXPECT_FALSE(button.OnMouseDown(TPoint(1000, 20)));
  button.Update(2.0f);
  EXPECT_NEAR(button.GetCaptionGlowAlpha(), 0.0f, 1e-5f);
  button.Update(2.0f);  // the pulse starts again at 4 s
  EXPECT_NEAR(button.GetCaptionGlowAlpha(), 1.0f, 1e-5f);
}

// The pause menu stops the display's clock: a tab caught half out would
// stay so, its caption cut at the window's edge; it goes back in at once.
TEST(GuiGameGuideButton, ClosedAtOnceHalfOut) {
  TGuiGameGuideButton button;
  button.Init(nullptr);
  EXPECT_TRUE(button.OnMouseMove(TPoint(1000, 20)));
  button.Update(0.2f);
  ASSERT_GT(button.GetSlide(), 0.0f);
  button.CloseNow();
  EXPECT_FALSE(button.IsOpen());
  EXPECT_FLOAT_EQ(button.GetSlide(), 0.0f);
  EXPECT_FLOAT_EQ(button.GetRoot()->mSpec.matrix.GetPosition().x, 130);
  EXPECT_FLOAT_EQ(button.GetGlowAlpha(), 0.0f);
  // The pointer, still over it after the pause, brings it out again.
  EXPECT_TRUE(button.OnMouseMove(TPoint(1000, 20)));
}

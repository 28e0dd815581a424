// The puzzle skip buttons: recharge, readiness, click answers and the
// glow's course on a scripted sequence of frame steps.
#include <gtest/gtest.h>

#include "gui/puzzle_buttons.h"

using LS50::TPoint;

namespace {

TEST(PuzzleSkipButton, ChargesOnlyWhileEnabledAndAnswersClicksByReadiness) {
  // Position, enabled or not, and the seconds a full charge takes.
  TPuzzle_Skip_Button button(10, 10, false, 30.0f);
  button.SetRect(0, 0, 40, 40);
  EXPECT_FALSE(button.IsReady());
  button.Update(50);
  EXPECT_EQ(button.GetCharge(), 0.0f);  // disabled: stands still
  // The answers are 2 for a hit while not ready, 1 for a hit that uses the skip and -1 for a miss.
  EXPECT_EQ(button.OnMouseDown(TPoint(20, 20)), 2);
  button.SetEnabled(true);
  button.Update(29);
  EXPECT_FALSE(button.IsReady());
  EXPECT_EQ(button.GetGlowMode(), "Gather");
  EXPECT_FALSE(button.ReadyCaptionVisible());
  EXPECT_EQ(button.OnMouseDown(TPoint(20, 20)), 2);
  // 29 + 2 would be 31; the charge stops at 30.
  button.Update(2);
  EXPECT_TRUE(button.IsReady());
  EXPECT_EQ(button.GetCharge(), 30.0f);
  EXPECT_EQ(button.GetGlowMode(), "Alpha");
  EXPECT_TRUE(button.ReadyCaptionVisible());
  EXPECT_EQ(button.OnMouseDown(TPoint(200, 200)), -1);
  EXPECT_EQ(button.OnMouseDown(TPoint(20, 20)), 1);
  EXPECT_FALSE(button.IsReady());
  // The charge stayed full, so the next step makes it ready again.
  button.Update(0.01f);
  EXPECT_TRUE(button.IsReady());
}

TEST(PuzzleSkipButton, GlowPulsesBetweenItsBoundsOnceReady) {
  TPuzzle_Skip_Button button(0, 0, true, 0.0f);
  EXPECT_TRUE(button.IsReady());
  // Two seconds of steps bring the glow into its steady pulse, so the low start does not spoil the
  // minimum taken below.
  for (int i = 0; i < 40; ++i) button.Update(0.05f);  // past the first rise from 0.2
  float lo = 1, hi = 0;
  for (int i = 0; i < 400; ++i) {
    button.Update(0.05f);
    lo = std::min(lo, button.GetGlowAlpha());
    hi = std::max(hi, button.GetGlowAlpha());
  }
  // Both bounds are met exactly although the steps need not land on them, so the glow is clamped
  // at each turn.
  EXPECT_FLOAT_EQ(hi, 0.9f);
  EXPECT_FLOAT_EQ(lo, 0.6f);
}

TEST(PuzzleSkipButton, WithoutStatePicturesNothingHits) {
  TPuzzle_Skip_Button button(100, 100, true, 0.0f);
  // No pictures and no SetRect leave the button without an area, so even its own position is a
  // miss.
  for (TPoint p : {TPoint(100, 100), TPoint(110, 110), TPoint(0, 0)}) EXPECT_EQ(button.OnMouseDown(p), -1);
}

TEST(PuzzleSkipButtonLarge, ClickDisablesDrainsAndRechargesFromZeroWhenEnabledAgain) {
  TPuzzle_Skip_Button_Large button(33, 23, true, 120.0f);
  button.SetRect(0, 0, 100, 100);
  button.Update(119.5f);
  EXPECT_FALSE(button.IsReady());
  EXPECT_EQ(button.OnMouseDown(TPoint(40, 40)), 2);
  // 119.5 + 0.5 is exactly 120, which is enough. The same step already feeds the glow: half a
  // second gives 0.5.
  button.Update(0.5f);
  EXPECT_TRUE(button.IsReady());
  // The glow fades in at one alpha a second up to the maximum, then pulses.
  EXPECT_NEAR(button.GetGlowAlpha(), 0.5f, 1e-5);
  // 0.5 + 0.5 would be 1, but the glow stops at its maximum of 0.7 and starts to pulse.
  button.Update(0.5f);
  EXPECT_NEAR(button.GetGlowAlpha(), 0.7f, 1e-5);
  EXPECT_TRUE(button.IsPulsing());
  EXPECT_EQ(button.OnMouseDown(TPoint(500, 500)), -1);
  EXPECT_EQ(button.OnMouseDown(TPoint(40, 40)), 1);
  EXPECT_FALSE(button.IsEnabled());
  EXPECT_EQ(button.OnMouseDown(TPoint(40, 40)), 2);
  button.Update(0.4f);
  // After the click the charge drains as from 1, at one a second: 0.6 is left after 0.4 seconds,
  // and 0.7 more stops at 0.
  EXPECT_NEAR(button.GetCharge(), 0.6f, 1e-5);
  button.Update(0.7f);
  EXPECT_EQ(button.GetCharge(), 0.0f);
  EXPECT_EQ(button.GetGlowAlpha(), 0.0f);
  button.Update(100);
  EXPECT_FALSE(button.IsReady());  // disabled: no charge
  button.SetEnabled(true);
  // Had the 100 disabled seconds counted, the button would be ready here; it needs the full 120
  // again.
  button.Update(119);
  EXPECT_FALSE(button.IsReady());
  button.Update(1);
  EXPECT_TRUE(button.IsReady());
}

TEST(PuzzleSkipButtonLarge, PointerOverRaisesTheGlowBounds) {
  // No SetRect is called: the hover area comes from the position alone. It is 150 pixels wide,
  // from x 20 (33 - 13) to 169, with 19 and 170 outside.
  TPuzzle_Skip_Button_Large button(33, 23, true, 0.0f);
  struct {
    TPoint p;
    float max;
  } cases[] = {{TPoint(20, 10), 0.9f}, {TPoint(169, 159), 0.9f}, {TPoint(170, 100), 0.7f}, {TPoint(19, 50), 0.7f}};
  for (const auto& c : cases) {
    EXPECT_EQ(button.OnMouseMove(c.p), 0);
    // One button goes through all the cases, so the third also shows the maximum falling back to
    // 0.7 when the pointer leaves.
    EXPECT_EQ(button.GetGlowMax(), c.max) << c.p.x << "," << c.p.y;
  }
}

}  // namespace

// The game's lightweight button: push, toggle and radio behaviour, the hit
// rectangle, disabled handling and the sprite-tree mode.
#include <gtest/gtest.h>

#include "widgets/my_button.h"
#include "render/null_texture.h"

using LS50::TPoint;

namespace {

// Reports the size given to it, so a test can check a rectangle taken from a texture without
// loading an image.
class TSizedTexture : public TNullTexture {
 public:
  TSizedTexture(uint32_t w, uint32_t h) : mW(w), mH(h) {}
  uint32_t GetWidth() override { return mW; }
  uint32_t GetHeight() override { return mH; }

 private:
  uint32_t mW, mH;
};

// Counts the button's actions instead of performing one. The count is never reset, so later steps
// on the same button expect a running total.
class TCountingButton : public TMyButton {
 public:
  void Execute() override { ++executed; }
  int executed = 0;
};

// With the placement made by MakeButton the hit area starts at (10, 10) and is 20 wide and high,
// so 15 lies inside and 200 far outside.
const TPoint kIn(15, 15), kOut(200, 200);

// One mouse step of a scripted sequence and what must follow.
struct TStep {
  char what;  // 'm' move, 'd' down, 'u' up
  bool in;
  bool result;
  int state;  // the state sprite index afterwards
  int executed;
};

// Plays the steps in order on one button and checks result, state and count after each. State
// carries over between calls, so a second script starts where the first one ended.
void RunSteps(TCountingButton& button, const std::vector<TStep>& steps) {
  int i = 0;
  for (const TStep& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << i++ << " " << s.what);
    const TPoint p = s.in ? kIn : kOut;
    // Anything other than 'm' or 'd' counts as a release.
    const bool result = s.what == 'm' ? button.OnMouseMove(p) : s.what == 'd' ? button.OnMouseDown(p) : button.OnMouseUp(p);
    EXPECT_EQ(s.result, result);
    EXPECT_EQ(s.state, button.GetState());
    EXPECT_EQ(s.executed, button.executed);
  }
}

// Returns the address of the caller's own button so that SetType can be chained; nothing is
// allocated.
TCountingButton* MakeButton(TCountingButton& button) {
  button.SetPosition(10, 10);
  button.SetRect(0, 0, 20, 20);
  return &button;
}

TEST(MyButton, PushRunsOnTheMoveAfterTheReleaseUnlessThePointerLeftFirst) {
  TCountingButton button;
  MakeButton(button);
  EXPECT_EQ("push", button.GetType());
  // A release inside only arms the action: state 1 with the count still 0. The next move inside
  // runs it and returns the state to 0.
  RunSteps(button, {{'d', true, true, 2, 0},
                    {'u', true, true, 1, 0},
                    {'m', true, true, 0, 1},
                    // Released, then moved off: never runs.
                    {'d', true, true, 2, 1},
                    {'u', true, true, 1, 1},
                    {'m', false, false, 1, 1},
                    {'m', true, true, 0, 1},
                    // A release outside is no click.
                    {'d', true, true, 2, 1},
                    {'u', false, false, 2, 1},
                    {'d', false, false, 0, 1}});
}

TEST(MyButton, ToggleFlipsAndRunsOnEveryRelease) {
  TCountingButton button;
  MakeButton(button)->SetType(1);
  // Pressing changes neither state nor count; the release does both, so two clicks go 0, 1, 0 and
  // run twice.
  RunSteps(button, {{'d', true, true, 0, 0}, {'u', true, true, 1, 1}, {'m', true, true, 1, 1},
                    {'d', true, true, 1, 1}, {'u', true, true, 0, 2}});
}

TEST(MyButton, RadioChecksOnceAndUnchecksItsGroup) {
  TCountingButton a, b;
  MakeButton(a)->SetType(2);
  MakeButton(b)->SetType(2);
  // The group lists the clicked button too, yet a must end in state 1 while b loses its check.
  a.mRadioGroup = {&a, &b};
  b.mRadioGroup = {&a, &b};
  b.SetChecked(true);
  RunSteps(a, {{'d', true, true, 2, 0}, {'u', true, true, 1, 1}});
  EXPECT_FALSE(b.IsChecked());
  // A second click on a checked radio button does nothing more.
  RunSteps(a, {{'d', true, true, 1, 1}, {'u', true, true, 1, 1}});
}

TEST(MyButton, DisabledIgnoresPressesButTracksMoves) {
  TCountingButton button;
  MakeButton(button);
  RunSteps(button, {{'d', true, true, 2, 0}, {'u', true, true, 1, 0}});
  button.mEnabled = false;
  // The click before disabling is still pending. Press and release now return false and leave
  // state 1, but the move inside still runs that action, giving a count of 1.
  RunSteps(button, {{'d', true, false, 1, 0}, {'u', true, false, 1, 0}, {'m', true, true, 0, 1}});
}

TEST(MyButton, TypesTexturesAndAlpha) {
  TCountingButton button;
  button.SetType(1);
  // An unknown type is ignored, so the button stays a toggle.
  button.SetType(3);
  EXPECT_EQ("toggle", button.GetType());
  // The arguments are edges, not a size: 25 - 5 = 20 wide and 36 - 6 = 30 high.
  button.SetRect(5, 6, 25, 36);
  EXPECT_EQ(20, button.GetHitRect().width);
  EXPECT_EQ(30, button.GetHitRect().height);
  // Any state's texture resets the rectangle to its size at (0, 0).
  button.SetStateTexture(LS50::TTexturePtr(new TSizedTexture(64, 32)), 3);
  EXPECT_EQ(0, button.GetHitRect().x);
  EXPECT_EQ(0, button.GetHitRect().y);
  EXPECT_EQ(64, button.GetHitRect().width);
  EXPECT_EQ(32, button.GetHitRect().height);
  button.SetPosition(100, 50);
  EXPECT_TRUE(button.HitTest(TPoint(100, 50)));
  EXPECT_TRUE(button.HitTest(TPoint(163, 81)));
  // The right edge is exclusive: 100 + 64 = 164 is already outside, while 163 is the last column
  // that hits.
  EXPECT_FALSE(button.HitTest(TPoint(164, 81)));
  EXPECT_EQ(LS50::TVec2(100, 50), button.mStateSprites[2]->mSpec.matrix.GetPosition());
  // The three flags choose states 0, 1 and 2; state 3 has none and keeps its alpha.
  button.SetAlpha(0.5f, true, false, true);
  EXPECT_FLOAT_EQ(0.5f, button.mStateSprites[0]->mSpec.alpha);
  EXPECT_FLOAT_EQ(1.0f, button.mStateSprites[1]->mSpec.alpha);
  EXPECT_FLOAT_EQ(0.5f, button.mStateSprites[2]->mSpec.alpha);
  EXPECT_FLOAT_EQ(1.0f, button.mStateSprites[3]->mSpec.alpha);
}

TEST(MyButton, SpriteTreeModeShowsOnlyTheCurrentState) {
  TCountingButton button;
  MakeButton(button);
  button.mSpriteTreeMode = true;
  button.OnMouseDown(kIn);
  // Visibility is checked after Draw, once for each change of state.
  button.Draw();
  const bool pressed[4] = {false, false, true, false};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pressed[i], button.mStateSprites[i]->IsVisible()) << i;
  // The press was never released, so this also shows that the disabled sprite, index 3, takes
  // precedence over the pressed one, index 2.
  button.mEnabled = false;
  button.Draw();
  const bool disabled[4] = {false, false, false, true};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(disabled[i], button.mStateSprites[i]->IsVisible()) << i;
}

}  // namespace

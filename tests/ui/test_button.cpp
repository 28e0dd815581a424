// Buttons: the state image each visual state shows, hit masks, radio groups,
// labels over every state and presses that end outside.
#include <gtest/gtest.h>

#include "render/surface_texture.h"
#include "script_test_util.h"
#include "ui/button.h"
#include "ui/image.h"

namespace LS50 {
namespace {

const char* const kGraphics =
    "graphics = { 'images/menu/button_normal.png', 'images/menu/button_down.png', "
    "'images/menu/button_hover.png', 'images/menu/button_disabled.png' }";

// The name of the one state image shown, or "" when none or several are.
std::string ShownImage(TButton* button) {
  // Counts the visible picture children, so that two state images left on together give "" and
  // fail the comparison just as none would. A plain label window is no TImage and does not count.
  std::string shown;
  int count = 0;
  for (TWindow* child : button->GetChildren()) {
    if (WindowCast<TImage>(child) && (child->GetFlags() & kWindowVisible)) {
      shown = child->GetName().c_str();
      ++count;
    }
  }
  return count == 1 ? shown : std::string();
}

TEST(Button, EachVisualStateShowsItsImage) {
  struct {
    const char* type;
    // The visual state is the index here, so the order must stay that of the TButton constants.
    // While a toggle or radio is on, normal and pressed swap their pictures and hover moves from
    // image2 to image3.
    const char* shown[3];  // normal, pressed, hover
  } const cases[] = {
      {"type = 0", {"image0", "image1", "image2"}},
      {"type = 1", {"image0", "image1", "image2"}},
      {"type = 1, on = true", {"image1", "image0", "image3"}},
      {"type = 2, on = true", {"image1", "image0", "image3"}},
  };
  for (const auto& c : cases) {
    TAssetScriptBed bed;
    bed.Dialog(std::string("Button{ name = 'b', ") + c.type + ", " + kGraphics +
               ", Window{ name = 'label', w = 10, h = 10 } }");
    TButton* button = bed.Find<TButton>("b");
    ASSERT_NE(button, nullptr) << c.type;
    // A push button takes three images, toggles and radios four.
    EXPECT_EQ(button->GetType() == TButton::kPush ? 3u : 4u, button->GetChildren().size() - 1) << c.type;
    // The description gives the button no size; 160 by 50 comes from its pictures.
    EXPECT_EQ(TRect(0, 0, 160, 50), button->GetRect()) << c.type;
    // Each pass sets the state straight on the button, without mouse events, so only the choice of
    // picture is tested. For "type = 1, on = true" the three passes expect image1, image0 and
    // image3.
    for (int state = TButton::kNormal; state <= TButton::kHover; ++state) {
      button->SetVisualState(state);
      EXPECT_EQ(c.shown[state], ShownImage(button)) << c.type << " state " << state;
      // A label added after Init is visible in every state.
      EXPECT_TRUE(button->FindChildWindow("label", 1)->GetFlags() & kWindowVisible) << c.type;
    }
  }
}

TEST(Button, MaskedButtonTakesTheMouseOnlyOverBrightMaskPixels) {
  TButton button;
  button.SetSize(40, 20);
  // A 4 by 2 mask: one pixel per 10 by 10 of the button.
  boost::shared_ptr<TSurfaceTexture> mask = TSurfaceTexture::Create(4, 2, false, 3, true, true);
  uint32_t* pixels = nullptr;
  // The pitch counts pixels, not bytes: it is added to a uint32_t pointer index below to reach the
  // second row.
  int pitch = 0;
  ASSERT_TRUE(mask->Lock(&pixels, &pitch, TTexture::kLockWrite));
  // Any of red, green or blue above 19 of 255 counts.
  const uint32_t row0[4] = {0xFF131313u, 0xFF140000u, 0xFF001400u, 0xFF000014u};
  // The threshold seen from both sides: 0x13 is 19 and stays dark, 0x14 is 20 and counts even in
  // one channel alone. In this row only the first and last pixels are bright.
  const uint32_t row1[4] = {0xFFFFFFFFu, 0xFF131313u, 0x00000000u, 0xFF808080u};
  for (int x = 0; x < 4; ++x) {
    pixels[x] = row0[x];
    pixels[pitch + x] = row1[x];
  }
  mask->Unlock();
  button.SetMask(mask);
  ASSERT_TRUE(button.HasMask());
  struct {
    int x, y;
    bool takes;
  } const points[] = {{5, 5, false},  {15, 5, true},  {25, 5, true},   {35, 5, true},  {5, 15, true},
                      {15, 15, false}, {25, 15, false}, {39, 19, true}, {40, 5, false}, {-1, 15, false}};
  // The point (39, 19) falls in column 3 of row 1, which is bright. The point (-1, 15) must be
  // refused although the nearest pixel, column 0 of row 1, is bright: dividing -1 by 10 rounds to
  // 0 in C++, so the bounds have to be tested before the division.
  for (const auto& p : points) EXPECT_EQ(p.takes, button.OnMouseMove(TPoint(p.x, p.y))) << p.x << "," << p.y;
  button.SetMask(boost::shared_ptr<TTexture>());
  // The same point was refused under the mask; with no mask the whole button takes the mouse
  // again.
  EXPECT_TRUE(button.OnMouseMove(TPoint(15, 15)));
}

// A group runs from one BeginGroup() to the next, so r1, r2 and r3 belong together, while r0
// stands before the first group and r4 in the second.
TEST(Button, RadioSwitchesOffItsGroupOnly) {
  TAssetScriptBed bed;
  bed.Dialog(
      "Button{ name = 'r0', type = 2, x = 0, w = 10, h = 10, on = true },"
      "BeginGroup(), Button{ name = 'r1', type = 2, x = 20, w = 10, h = 10, on = true },"
      "Button{ name = 'r2', type = 2, x = 40, w = 10, h = 10 },"
      "Button{ name = 'r3', type = 2, x = 60, w = 10, h = 10, on = true },"
      "BeginGroup(), Button{ name = 'r4', type = 2, x = 80, w = 10, h = 10, on = true }");
  const char* const names[] = {"r0", "r1", "r2", "r3", "r4"};
  TButton* r[5];
  for (int i = 0; i < 5; ++i) ASSERT_NE(r[i] = bed.Find<TButton>(names[i]), nullptr);
  // r3 switched r1 off when it came on; r0 has no group start before it.
  const bool before[] = {true, false, false, true, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(before[i], r[i]->GetToggleState()) << names[i];
  // Points are relative to the button itself: r2 starts at x = 40, yet (1, 1) is inside it. The
  // press and the release together make the click that switches it on.
  EXPECT_TRUE(r[2]->OnMouseDown(TPoint(1, 1)));
  EXPECT_TRUE(r[2]->OnMouseUp(TPoint(1, 1)));
  const bool after[] = {true, false, true, false, true};
  // Only r3 went off, as the lit member of r2's group; r0 and r4 keep their state.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(after[i], r[i]->GetToggleState()) << names[i];
}

TEST(Button, LabelIsTheTextWindowNamedLabel) {
  TAssetScriptBed bed;
  bed.Dialog(
      "Button{ name = 'b', w = 20, h = 20, Text{ name = 'label', label = 'Play', w = 20, h = 20 } },"
      "Button{ name = 'plain', w = 20, h = 20, Window{ name = 'label' } }");
  TButton* button = bed.Find<TButton>("b");
  ASSERT_NE(button, nullptr);
  EXPECT_STREQ("Play", button->GetLabel().c_str());
  button->SetLabel("Quit");
  EXPECT_STREQ("Quit", button->GetLabel().c_str());
  TButton* plain = bed.Find<TButton>("plain");
  ASSERT_NE(plain, nullptr);
  // The child has the right name but is a plain window, not a text. Setting the label is then
  // ignored, and reading it gives an empty text.
  plain->SetLabel("ignored");
  EXPECT_STREQ("", plain->GetLabel().c_str());
}

TEST(Button, PressEndingOutsideDoesNotClick) {
  TAssetScriptBed bed;
  bed.Dialog("Button{ name = 'b', w = 20, h = 20, command = function() clicked = 'yes' end }");
  TButton* button = bed.Find<TButton>("b");
  ASSERT_NE(button, nullptr);
  button->OnMouseDown(TPoint(5, 5));
  EXPECT_EQ(TButton::kPressed, button->GetVisualState());
  // The button is 20 wide, so x = 25 is past its right edge. The release still has to reach the
  // button, or it would stay drawn as pressed.
  button->OnMouseUp(TPoint(25, 5));
  EXPECT_EQ(TButton::kNormal, button->GetVisualState());
  // Running some frames first means that a command put off to a later update would show up in the
  // check too.
  bed.Frames(2);
  EXPECT_STREQ("", bed.Global("clicked").c_str());
}

}  // namespace
}  // namespace LS50

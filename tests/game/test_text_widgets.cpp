// The text widgets that scripts create by class name.
#include <gtest/gtest.h>

#include "gui/text_widgets.h"
#include "window_test_bed.h"

using namespace LS50;


// Builds widgets from script text in a test window, finds them again by name and checks the class,
// geometry and text they ended up with. The second test then drives one text button by hand: mouse
// calls set the direction of its hover scale and Step moves it. Each Step starts from the scale
// the last one left, so their order matters.
TEST(TextWidgets, CreatedByClassNameWithTheirOwnIdentity) {
  TWindowTestBed bed;
  TWindow* top = bed.Build(
      "TScalingText{ name = 'scaling', w = 100, h = 20, label = '#Hello' },"
      "WelcomeButton{ name = 'welcome', w = 40, h = 20 },"
      "TextButton{ name = 'words', text = '#Play', size = 20, x = 30, y = 40, w = 200, h = 50 }");
  auto* scaling = WindowCast<TScalingText>(top->FindChildWindow("scaling"));
  ASSERT_NE(scaling, nullptr);
  EXPECT_TRUE(scaling->IsKindOf(TText::ClassId()));
  EXPECT_EQ(scaling->GetClassName(), str("TScalingText"));
  auto* welcome = WindowCast<TWelcomeButton>(top->FindChildWindow("welcome"));
  ASSERT_NE(welcome, nullptr);
  EXPECT_TRUE(welcome->IsKindOf(TButton::ClassId()));
  auto* words = WindowCast<TTextButton>(top->FindChildWindow("words"));
  ASSERT_NE(words, nullptr);
  EXPECT_TRUE(words->IsKindOf(TWindow::ClassId()));
  // Despite its name the class derives from neither TText nor TButton, so code handling those
  // kinds will not match it.
  EXPECT_FALSE(words->IsKindOf(TText::ClassId()));
  EXPECT_FALSE(words->IsKindOf(TButton::ClassId()));
  EXPECT_EQ(words->GetRect().left, 30);
  EXPECT_EQ(words->GetWidth(), 200);
  // The sprite sits at the widget's centre in its own coordinates: 200 / 2 and 50 / 2, without x =
  // 30 and y = 40.
  EXPECT_EQ(words->GetTextSprite()->mSpec.matrix.row[2], TVec3(100, 25, 1));
  EXPECT_EQ(words->GetTextSprite()->GetGraphic()->GetText(), str("#Play"));
}

TEST(TextWidgets, TextButtonDefaultsAndHoverScale) {
  TWindowTestBed bed;
  TWindow* top = bed.Build("TextButton{}");
  // A widget given no name is found under this lower-case one.
  auto* button = WindowCast<TTextButton>(top->FindChildWindow("ttextbutton"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetWidth(), 0);
  EXPECT_EQ(button->GetRect().top, 0);
  EXPECT_EQ(button->GetTextSprite()->GetGraphic()->GetText(), str("no text"));
  EXPECT_FLOAT_EQ(button->GetHoverScale(), 0.0f);
  button->Step(0.013f);
  // The first step lifts the scale from 0 to its resting 1.0, however short the step.
  EXPECT_FLOAT_EQ(button->GetHoverScale(), 1.0f);
  EXPECT_TRUE(button->OnMouseMove(TPoint(0, 0)));
  button->Step(0.2f);
  // Growth is 1.5 a second: 1.0 + 0.2 * 1.5 = 1.3.
  EXPECT_NEAR(button->GetHoverScale(), 1.3f, 1e-5);
  button->Step(0.2f);
  // Another 0.3 would give 1.6, so the cap of 1.5 holds.
  EXPECT_FLOAT_EQ(button->GetHoverScale(), 1.5f);
  EXPECT_TRUE(button->OnMouseLeave());
  button->Step(0.2f);
  EXPECT_NEAR(button->GetHoverScale(), 1.2f, 1e-5);
  button->Step(1.0f);
  // Shrinking at the same rate stops at 1.0, not at the initial 0.
  EXPECT_FLOAT_EQ(button->GetHoverScale(), 1.0f);
}

// The slider: value, thumb placement, dragging and the messages its parent
// gets.
#include <gtest/gtest.h>

#include "core/script/message.h"
#include "render/surface_texture.h"
#include "ui/slider.h"
#include "script_bed.h"
#include "window_test_util.h"

namespace LS50 {
namespace {

// Keeps the types of the messages it is offered.
class TParent : public TWindow {
 public:
  // Answers true to mark each message as handled, and keeps only the type, in order of arrival, so
  // that tests can compare the whole sequence.
  bool OnMessage(TMessage* m) override {
    types.push_back(m->mType);
    return true;
  }
  std::vector<int> types;
};

class Slider : public ::testing::Test {
 protected:
  // The slider is given a height of 10, but the thumb images set afterwards are 16 high and raise
  // it to that.
  void SetUp() override {
    parent.AddChild(slider, false);
    slider->SetName("volume");
    slider->SetHorizontal(true);
    slider->SetSize(200, 10);
    thumb = TSurfaceTexture::Create(20, 16, true, 3, true, true);
    ASSERT_TRUE(thumb);
    slider->SetThumbImages(thumb, thumb);
  }
  // Members are destroyed in reverse order, so the bed declared first outlives the parent window
  // and its slider.
  TWindowTestBed bed;
  TParent parent;
  TSlider* slider = new TSlider;
  boost::shared_ptr<TSurfaceTexture> thumb;
};

TEST_F(Slider, TheThumbSetsTheThicknessAndFollowsTheValue) {
  EXPECT_EQ(16, slider->GetThickness());
  EXPECT_EQ(16, slider->GetHeight());
  EXPECT_EQ(200, slider->GetWidth());
  slider->SetValue(0.5f, true);
  // The thumb's left edge travels over the rail less its own width, 180 pixels, and half of that
  // is 90.
  EXPECT_EQ(90, slider->GetThumb()->GetRect().left);  // (200 - 20) / 2
  EXPECT_TRUE(parent.types.empty());
  slider->SetValue(1.7f, true);
  EXPECT_FLOAT_EQ(1, slider->GetValue());
  slider->SetValue(-0.2f, false);
  EXPECT_FLOAT_EQ(0, slider->GetValue());
  // The second argument of SetValue keeps a change silent, so of the three calls only the last
  // sends a message. Values outside 0 to 1 are clamped.
  EXPECT_EQ((std::vector<int>{TMessage::kSliderValChanged}), parent.types);
}

TEST_F(Slider, DraggingTheThumbClampsAndTellsEveryStep) {
  slider->SetValue(0.5f, true);
  EXPECT_TRUE(slider->OnMouseDown(TPoint(95, 5)));  // 5 into the thumb
  EXPECT_TRUE(slider->IsDragging());
  EXPECT_TRUE(slider->OnMouseMove(TPoint(50, 5)));
  // The grab point inside the thumb is kept: it was taken 5 pixels in, so the mouse at 50 puts its
  // left edge at 45 of 180, a value of 0.25.
  EXPECT_FLOAT_EQ(45.0f / 180, slider->GetValue());
  EXPECT_TRUE(slider->OnMouseMove(TPoint(400, 5)));
  EXPECT_FLOAT_EQ(1, slider->GetValue());
  // A drag goes on outside the slider: y = 40 is below its 16 pixels, and the move still counts.
  EXPECT_TRUE(slider->OnMouseMove(TPoint(-50, 40)));
  EXPECT_FLOAT_EQ(0, slider->GetValue());
  EXPECT_TRUE(slider->OnMouseUp(TPoint(-50, 40)));
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_EQ((std::vector<int>{TMessage::kSliderValChanged, TMessage::kSliderValChanged,
                              TMessage::kSliderValChanged, TMessage::kSliderMouseUp}),
            parent.types);
  // With the drag over, further moves and releases are not taken.
  EXPECT_FALSE(slider->OnMouseUp(TPoint(0, 0)));
  EXPECT_FALSE(slider->OnMouseMove(TPoint(0, 0)));
}

TEST_F(Slider, ClicksOnTheRailAskForPagesAndKeepTheValue) {
  slider->SetValue(0.5f, true);
  // At 0.5 the thumb covers x from 90 to 110, so 10 lies before it and asks for a page up, and 190
  // lies after it and asks for a page down. Moving the value is left to the parent.
  EXPECT_TRUE(slider->OnMouseDown(TPoint(10, 5)));
  EXPECT_TRUE(slider->OnMouseDown(TPoint(190, 5)));
  EXPECT_FLOAT_EQ(0.5f, slider->GetValue());
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_EQ((std::vector<int>{TMessage::kSliderPageUp, TMessage::kSliderPageDown}), parent.types);
}

TEST_F(Slider, WithoutAParentChangesAreSilent) {
  parent.RemoveChild(slider);
  slider->SetValue(0.3f, false);
  EXPECT_FLOAT_EQ(0.3f, slider->GetValue());
  EXPECT_TRUE(parent.types.empty());
  // Once removed, the slider no longer belongs to the parent, so the test has to delete it.
  delete slider;
}

TEST(SliderStyle, TheStyleChoosesTheDirectionAndASilentStartValue) {
  TScriptDialogBed bed;
  bed.Dialog(
      "Window{ name = 'box', w = 300, h = 300,"
      "  Slider{ name = 'wide', w = 200, h = 20, value = 1.7 },"
      "  Slider{ name = 'upright', w = 200, h = 20, hslider = false },"
      "  Slider{ name = 'tall', w = 20, h = 200 } }");
  TSlider* wide = bed.Find<TSlider>("wide");
  TSlider* upright = bed.Find<TSlider>("upright");
  TSlider* tall = bed.Find<TSlider>("tall");
  ASSERT_NE(nullptr, wide);
  ASSERT_NE(nullptr, upright);
  ASSERT_NE(nullptr, tall);
  EXPECT_TRUE(wide->IsHorizontal());
  // The setting hslider = false wins over the wide shape; without it the longer side decides, so
  // 20 by 200 stands upright.
  EXPECT_FALSE(upright->IsHorizontal());
  EXPECT_FALSE(tall->IsHorizontal());
  EXPECT_FLOAT_EQ(1, wide->GetValue());
  EXPECT_EQ(wide, wide->GetThumb()->GetParent());
}

}  // namespace
}  // namespace LS50

// The comic player's key frames and parent waits on an XML description,
// stepped by hand (16 ms per update).
#include <gtest/gtest.h>

#include "core/files/file.h"
#include "core/files/file_test_folder.h"
#include "cutscenes/comics_player.h"

namespace {

// "sky" fades out to -1 in eight updates; "cart" waits for it, then fades in and
// moves right and down along its line; "title" names no parent that exists;
// "still" names an empty parent; "up" has a purely vertical move.
const char kPage[] = R"(<Sprites>
  <Sprite file="images/none.png" name="sky" x="10" y="10" a="1">
    <Alpha a2="-1" da="-0.25" start_time="0" end_time="0"/>
  </Sprite>
  <Sprite file="images/none.png" name="cart" parent_dead="sky" x="100" y="100">
    <Alpha a2="1" da="0.5" start_time="0.1" end_time="0"/>
    <Move x2="50" y2="200" dx="10" start_time="0.05" end_time="0"/>
    <Scale s2="2" ds="5" start_time="0.05" end_time="0"/>
  </Sprite>
  <Sprite file="images/none.png" name="title" parent_dead="nobody" x="0" y="0" a="0">
    <Alpha a2="1" da="0.25" start_time="0" end_time="0.05"/>
  </Sprite>
  <Sprite file="images/none.png" name="" parent_dead="" x="0" y="0" a="0">
    <Alpha a2="1" da="1" start_time="0" end_time="0"/>
  </Sprite>
  <Sprite file="images/none.png" name="up" x="10" y="10" a="1">
    <Move x2="10" y2="300" dx="5" start_time="0" end_time="0"/>
  </Sprite>
</Sprites>)";

class ComicsPlayer : public ::testing::Test {
 protected:
  ComicsPlayer() {
    folders.Write("assets/comics/page.xml", kPage);
    LS50::TFile::BuildResourceMap();
    comics.Load("comics/page.xml");
  }
  const TComics::sLayer& Layer(size_t i) const { return comics.GetLayers()[i]; }
  qmtest::TTestFolders folders;
  TComics comics;
};

TEST_F(ComicsPlayer, ReadsLayersInOrderWithTheirStartValues) {
  ASSERT_EQ(5u, comics.GetLayers().size());
  EXPECT_EQ("cart", Layer(1).name);
  EXPECT_FLOAT_EQ(0, Layer(1).alpha.value) << "a missing alpha starts invisible";
  EXPECT_FLOAT_EQ(-10, Layer(1).xSteps[0]) << "a target left of x moves left";
  EXPECT_FLOAT_EQ(20, Layer(1).ySteps[0]) << "along the line to the target";
  EXPECT_FLOAT_EQ(0, Layer(4).ySteps[0]) << "a vertical move divides by nothing";
  comics.Load("comics/missing.xml");
  EXPECT_EQ(5u, comics.GetLayers().size());
}

TEST_F(ComicsPlayer, AChildWaitsUntilItsParentIsGoneThenPlaysItsKeyFrames) {
  auto steps = [this](int count) {
    for (int i = 0; i < count; ++i) comics.Step(16);
  };
  steps(1);
  EXPECT_FLOAT_EQ(0.75f, Layer(0).alpha.value);
  EXPECT_FLOAT_EQ(100, Layer(1).x) << "waits while the parent is on screen";
  EXPECT_FLOAT_EQ(1, Layer(1).scale.value);
  steps(7);  // 128 ms: the parent is gone after 112 ms on screen
  EXPECT_FLOAT_EQ(-1, Layer(0).alpha.value);
  EXPECT_TRUE(Layer(0).gone);
  EXPECT_FLOAT_EQ(1, Layer(1).scale.value);
  steps(3);  // 176 ms: 50 ms after the parent went
  EXPECT_FLOAT_EQ(2, Layer(1).scale.value) << "an overshooting step lands on its target";
  EXPECT_FLOAT_EQ(100, Layer(1).x);
  EXPECT_FLOAT_EQ(0, Layer(1).alpha.value);
  steps(3);  // 224 ms: 100 ms after
  EXPECT_FLOAT_EQ(0.5f, Layer(1).alpha.value);
  EXPECT_FLOAT_EQ(100, Layer(1).x) << "a move waits for the parent's time twice";
  steps(4);  // 288 ms: 50 ms plus 112 ms after
  EXPECT_FLOAT_EQ(90, Layer(1).x);
  EXPECT_FLOAT_EQ(120, Layer(1).y);
  EXPECT_FLOAT_EQ(1, Layer(1).alpha.value);
  steps(4);
  EXPECT_FLOAT_EQ(50, Layer(1).x);
  EXPECT_FLOAT_EQ(200, Layer(1).y);
}

TEST_F(ComicsPlayer, UnknownAndEmptyParentsNeverHoldALayer) {
  comics.Step(16);
  EXPECT_FLOAT_EQ(0.25f, Layer(2).alpha.value);
  for (int i = 0; i < 5; ++i) comics.Step(16);
  EXPECT_FLOAT_EQ(0.75f, Layer(2).alpha.value) << "no change after its end time";
  EXPECT_FLOAT_EQ(1, Layer(3).alpha.value) << "a nameless parent does not make it wait for itself";
}

}  // namespace

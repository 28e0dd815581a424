// The real program on the demo content, headless with synthetic input: the
// main script's dialog appears over the screen window, a click on its swatch
// is logged, a click on OK (or Escape) closes it and the script goes on.
#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

// The dialog's panel is 400 by 260, centred on the 1024 by 768 screen.
const int kPanelX = 312, kPanelY = 254;

std::string Click(int atMs, int x, int y) {
  const std::string at = std::to_string(x) + "," + std::to_string(y);
  return std::to_string(atMs) + ":down:" + at + ";" + std::to_string(atMs + 20) + ":up:" + at + ";";
}

void ExpectPixel(const std::string& snapshot, int x, int y, const int rgb[3], int tolerance = 1) {
  int width = 0, height = 0;
  uint8_t pixel[4];
  ASSERT_TRUE(GameRun::ReadPixel(snapshot, x, y, &width, &height, pixel));
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgb[i], pixel[i], tolerance) << x << "," << y << " channel " << i;
}

// The bare screen: transparent black.
const int kBackground[3] = {0, 0, 0};
// The generated pictures: the panel's border, the middle of the lantern
// (a JPEG, so near its colour), the middle of the OK button's normal image.
const int kPanel[3] = {216, 176, 96};
const int kSwatch[3] = {224, 176, 64};
const int kOk[3] = {106, 90, 58};
// Text colours of the dialog's script.
const int kWhite[3] = {255, 255, 255};
const int kTitleInk[3] = {60, 36, 16};
const int kRedInk[3] = {192, 48, 32};
const int kThumb[3] = {224, 176, 64};

struct TRect {
  int left, top, right, bottom;
};

bool AnyPixelNear(const std::string& snapshot, const TRect& r, const int rgb[3], int tolerance) {
  return GameRun::AnyPixelNearIn(snapshot, r.left, r.top, r.right, r.bottom, rgb, tolerance);
}

TEST_F(GameRun, DemoDialogAppearsOverTheScreenWindow) {
  const std::string snapshot = mTemp + "/dialog.png";
  const TRunResult run = Start(mProgram, "1600:close", snapshot);
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_NE(std::string::npos, run.log.find("mainloop: dialog open"));
  ExpectPixel(snapshot, 100, 100, kBackground);
  ExpectPixel(snapshot, kPanelX + 5, kPanelY + 250, kPanel);
  ExpectPixel(snapshot, kPanelX + 100, kPanelY + 130, kSwatch, 12);
  ExpectPixel(snapshot, kPanelX + 240, kPanelY + 215, kOk, 2);
  // The spinning cube model in its window at the top right: its top face
  // (magenta) is tipped towards the viewer.
  const int kCubeTop[3] = {192, 64, 192};
  EXPECT_TRUE(AnyPixelNear(snapshot, TRect{840, 24, 1000, 184}, kCubeTop, 2));
  // The Collada models: the crate's wooden planks beside the cube, the
  // figure's red shirt at the bottom right.
  const int kWood[3] = {125, 82, 39}, kShirt[3] = {160, 58, 38};
  EXPECT_TRUE(AnyPixelNear(snapshot, TRect{700, 24, 840, 164}, kWood, 30));
  EXPECT_TRUE(AnyPixelNear(snapshot, TRect{850, 560, 1010, 740}, kShirt, 30));
  // Text: the OK label's white ink in the button's middle, the title's dark
  // ink in the title bar, the body's highlighted words in their colour.
  EXPECT_TRUE(AnyPixelNear(snapshot, TRect{kPanelX + 280, kPanelY + 205, kPanelX + 320, kPanelY + 225}, kWhite, 40));
  EXPECT_TRUE(AnyPixelNear(snapshot, TRect{kPanelX + 28, kPanelY + 25, kPanelX + 200, kPanelY + 55}, kTitleInk, 40));
  EXPECT_TRUE(AnyPixelNear(snapshot, TRect{kPanelX + 190, kPanelY + 84, kPanelX + 385, kPanelY + 140}, kRedInk, 40));
  // Below the panel: the name entry's text, the volume slider's thumb at 0.7.
  EXPECT_TRUE(AnyPixelNear(snapshot, TRect{kPanelX + 76, 538, kPanelX + 220, 566}, kWhite, 40));
  EXPECT_TRUE(AnyPixelNear(snapshot, TRect{kPanelX + 328, 543, kPanelX + 346, 561}, kThumb, 24));
  // The sparks' particle window under the lantern picture: bright warm
  // pixels where the panel is dark brown.
  const int kSpark[3] = {250, 225, 160};
  EXPECT_TRUE(AnyPixelNear(snapshot, TRect{kPanelX + 40, kPanelY + 172, kPanelX + 160, kPanelY + 252}, kSpark, 60));
}

TEST_F(GameRun, OkButtonShowsItsHoverAndPressedPictures) {
  // The button's picture brightened under the pointer, darkened while held.
  struct {
    const char* events;
    int rgb[3];
  } const cases[] = {{"1200:move:600,470;1600:close", {133, 113, 73}},
                     {"1200:move:600,470;1300:down:600,470;1600:close", {80, 68, 44}}};
  for (const auto& c : cases) {
    const std::string snapshot = mTemp + "/ok_state.png";
    const TRunResult run = Start(mProgram, c.events, snapshot);
    SCOPED_TRACE(run.log);
    ASSERT_EQ(0, run.exitCode);
    ExpectPixel(snapshot, kPanelX + 240, kPanelY + 215, c.rgb, 2);
  }
}

TEST_F(GameRun, AnimatedSpriteBesideTheDialogChangesFrames) {
  // The walker (64 x 128 at 160, 320) shows another box of the frame sheet
  // at another time; each box has a hue of its own. Its loop lasts 1.5 s
  // (eight frames of 150 ms and a rest of 300 ms on the last): 0.7 s apart
  // two frames differ wherever the loop stands.
  uint8_t seen[2][4];
  const char* const closes[2] = {"1600:close", "2300:close"};
  for (int i = 0; i < 2; ++i) {
    const std::string snapshot = mTemp + "/walker" + std::to_string(i) + ".png";
    const TRunResult run = Start(mProgram, closes[i], snapshot);
    SCOPED_TRACE(run.log);
    ASSERT_EQ(0, run.exitCode);
    int width = 0, height = 0;
    ASSERT_TRUE(GameRun::ReadPixel(snapshot, 192, 384, &width, &height, seen[i]));
    EXPECT_GT(std::abs(int(seen[i][0]) - kBackground[0]) + std::abs(int(seen[i][1]) - kBackground[1]), 60) << i;
  }
  int difference = 0;
  for (int c = 0; c < 3; ++c) difference += std::abs(int(seen[0][c]) - int(seen[1][c]));
  EXPECT_GT(difference, 60);
}

TEST_F(GameRun, DemoDialogLogsASwatchClickAndClosesOnOk) {
  const std::string snapshot = mTemp + "/closed.png";
  const std::string events = Click(1500, kPanelX + 100, kPanelY + 130) +
                             Click(1700, kPanelX + 300, kPanelY + 215) + "3000:close";
  const TRunResult run = Start(mProgram, events, snapshot);
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  // The dialog's pictures and sound load as one group before it opens.
  const char* const lines[] = {"mainloop: 60 frames",
                               "Assets of scripts/dialog_assets.lua (dialog): 4 files, 1 atlases",
                               "mainloop: dialog open",
                               "mainloop: message swatch clicked", "mainloop: dialog closed with ok",
                               "mainloop: still running"};
  size_t at = 0;
  for (const char* line : lines) {
    at = run.log.find(line, at);
    EXPECT_NE(std::string::npos, at) << line;
    if (at == std::string::npos) break;
  }
  ExpectPixel(snapshot, 512, 384, kBackground);  // the dialog is gone
}

TEST_F(GameRun, TypingEditsThePlayerNameAtTheCaret) {
  const std::string snapshot = mTemp + "/typed.png";
  const TRunResult run =
      Start(mProgram, "1500:text:ce;1600:key:Backspace;1650:key:Left;1700:text:X;2200:close", snapshot);
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  const char* const lines[] = {"mainloop: player_name is Adac\n", "mainloop: player_name is Adace",
                               "mainloop: player_name is Adac\n", "mainloop: player_name is AdaXc"};
  size_t at = 0;
  for (const char* line : lines) {
    at = run.log.find(line, at);
    EXPECT_NE(std::string::npos, at) << line;
    if (at == std::string::npos) break;
  }
}

TEST_F(GameRun, DemoDialogClosesOnEscape) {
  const TRunResult run = Start(mProgram, "1500:key:Escape;2200:close", "");
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_NE(std::string::npos, run.log.find("mainloop: dialog closed with cancel"));
}

// The game buttons beside the panel: a click on the checked choice changes
// nothing, one on the other choice is posted to the main script.
TEST_F(GameRun, DemoChoiceButtonsPostTheNewChoice) {
  const std::string snapshot = mTemp + "/choice.png";
  const TRunResult run = Start(mProgram, Click(1500, 840, 345) + Click(1700, 840, 405) + "2000:move:600,700;2200:close",
                               snapshot);
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ(std::string::npos, run.log.find("demo_regular chosen"));
  EXPECT_NE(std::string::npos, run.log.find("mainloop: message demo_expert chosen"));
  // The checked choice shows the lighter look.
  int width = 0, height = 0;
  uint8_t regular[4], expert[4];
  ASSERT_TRUE(GameRun::ReadPixel(snapshot, 770, 335, &width, &height, regular));
  ASSERT_TRUE(GameRun::ReadPixel(snapshot, 770, 395, &width, &height, expert));
  EXPECT_GT(expert[0], regular[0] + 10);
}

// Over the zone beside the dialog the pointer becomes the magnifier (a
// lens centred on the pointer) and a tooltip appears beside it.
TEST_F(GameRun, PointerTakesTheZonesShapeAndTooltip) {
  const std::string snapshot = mTemp + "/zone.png";
  const TRunResult run = Start(mProgram, "1500:move:180,390;1600:move:190,400;1700:move:192,402;3000:close", snapshot);
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  const int lens[3] = {192, 224, 255};
  ExpectPixel(snapshot, 192, 402, lens, 8);
  // The tooltip's white text lies right below and beside the pointer.
  int width = 0, height = 0, bright = 0;
  for (int y = 434; y < 452; ++y)
    for (int x = 224; x < 330; ++x) {
      uint8_t p[4];
      ASSERT_TRUE(GameRun::ReadPixel(snapshot, x, y, &width, &height, p));
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++bright;
    }
  EXPECT_GT(bright, 40);
}

// The game draws its own pointer over every window, its tip at the pointer,
// in the normal look and, while the button is down, in the pressed look.
TEST_F(GameRun, TheGameDrawsItsOwnPointer) {
  const struct {
    const char* events;
    int rgb[3];
  } cases[] = {{"1000:move:190,590;1100:move:200,600;1500:close", {244, 228, 184}},
               {"1000:move:190,590;1100:move:200,600;1300:down:200,600;1500:close", {171, 160, 129}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.events);
    const std::string snapshot = mTemp + "/pointer.png";
    const TRunResult run = Start(mProgram, c.events, snapshot);
    EXPECT_EQ(0, run.exitCode);
    ExpectPixel(snapshot, 203, 613, c.rgb, 2);
    ExpectPixel(snapshot, 197, 597, kBackground);  // above and left of the tip
  }
}

// After the dialog, launched tasks move a picture along the top of the
// screen while they fade and shrink it: at first it is near its start, two
// seconds later at its destination, smaller and darker.
TEST_F(GameRun, LaunchedTasksMoveFadeAndScaleAPicture) {
  const std::string early = mTemp + "/tasks_early.png", late = mTemp + "/tasks_late.png";
  ASSERT_EQ(0, Start(mProgram, "1500:key:Escape;2000:close", early).exitCode);
  ASSERT_EQ(0, Start(mProgram, "1500:key:Escape;3400:close", late).exitCode);
  uint8_t startEarly[4], startLate[4], endLate[4], rimLate[4];
  int width = 0, height = 0;
  ASSERT_TRUE(GameRun::ReadPixel(early, 760, 110, &width, &height, startEarly));
  ASSERT_TRUE(GameRun::ReadPixel(late, 760, 110, &width, &height, startLate));
  ASSERT_TRUE(GameRun::ReadPixel(late, 928, 110, &width, &height, endLate));
  ASSERT_TRUE(GameRun::ReadPixel(late, 928, 134, &width, &height, rimLate));
  EXPECT_GT(startEarly[0], 150);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(kBackground[i], startLate[i], 1);
    EXPECT_NEAR(kBackground[i], rimLate[i], 1);  // half size: the rim is gone
  }
  EXPECT_GT(endLate[0], kBackground[0] + 40);
  EXPECT_LT(endLate[0], startEarly[0] - 40);  // faded
}

}  // namespace

// The quit dialog over the demo dialog: "Yes" ends the game long before the
// window's own close event.
TEST_F(GameRun, QuitDialogYesEndsTheGame) {
  const std::string events = "2000:move:160,35;" + Click(2100, 160, 35) + "2200:move:444,417;3000:move:443,416;" +
                             Click(3100, 443, 416) + "3200:move:444,417;9000:close";
  const TRunResult run = Start(mProgram, events, "");
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_LT(run.gameMs, 6000u);
  EXPECT_GT(run.gameMs, 3000u);
}

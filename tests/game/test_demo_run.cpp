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

const int kBackground[3] = {23, 41, 69};
// The generated pictures: the panel's border, the middle of the lantern
// (a JPEG, so near its colour), the middle of the OK button's normal image.
const int kPanel[3] = {216, 176, 96};
const int kSwatch[3] = {224, 176, 64};
const int kOk[3] = {106, 90, 58};

TEST_F(GameRun, DemoDialogAppearsOverTheScreenWindow) {
  const std::string snapshot = mTemp + "/dialog.png";
  const TRunResult run = Start(mProgram, "1600:close", snapshot);
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_NE(std::string::npos, run.log.find("mainloop: dialog open"));
  ExpectPixel(snapshot, 100, 100, kBackground);
  ExpectPixel(snapshot, kPanelX + 5, kPanelY + 250, kPanel);
  ExpectPixel(snapshot, kPanelX + 100, kPanelY + 130, kSwatch, 12);
  ExpectPixel(snapshot, kPanelX + 300, kPanelY + 215, kOk, 2);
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

TEST_F(GameRun, DemoDialogClosesOnEscape) {
  const TRunResult run = Start(mProgram, "1500:key:Escape;2200:close", "");
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_NE(std::string::npos, run.log.find("mainloop: dialog closed with cancel"));
}

}  // namespace

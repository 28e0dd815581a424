// The real program on the demo content: after the demo dialog closes, the
// main script plays the generated movie centred on the screen.
#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

TEST_F(GameRun, DemoMoviePlaysCentredAfterTheDialog) {
  const std::string snapshot = mTemp + "/movie.png";
  const TRunResult run = Start(mProgram, "1500:key:Escape;4500:close", snapshot);
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_NE(run.log.find("mainloop: movie started"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("Ogg logical stream 7e0 is Theora 320x240 25.00 fps video"), std::string::npos) << run.log;
  // The 320x240 picture's still quarters, centred on the 1024x768 screen.
  struct TProbe {
    int x, y;
    int rgb[3];
  };
  const TProbe probes[] = {
      {352 + 80, 264 + 30, {255, 0, 0}},
      {352 + 240, 264 + 30, {0, 255, 0}},
      {352 + 80, 264 + 210, {0, 0, 255}},
      {352 + 240, 264 + 210, {255, 255, 255}},
  };
  for (const TProbe& p : probes) {
    int width = 0, height = 0;
    uint8_t pixel[4];
    ASSERT_TRUE(GameRun::ReadPixel(snapshot, p.x, p.y, &width, &height, pixel));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.rgb[i], pixel[i], 12) << p.x << "," << p.y << " channel " << i;
  }
}

}  // namespace

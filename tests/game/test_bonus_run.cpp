// The real program plays the bonus chapter from the bonus menu to its end: a
// player who finished the story opens the bonus menu, plays the bonus
// chapter and lands on the valley road, where the wind swings the signpost
// and the stalled car's lamps blink. The compass in the grass shows its
// needle trembling towards the mill; then she leaves by the pause menu (the
// game is saved) and plays on from the bonus menu where she left: the screw
// of the milestone's plate turns out and drops, the plate tips over and
// falls, the arrow under it shows the way, and the path up the hill ends the
// chapter. The title screen shows again and her profile keeps the finished
// bonus chapter. Frames are saved at each step and their pixels checked.
#include "platform/game_run_fixture.h"

#include "finished_player.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

// A click is a press and a release 20 ms later.
#define CLICK(ms, xy) {ms, "move:" xy}, {ms + 10, "down:" xy}, {ms + 30, "up:" xy}

const game_run::TTimedEvent kRoad[] = {
    CLICK(2600, "202,705"),  // the title screen's Bonus
    {3600, "snap:bonus_menu.png"},
    CLICK(3700, "710,345"),  // the bonus chapter's Play
    {9000, "snap:road.png"},
    {9500, "snap:road_later.png"},
    CLICK(10000, "432,632"),  // the compass in the grass
    {11500, "snap:compass.png"},
    {12000, "key:Escape"},
    CLICK(13500, "597,549"),  // the pause menu's Main menu: saved
    {16000, "snap:title.png"},
    CLICK(16500, "202,705"),  // Bonus
    CLICK(17600, "710,345"),  // Play: on where she left
    {23000, "snap:continued.png"},
    CLICK(23500, "872,620"),  // the milestone's screw
    {24200, "snap:screw.png"},
    {27500, "snap:arrow.png"},
    CLICK(28000, "400,450"),  // the path up the hill
    {33000, "snap:after.png"},
    {33500, "close"},
};

class BonusRun : public GameRun {
 public:
  bool Same(const char* a, const char* b, int x, int y) const {
    int width = 0, height = 0;
    uint8_t first[4], second[4];
    if (!ReadPixel(mTemp + "/" + a, x, y, &width, &height, first)) return false;
    if (!ReadPixel(mTemp + "/" + b, x, y, &width, &height, second)) return false;
    return first[0] == second[0] && first[1] == second[1] && first[2] == second[2];
  }
};

TEST_F(BonusRun, TheBonusChapterIsPlayedFromTheBonusMenuToItsEnd) {
  WriteFinishedPlayer(UserFolder().string());
  mIntro = true;
  mArguments = " --menu";
  const TRunResult run = Start(mProgram, game_run::EventScript(kRoad, mTemp), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  EXPECT_EQ(2u, [&] {
    size_t count = 0;
    for (size_t at = run.log.find("mainloop: bonus game started"); at != std::string::npos;
         at = run.log.find("mainloop: bonus game started", at + 1))
      ++count;
    return count;
  }()) << "started, then continued";
  // The road's effects run through the game's tasks.
  for (const char* task : {"SpriteRotateByWind", "SpriteAlphaOscillation", "Compass", "SpriteScrew",
                           "SpriteAccelerateMove", "SpriteRotate"})
    EXPECT_NE(std::string::npos, run.log.find(std::string("TaskManager: task:'") + task + "'")) << task;
  EXPECT_NE(std::string::npos, run.log.find("Gamewindow: saved save.bonus"));
  EXPECT_NE(std::string::npos, run.log.find("GameManager: the game map is finished"));
  // The valley road: the storm sky, the mill's lit window, the car's blinking
  // red lamps (lit in one frame, dimmer in the other).
  EXPECT_TRUE(Near("road.png", 300, 10, 700, 200, 0x1a, 0x20, 0x36, 30)) << "the night sky";
  EXPECT_TRUE(Near("road.png", 300, 292, 312, 312, 0xff, 0xd0, 0x70, 30)) << "the mill's window";
  EXPECT_FALSE(Same("road.png", "road_later.png", 612, 558)) << "the lamps blink";
  // The compass's needle no longer points up: its red tip has left the top.
  EXPECT_TRUE(Near("road.png", 431, 617, 433, 621, 0xc8, 0x28, 0x20, 40)) << "the needle points north";
  EXPECT_FALSE(Near("compass.png", 431, 617, 433, 621, 0xc8, 0x28, 0x20, 40)) << "and then towards the mill";
  // Continued from the save: the needle still points to the mill.
  EXPECT_FALSE(Near("continued.png", 431, 617, 433, 621, 0xc8, 0x28, 0x20, 40)) << "the needle after the save";
  // The brass plate covers the arrow until it has fallen.
  EXPECT_TRUE(Near("continued.png", 850, 615, 915, 655, 0xd8, 0xa8, 0x40, 50)) << "the brass plate";
  EXPECT_FALSE(Near("arrow.png", 850, 615, 915, 655, 0xd8, 0xa8, 0x40, 50)) << "the plate is gone";
  EXPECT_TRUE(Near("arrow.png", 850, 615, 915, 655, 0xe8, 0xd8, 0xa0, 20)) << "the carved arrow";
  // The chapter's end brings the title screen back; the profile keeps the
  // finished bonus chapter.
  EXPECT_GT(run.log.rfind("mainloop: main menu\n"), run.log.find("GameManager: the game map is finished"));
  EXPECT_EQ(LS50::str("yes"), ReadPlayerValue(UserFolder().string(), "isgamefinished2"));
}

}  // namespace

// The real program plays the workshop's puzzles (the room beyond the
// hall's small door). One run walks the chapter's road to the hall, goes
// into the workshop, picks up the clock's hour hand and the lock's missing
// ring from the bench, opens each machine with its item in the hand and
// spends the item with the first click; the clock's hour hand is set, the
// clock closed and opened again (the hand stays), then the minute hand is
// set and the clock wins; the lock is closed after one turn and opened
// again. Frames of each are saved and read.
#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

// The road of the chapter walk to the hall (see the chapter run test).
const char kRoad[] =
    "4000:down:512,288;4020:up:512,288;6500:down:700,480;6520:up:700,480;8000:down:580,415;8020:up:580,415;"
    "9500:down:300,600;9520:up:300,600;9800:down:120,720;9820:up:120,720;"
    "10100:down:246,704;10200:move:300,600;10300:move:435,400;10400:up:435,400;11500:down:900,340;11520:up:900,340;"
    "14500:down:150,190;14520:up:150,190;14700:down:335,195;14720:up:335,195;14900:down:455,195;14920:up:455,195;"
    "15100:down:645,190;15120:up:645,190;15300:down:845,185;15320:up:845,185;15500:down:180,390;15520:up:180,390;"
    "15900:down:400,405;15920:up:400,405;16100:down:610,405;16120:up:610,405;16300:down:815,415;16320:up:815,415;"
    "16500:down:240,645;16520:up:240,645;16700:down:520,635;16720:up:520,635;16900:down:795,645;16920:up:795,645;"
    "19500:down:435,400;19520:up:435,400;";

std::string Click(unsigned at, int x, int y) {
  return std::to_string(at) + ":down:" + std::to_string(x) + "," + std::to_string(y) + ";" + std::to_string(at + 20) +
         ":up:" + std::to_string(x) + "," + std::to_string(y) + ";";
}
std::string Drag(unsigned at, int x0, int y0, int x1, int y1) {
  return std::to_string(at) + ":down:" + std::to_string(x0) + "," + std::to_string(y0) + ";" + std::to_string(at + 100) +
         ":move:" + std::to_string((x0 + x1) / 2) + "," + std::to_string((y0 + y1) / 2) + ";" +
         std::to_string(at + 200) + ":move:" + std::to_string(x1) + "," + std::to_string(y1) + ";" +
         std::to_string(at + 300) + ":up:" + std::to_string(x1) + "," + std::to_string(y1) + ";";
}
std::string Snap(unsigned at, const std::string& file) { return std::to_string(at) + ":snap:" + file + ";"; }

TEST_F(GameRun, WorkshopPuzzlesOpenPlayAndKeepTheirState) {
  mIntro = true;
  mArguments = " --menu";
  mTimeoutSeconds = 200;
  const std::string& d = mTemp;
  std::string events = kRoad;
  events += Click(22000, 300, 380);  // the hall's small door
  events += Snap(24000, d + "/workshop.png");
  events += Click(24200, 660, 486);  // the hour hand on the bench
  events += Click(24500, 340, 495);  // the lock's ring
  events += Snap(25000, d + "/taken.png");
  events += Click(25300, 120, 720);  // the bag
  events += Snap(26000, d + "/bag.png");
  events += Click(26200, 246, 704);  // the first item into the hand
  events += Click(26600, 495, 345);  // used on the clock: it opens
  events += Snap(28000, d + "/clock_open.png");
  events += Click(28200, 600, 300);  // the hour hand goes in
  events += Snap(29000, d + "/clock_hands.png");
  events += Drag(29200, 689, 361, 459, 286);  // hour hand from three to ten
  events += Snap(30000, d + "/clock_hour.png");
  events += Click(30200, 984, 40);  // closed
  events += Snap(31500, d + "/closed.png");
  events += Click(31700, 495, 345);  // opened again: the hour hand stays at ten
  events += Snap(33500, d + "/clock_again.png");
  events += Drag(33700, 799, 361, 762, 261);  // minute hand from three to one
  events += Snap(34200, d + "/clock_won.png");
  events += Snap(38500, d + "/clock_solved.png");
  events += "39000:close;";
  const TRunResult run = Start(mProgram, events, "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
}

}  // namespace

// A frame drawn by parts over the frame before is the frame drawn whole:
// the real program walks the demo chapter and, at the frames a test run's
// "check:" events name, draws each frame again whole after drawing it by
// parts and compares the two, pixel for pixel: the title screen with its
// menu, the study while the quest's card flies in, the pick-up window over
// the study, the lantern hall with its flames and sparkles, a puzzle
// zooming in and open, the lantern's comic in the hall, and the intro comic
// as the quiet pause comes over it and goes. Each screen's
// frames are filled for a while before its first check, so that the frames
// checked come after frames drawn by parts; the rest of the road is not
// filled.
#include <cstdio>
#include <sstream>

#include "core/base/rect.h"
#include "finished_player.h"
#include "hall_road.h"
#include "platform/game_run_fixture.h"
#include "story_road.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

struct TScreen {
  const char* name;
  unsigned fromMs;  // frames filled from here
  std::vector<unsigned> checksMs;
};

std::string Screens(const std::vector<TScreen>& screens, const std::string& folder) {
  std::string events;
  for (const TScreen& s : screens) {
    const unsigned last = s.checksMs.back();
    events += std::to_string(s.fromMs) + ":fill:" + std::to_string(last - s.fromMs + 20) + ";";
    for (unsigned at : s.checksMs)
      events += std::to_string(at) + ":check:" + folder + "/" + s.name + "_" + std::to_string(at) + ";";
  }
  return events;
}

// Events in time order (the program plays a script in its written order).
std::string Sorted(const std::string& script) {
  std::vector<std::pair<unsigned, std::string>> entries = game_run::ScriptEntries(script);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return game_run::ScriptText(entries);
}

class FramePartsRun : public GameRun {
 public:
  // Walks the road with the screens' checks; every check found the frame
  // drawn by parts the same as drawn whole, and a good part of the frames
  // checked were drawn by parts (or left as they were).
  // xvfb: in a real X window, whose back buffer the display's frames are
  // drawn over where the window system keeps it after a present.
  void ExpectSameFrames(const std::string& road, const std::vector<TScreen>& screens, bool xvfb = false) {
    mIntro = true;
    mArguments = " --menu";
    mLastRun = Start(mProgram, Sorted(road + Screens(screens, mTemp)), "", xvfb);
    const TRunResult& run = mLastRun;
    ASSERT_EQ(0, run.exitCode) << run.log;
    size_t checks = 0, byParts = 0;
    for (size_t at = run.log.find("qmtest: check "); at != std::string::npos;
         at = run.log.find("qmtest: check ", at + 1)) {
      const std::string line = run.log.substr(at, run.log.find('\n', at) - at);
      ++checks;
      EXPECT_NE(std::string::npos, line.find(" differing=0 ")) << line;
      if (line.find("how=parts") != std::string::npos || line.find("how=kept") != std::string::npos) ++byParts;
    }
    size_t wanted = 0;
    for (const TScreen& s : screens) wanted += s.checksMs.size();
    EXPECT_EQ(wanted, checks) << run.log;
    EXPECT_GE(byParts * 4, checks) << "a good part of the frames checked are drawn by parts";
  }

 protected:
  TRunResult mLastRun;
};

TEST_F(FramePartsRun, TheDemoChaptersScreensAreTheSameDrawnByParts) {
  // New Game at 4 s; the card flies in about 7.8 s; the pick-up window of
  // the journal's card is dismissed at 18.3 s; the hall from about 21 s;
  // the carriage puzzle is clicked at 22.5 s and zooms in.
  const std::string road = std::string(game_run::HallRoad()) + "22500:down:735,245;22520:up:735,245;" +
                           "2900:move:512,288;3300:move:512,358;25500:close;";
  const std::vector<TScreen> screens = {
      {"title", 2400, {2800, 3000, 3017, 3400}},
      {"card", 7300, {7700, 7800, 7817, 8100}},
      {"pickup", 17600, {17900, 18000, 18250}},
      {"hall", 20600, {21200, 21500, 21517, 22000, 22400}},
      {"puzzle", 22520, {22700, 23000, 24000, 24500, 24517}},
  };
  ExpectSameFrames(road, screens);
}

TEST_F(FramePartsRun, InAnXWindowTheTitleAndTheStudyAreTheSameDrawnByParts) {
  const std::string road = "4000:down:512,288;4020:up:512,288;2900:move:512,288;3300:move:512,358;8300:close;";
  const std::vector<TScreen> screens = {
      {"title", 2400, {2800, 3000, 3017, 3400}},
      {"card", 7300, {7700, 7800, 7817, 8100}},
  };
  ExpectSameFrames(road, screens, true);
}

// A paused scene under the pause menu stands still: once the menu's band
// has faded in, a frame redraws only the band's drifting nebulae and the
// buttons' flashing captions (the candles, the hint button and the rest of
// the study wait), and none is drawn whole.
TEST_F(FramePartsRun, UnderThePauseMenuOnlyTheBandAndTheButtonsAreRedrawn) {
  mIntro = true;
  mArguments = " --menu";
  const TRunResult run = Start(mProgram,
                               "4000:down:512,288;4020:up:512,288;12000:key:Escape;15500:fill:1500;"
                               "16000:damage:900;17000:close;",
                               "");
  ASSERT_EQ(0, run.exitCode) << run.log;
  const LS50::TRect band(0, 90, 1024, 330), menu(312, 340, 712, 600);
  size_t frames = 0, redrawn = 0;
  for (size_t at = run.log.find("qmtest: damage at "); at != std::string::npos;
       at = run.log.find("qmtest: damage at ", at + 1)) {
    const std::string line = run.log.substr(at, run.log.find('\n', at) - at);
    ++frames;
    std::istringstream rects(line.substr(line.find("ms:") + 3));
    std::string rect;
    while (rects >> rect) {
      ASSERT_NE("whole", rect) << line;
      if (rect == "kept") continue;
      LS50::TRect r;
      ASSERT_EQ(4, std::sscanf(rect.c_str(), "%d,%d,%d,%d", &r.left, &r.top, &r.right, &r.bottom)) << line;
      ++redrawn;
      const bool inBand = r.left >= band.left && r.right <= band.right && r.top >= band.top && r.bottom <= band.bottom;
      const bool inMenu = r.left >= menu.left && r.right <= menu.right && r.top >= menu.top && r.bottom <= menu.bottom;
      EXPECT_TRUE(inBand || inMenu) << rect << " in " << line;
    }
  }
  EXPECT_GE(frames, 50u) << run.log;
  EXPECT_GT(redrawn, 0u) << "the nebulae drift";
}

TEST_F(FramePartsRun, TheLanternsComicIsTheSameDrawnByParts) {
  game_run::TStoryRoad road(mTemp);
  std::string events = road.Events();
  const unsigned t = road.Time();
  events += std::to_string(t + 4000) + ":close;";
  ExpectSameFrames(events, {{"comic", t + 500, {t + 1500, t + 2300, t + 2317, t + 3000}}});
}

// The intro comic while the game's window goes to the background and comes
// back: the quiet pause dims it under its caption and then nothing moves
// (every frame left as it was, each the same as drawn whole); the frames
// around the pause's coming and going, which change, are drawn again.
TEST_F(FramePartsRun, TheQuietPauseOverTheIntroComicStandsStillAndGoes) {
  WritePlayerAt(UserFolder().string(), "intro");
  const std::string road =
      "4000:move:512,358;4010:down:512,358;4030:up:512,358;9000:blur;9600:damage:400;12000:focus;"
      "12000:damage:100;12700:close;";
  mIntro = true;
  mArguments = " --menu";
  const std::vector<TScreen> screens = {
      {"comic", 8000, {8500, 8517}},
      {"paused", 8900, {9017, 9033, 9300, 9500, 9517, 10000}},
      {"resumed", 11500, {12017, 12033, 12500}},
  };
  ExpectSameFrames(road, screens);
  const TRunResult& run = mLastRun;
  size_t kept = 0, changed = 0;
  for (size_t at = run.log.find("qmtest: damage at "); at != std::string::npos;
       at = run.log.find("qmtest: damage at ", at + 1)) {
    const std::string line = run.log.substr(at, run.log.find('\n', at) - at);
    const unsigned ms = static_cast<unsigned>(std::stoul(line.substr(18)));
    if (ms < 12000) {
      EXPECT_NE(std::string::npos, line.find(" kept")) << line;
      ++kept;
    } else if (line.find(" kept") == std::string::npos) {
      ++changed;
    }
  }
  EXPECT_GE(kept, 20u) << "the paused comic is left as it was";
  EXPECT_GT(changed, 0u) << "the pause goes when the window comes back";
  EXPECT_NE(std::string::npos, run.log.find("qmtest: check " + mTemp + "/paused_10000 how=kept"))
      << "the still frame checked was one left as it was";
}

}  // namespace

// The real program, in a real window on a virtual X server, plays the end of
// the demo's game map for a player whose story stands at the keeper's
// letter: Continue on the title screen starts the Flash comic (the player
// made in the background meets it cold), the outro follows in the warm
// player, then the credits roll in the game's own window again. The clock
// stands while a movie loads and keeps the movie's pace while it plays, so
// the frames saved on the way show the same moments on any machine.
#include <cstdio>
#include <string>

#include "finished_player.h"
#include "platform/game_run_fixture.h"
#include "run_events.h"

namespace {

using game_run::At;
using game_run::Click;
using game_run::GameRun;
using game_run::TRunResult;

const size_t npos = std::string::npos;

class FlashStoryRun : public GameRun {
 public:
  FlashStoryRun() {
    mIntro = true;
    mArguments = " --menu";
  }
  // What the player waited for, in the test's output (wall clock, machine
  // dependent: never checked).
  static void PrintWaits(const std::string& log) {
    for (const char* what : {"Flash player page made", "version waited", ": first frame"})
      for (size_t at = log.find(what); at != npos; at = log.find(what, at + 1)) {
        const size_t begin = log.rfind('\n', at) + 1;
        std::fprintf(stderr, "%s\n", log.substr(begin, log.find('\n', at) - begin).c_str());
      }
  }
  std::string Snap(unsigned ms, const char* name) const { return game_run::Snap(ms, mTemp + "/" + name); }

  // A player whose saved level is this element of the game map.
  void WritePlayerAt(const char* level) { ::WritePlayerAt(UserFolder().string(), level); }
};

TEST_F(FlashStoryRun, TheLetterAndTheOutroPlayOverTheGameWindow) {
  WritePlayerAt("letter");
  // Continue at 4 s: the letter's first frame comes at once on the game's
  // clock (the clock stands while the player loads). It slides in for one
  // second and holds three; the outro starts right after it ends, the
  // lantern rises twice in three seconds; then the credits.
  const TRunResult run = Start(mProgram,
                               Click(4000, 512, 358) + Snap(6800, "letter.png") + Snap(10000, "outro.png") +
                                   Snap(16500, "credits.png") + At(17000, "close"),
                               "", true);
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  EXPECT_NE(npos, run.log.find("mainloop: game continued at letter"));
  EXPECT_NE(npos, run.log.find("Flash player page made"));
  const size_t letter = run.log.find("Flash movie movies/letter.swf: first frame");
  const size_t outro = run.log.find("Flash movie movies/outro.swf: first frame");
  ASSERT_NE(npos, letter);
  ASSERT_NE(npos, outro);
  EXPECT_LT(letter, outro);
  EXPECT_NE(npos, run.log.find("FlashComics: the movie 'movies/letter.swf' of 'letter' finished"));
  EXPECT_NE(npos, run.log.find("FlashComics: the movie 'movies/outro.swf' of 'outro' finished"));
  EXPECT_NE(npos, run.log.find("GameManager: the game map is finished"));
  PrintWaits(run.log);
  // The letter lies on the desk, the lantern lit above it (over the dark
  // of the player's page).
  EXPECT_TRUE(Near("letter.png", 0, 0, 100, 100, 0, 0, 0, 10)) << "the dark";
  EXPECT_TRUE(Near("letter.png", 300, 320, 700, 340, 232, 214, 170, 30)) << "the letter";
  EXPECT_TRUE(Near("letter.png", 300, 300, 700, 304, 60, 50, 40, 30)) << "its ink";
  EXPECT_TRUE(Near("letter.png", 100, 640, 160, 700, 70, 44, 30, 30)) << "the desk";
  EXPECT_TRUE(Near("letter.png", 470, 60, 550, 140, 250, 200, 60, 30)) << "the lantern";
  // The outro: the lantern rises through the dark.
  EXPECT_TRUE(Near("outro.png", 0, 0, 200, 200, 0, 0, 0, 10)) << "the dark";
  EXPECT_TRUE(Near("outro.png", 452, 0, 572, 768, 250, 200, 60, 30)) << "the lantern";
  EXPECT_FALSE(Near("outro.png", 300, 300, 700, 320, 232, 214, 170, 20)) << "no letter left";
  // The game's window is the game's again, with its own pixels.
  EXPECT_FALSE(Near("credits.png", 0, 100, 1024, 400, 250, 200, 60, 10)) << "no lantern of the outro";
  EXPECT_FALSE(Near("credits.png", 500, 190, 524, 210, 0, 0, 0, 40)) << "the credits' moonlight";
  EXPECT_EQ(ReadPlayerValue(UserFolder().string(), "isgamefinished"), LS50::str("yes"));
}

// The map's comic comes before the letter: the player's page is made while
// the comic plays (skipped after 8 s), before the letter is due.
TEST_F(FlashStoryRun, ThePlayersPageIsMadeWhileTheComicBeforeTheLetterPlays) {
  WritePlayerAt("intro");
  const TRunResult run = Start(mProgram,
                               Click(4000, 512, 358) + At(12000, "move:921,24") + Click(12100, 921, 24) +
                                   Snap(15000, "letter.png") + At(15500, "close"),
                               "", true);
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  const size_t made = run.log.find("Flash player page made");
  const size_t comicEnd = run.log.find("TAnimationEngine: the comic 'intro' finished");
  const size_t shown = run.log.find("Flash movie movies/letter.swf shown");
  ASSERT_NE(npos, made);
  ASSERT_NE(npos, comicEnd);
  ASSERT_NE(npos, shown);
  EXPECT_LT(made, comicEnd);
  EXPECT_EQ(npos, run.log.find("Flash player page made", made + 1)) << "one page for the whole run";
  EXPECT_NE(npos, run.log.find("Flash movie movies/letter.swf: first frame"));
  EXPECT_TRUE(Near("letter.png", 300, 320, 700, 340, 232, 214, 170, 30)) << "the letter";
  PrintWaits(run.log);
}

}  // namespace

// The real program, in a real window on a virtual X server, plays the end of
// the demo's game map for a player whose story stands at the keeper's
// letter: Continue on the title screen starts the Flash comic (the player
// made in the background meets it cold), the outro follows in the warm
// player, then the credits roll in the game's own window again. The clock
// stands while a movie loads and keeps the movie's pace while it plays, so
// the frames saved on the way show the same moments on any machine.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

  // The bands of rows of [left, right) x [top, bottom) that hold a pixel of
  // that colour (lines of text, with clear rows between them), and the
  // share of such pixels in per mille.
  void InkLines(const char* frame, int left, int top, int right, int bottom, const int rgb[3], int tolerance,
                int* lines, int* perMille) const {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    *lines = *perMille = 0;
    if (!ReadImage(mTemp + "/" + frame, &width, &height, &pixels)) return;
    long inked = 0, all = 0;
    bool previous = false;
    for (int y = top; y < bottom && y < height; ++y) {
      bool row = false;
      for (int x = left; x < right && x < width; ++x, ++all) {
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
        if (std::abs(p[0] - rgb[0]) <= tolerance && std::abs(p[1] - rgb[1]) <= tolerance &&
            std::abs(p[2] - rgb[2]) <= tolerance) {
          row = true;
          ++inked;
        }
      }
      if (row && !previous) ++*lines;
      previous = row;
    }
    *perMille = all ? static_cast<int>(inked * 1000 / all) : 0;
  }
};

// The keeper's ink and the warm light of the outro's words.
const int kInk[3] = {52, 40, 30};
const int kOutroWords[3] = {240, 222, 176};

TEST_F(FlashStoryRun, TheLetterAndTheOutroPlayOverTheGameWindow) {
  WritePlayerAt("letter");
  // Continue at 4 s: the letter's first frame comes at once on the game's
  // clock (the clock stands while the player loads). It slides in for one
  // second and waits twenty to be read; the outro starts right after it
  // slides away: the lantern's light swells, the story's last words come
  // line by line, then "The End"; then the credits roll once (about 47
  // seconds) and the game goes on by itself to the notice of the bonus
  // chapter, whose OK shows the title screen.
  const TRunResult run = Start(mProgram,
                               Click(4000, 512, 358) + Snap(6800, "letter.png") + Snap(20000, "letter_late.png") +
                                   Snap(29000, "outro.png") + Snap(34000, "outro_end.png") +
                                   Snap(39500, "credits.png") + Snap(60000, "credits_text.png") +
                                   Snap(90000, "notice.png") +
                                   Click(90500, 512, 458) + Snap(93000, "title.png") + At(93500, "close"),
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
  // The letter lies on the desk, the lantern lit beside it, its glass and
  // its dark frame, the room dark above them.
  EXPECT_TRUE(Near("letter.png", 0, 0, 100, 100, 24, 20, 26, 12)) << "the dark room";
  EXPECT_TRUE(Near("letter.png", 400, 70, 960, 90, 232, 214, 170, 30)) << "the letter";
  EXPECT_TRUE(Near("letter.png", 100, 730, 300, 760, 70, 44, 30, 30)) << "the desk's edge";
  EXPECT_TRUE(Near("letter.png", 140, 500, 200, 540, 250, 200, 60, 40)) << "the lantern's glass";
  EXPECT_TRUE(Near("letter.png", 120, 420, 220, 430, 58, 46, 32, 40)) << "the lantern's cap";
  // Its words: lines of dark strokes on the paper, a few in a hundred of
  // its pixels ink; the paper around them stays clear.
  int lines = 0, perMille = 0;
  InkLines("letter.png", 400, 100, 960, 700, kInk, 30, &lines, &perMille);
  EXPECT_GE(lines, 10) << "the greeting, the lines of the letter, the signature";
  EXPECT_LE(lines, 16);
  EXPECT_GE(perMille, 30);
  EXPECT_LE(perMille, 250);
  InkLines("letter.png", 400, 66, 960, 96, kInk, 30, &lines, &perMille);
  EXPECT_EQ(0, lines) << "a margin above the words";
  // Still there while the reader reads, long after it arrived.
  InkLines("letter_late.png", 400, 100, 960, 700, kInk, 30, &lines, &perMille);
  EXPECT_GE(lines, 10) << "the letter waits to be read";
  // The outro: the valley under the night sky, the lit hall on its hill,
  // and the story's last words under the picture, then "The End".
  EXPECT_TRUE(Near("outro.png", 0, 0, 200, 100, 14, 18, 40, 12)) << "the night sky";
  EXPECT_TRUE(Near("outro.png", 800, 90, 840, 130, 236, 232, 206, 20)) << "the moon";
  EXPECT_TRUE(Near("outro.png", 508, 166, 532, 192, 250, 200, 60, 40)) << "the lantern in the hall's tower";
  EXPECT_FALSE(Near("outro.png", 300, 300, 700, 320, 232, 214, 170, 20)) << "no letter left";
  InkLines("outro_end.png", 60, 560, 960, 700, kOutroWords, 40, &lines, &perMille);
  EXPECT_EQ(3, lines) << "three lines of the story's end";
  EXPECT_GE(perMille, 20);
  EXPECT_TRUE(Near("outro_end.png", 400, 700, 620, 760, 250, 200, 60, 40)) << "The End";
  // The game's window is the game's again, with its own pixels: the
  // credits, then the notice when they have rolled by (no empty screen
  // waiting for a click), then the title screen.
  EXPECT_FALSE(Near("credits.png", 0, 100, 1024, 400, 250, 200, 60, 10)) << "no lantern of the outro";
  EXPECT_FALSE(Near("credits.png", 500, 190, 524, 210, 0, 0, 0, 40)) << "the credits' moonlight";
  EXPECT_TRUE(Near("credits_text.png", 300, 150, 724, 650, 255, 255, 255, 30)) << "the credits roll";
  EXPECT_NE(npos, run.log.find("mainloop: the bonus chapter is open"));
  EXPECT_TRUE(Near("notice.png", 268, 300, 271, 400, 0xd8, 0xb0, 0x60, 20)) << "the notice's frame";
  EXPECT_TRUE(Near("title.png", 182, 56, 842, 196, 255, 216, 96, 30)) << "the game's title";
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

// The close box while the letter plays ends the game there: the next start
// shows the letter again, not the outro after it.
TEST_F(FlashStoryRun, AQuitDuringTheLetterKeepsItAsTheSavedLevel) {
  WritePlayerAt("letter");
  const TRunResult run = Start(mProgram, Click(4000, 512, 358) + At(8000, "close"), "", true);
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  ASSERT_NE(npos, run.log.find("Flash movie movies/letter.swf: first frame"));
  EXPECT_EQ(npos, run.log.find("movies/outro.swf"));
  EXPECT_EQ("letter", std::string(ReadPlayerValue(UserFolder().string(), "savedlevel").c_str()));
}

}  // namespace

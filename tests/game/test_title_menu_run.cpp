// The title screen of the real program ("--menu", a player called Player):
// New Game and Continue follow the player's saved story over three starts
// on one player folder, Quit and Escape ask through the quit window, the
// options dialog shows its three sliders, two check boxes and version and
// says when the display cannot switch to full screen, and the profile
// chooser says what it refuses of a typed name. Frames are saved at each
// step; their pixels and the log are checked.
#include <cstdlib>
#include <string>

#include "platform/game_run_fixture.h"
#include "run_events.h"

namespace {

using game_run::At;
using game_run::Click;
using game_run::GameRun;
using game_run::TRunResult;

const size_t npos = std::string::npos;

// The title screen's buttons and the dialogs' answers, in screen pixels.
struct TPoint2 {
  int x, y;
};
const TPoint2 kNewGame = {512, 288}, kContinue = {512, 358}, kPlayer = {512, 428}, kOptions = {512, 498},
              kQuit = {512, 568}, kExtras = {512, 638};
const TPoint2 kNewStory = {422, 437}, kKeepStory = {602, 437};
const TPoint2 kQuitYes = {442, 417}, kQuitNo = {582, 417};
const TPoint2 kFullScreenBox = {312, 464}, kMuteBox = {312, 519}, kOptionsDone = {687, 592}, kOkFullOk = {512, 438};
const TPoint2 kCreatePlayer = {682, 292};

class TitleMenuRun : public GameRun {
 public:
  TitleMenuRun() {
    mIntro = true;
    mArguments = " --menu";
  }
  std::string Press(unsigned ms, TPoint2 at) const { return Click(ms, at.x, at.y); }
  std::string Snap(unsigned ms, const char* name) const { return game_run::Snap(ms, mTemp + "/" + name); }
  std::string Frame(const char* name) const { return mTemp + "/" + name; }
  // A caption's ink: the lit captions' cream or the dimmed grey-brown.
  bool Ink(const char* frame, TPoint2 centre, int r, int g, int b) const {
    return Near(frame, centre.x - 60, centre.y - 14, centre.x + 60, centre.y + 14, r, g, b, 12);
  }
};

size_t Count(const std::string& log, const std::string& line) {
  size_t n = 0;
  for (size_t at = log.find(line); at != npos; at = log.find(line, at + 1)) ++n;
  return n;
}

TEST_F(TitleMenuRun, NewGameAsksOverASavedStoryContinueGoesOnAndAFreshStartForgetsIt) {
  {
    // A fresh player: Continue is dimmed and New Game starts at once; the
    // close box saves the game.
    const TRunResult run = Start(mProgram, Snap(3500, "fresh.png") + Press(4000, kNewGame) + At(9000, "close"), "");
    SCOPED_TRACE(run.log);
    ASSERT_EQ(0, run.exitCode);
    EXPECT_EQ(npos, run.log.find("mainloop: new game asks first"));
    EXPECT_NE(npos, run.log.find("mainloop: game started"));
    EXPECT_NE(npos, run.log.find("Gamewindow: saved save.chapter1"));
    EXPECT_TRUE(Ink("fresh.png", kContinue, 150, 140, 120)) << "Continue dimmed";
    EXPECT_FALSE(Ink("fresh.png", kContinue, 250, 240, 210)) << "Continue not lit";
    EXPECT_TRUE(Ink("fresh.png", kNewGame, 250, 240, 210)) << "New Game lit";
  }
  {
    // The saved story: Continue is lit; New Game asks, "Keep it" stays on
    // the title screen, and Continue restores the saved study.
    const TRunResult run = Start(mProgram, Snap(3500, "saved.png") + Press(4000, kNewGame) + Snap(5000, "ask.png") +
                                               Press(5500, kKeepStory) + Press(7000, kContinue) +
                                               Snap(11000, "continued.png") + At(12000, "close"),
                                 "");
    SCOPED_TRACE(run.log);
    ASSERT_EQ(0, run.exitCode);
    EXPECT_TRUE(Ink("saved.png", kContinue, 250, 240, 210)) << "Continue lit";
    const size_t asked = run.log.find("mainloop: new game asks first");
    ASSERT_NE(npos, asked);
    EXPECT_LT(asked, run.log.find("mainloop: new game answer no"));
    EXPECT_LT(run.log.find("mainloop: new game answer no"), run.log.find("mainloop: main menu chose continue"));
    EXPECT_NE(npos, run.log.find("mainloop: game continued at chapter1"));
    EXPECT_NE(npos, run.log.find("Gamewindow: restored save.chapter1"));
    EXPECT_EQ(npos, run.log.find("mainloop: game started"));
    EXPECT_EQ(npos, run.log.find("the player's story starts afresh"));
    // The question's panel over the title screen, its yellow title.
    EXPECT_TRUE(Near("ask.png", 310, 300, 710, 470, 58, 44, 30, 6)) << "the question's panel";
    EXPECT_TRUE(Near("ask.png", 320, 300, 700, 340, 255, 216, 96, 40)) << "its title";
  }
  {
    // "New story": the saved story is dropped and the chapter starts afresh.
    const TRunResult run = Start(mProgram, Press(4000, kNewGame) + Press(5500, kNewStory) + At(10000, "close"), "");
    SCOPED_TRACE(run.log);
    ASSERT_EQ(0, run.exitCode);
    EXPECT_NE(npos, run.log.find("mainloop: new game answer yes"));
    const size_t forgotten = run.log.find("GameManager: the player's story starts afresh");
    ASSERT_NE(npos, forgotten);
    EXPECT_LT(forgotten, run.log.find("mainloop: game started"));
    EXPECT_EQ(npos, run.log.find("Gamewindow: restored"));
  }
}

TEST_F(TitleMenuRun, QuitAndEscapeAskThroughTheQuitWindow) {
  const TRunResult run =
      Start(mProgram, Press(4000, kQuit) + Snap(5000, "quit.png") + Press(5500, kQuitNo) + Snap(6500, "stayed.png") +
                          At(7000, "key:Escape") + Press(8000, kQuitYes) + At(30000, "close"),
            "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  EXPECT_EQ(2u, Count(run.log, "quit: asks"));
  EXPECT_LT(run.log.find("quit: no"), run.log.find("quit: yes"));
  // Yes ends the game at once, long before the close box at 30 s.
  EXPECT_LT(run.gameMs, 12000u);
  EXPECT_TRUE(Near("quit.png", 350, 320, 670, 450, 58, 44, 30, 6)) << "the quit window";
  EXPECT_TRUE(Near("quit.png", 360, 320, 660, 355, 255, 216, 96, 40)) << "its question";
  EXPECT_FALSE(Near("stayed.png", 350, 320, 670, 450, 58, 44, 30, 2)) << "no answers it, it fades out";
}

TEST_F(TitleMenuRun, TheQuitWindowTakesTheHoveredButtonsGlowAndNoLightsOnlyTheButtonUnderThePointer) {
  // New Game glows under the pointer; Escape's quit window covers the menu,
  // whose clock stands still under it: the glow must be gone at once. No is
  // answered with the pointer off every button, then the pointer rests on
  // Options: only Options glows.
  const std::string at = std::to_string(kNewGame.x) + "," + std::to_string(kNewGame.y);
  const std::string off = "900,700";
  const std::string on = std::to_string(kOptions.x) + "," + std::to_string(kOptions.y);
  const std::string extras = std::to_string(kExtras.x) + "," + std::to_string(kExtras.y);
  const TRunResult run =
      Start(mProgram, Snap(3800, "plain.png") + At(4000, "move:" + at) + Snap(4800, "hovered.png") +
                          At(5000, "key:Escape") + Snap(6000, "covered.png") + Press(6500, kQuitNo) +
                          At(6600, "move:" + off) + Snap(7600, "after_no.png") + At(8000, "move:" + on) +
                          Snap(8800, "options_lit.png") + At(9000, "move:" + extras) + Snap(9400, "extras_lit.png") +
                          At(9500, "close"),
            "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  EXPECT_NE(npos, run.log.find("quit: no"));
  // A strip of each button the quit window (y 290 to 478) leaves in view.
  const auto glow = [&](const char* a, const char* b, TPoint2 button) {
    const int top = button.y < 290 ? button.y - 24 : button.y - 12;
    return MeanDifference(Frame(a), Frame(b), button.x - 90, top, button.x + 90, top + 22);
  };
  EXPECT_GT(glow("plain.png", "hovered.png", kNewGame), 4) << "New Game glows under the pointer";
  EXPECT_LT(glow("plain.png", "covered.png", kNewGame), 1) << "the glow went with the cover";
  EXPECT_LT(glow("plain.png", "after_no.png", kNewGame), 1) << "still off after No";
  EXPECT_LT(glow("plain.png", "after_no.png", kOptions), 1) << "nothing else lit after No";
  EXPECT_GT(glow("plain.png", "options_lit.png", kOptions), 4) << "the button under the pointer glows";
  EXPECT_LT(glow("plain.png", "options_lit.png", kNewGame), 1) << "and only it";
  // Extras pulses only under the pointer: elsewhere it is as plain as Quit
  // beside it, the quit window's time included.
  const auto extrasLit = [&](const char* frame) {
    return Brightness(Frame(frame), kExtras.x - 120, kExtras.y - 18) - Brightness(Frame(frame), kQuit.x - 120, kQuit.y - 18);
  };
  for (const char* frame : {"plain.png", "hovered.png", "covered.png", "after_no.png", "options_lit.png"})
    EXPECT_LT(std::abs(extrasLit(frame)), 12) << frame;
  EXPECT_GT(extrasLit("extras_lit.png"), 30) << "Extras glows under the pointer";
}

TEST_F(TitleMenuRun, OptionsShowThreeSlidersTwoChecksAndAFullScreenSwitchThatFailsSaysSo) {
  // The offscreen display has no full-screen mode: the switch fails, from
  // the check box and from Alt+Enter alike. The screen's fade around a
  // switch, failed or not, has ended 3 s later.
  const TRunResult run =
      Start(mProgram, Press(4000, kOptions) + Snap(5200, "options.png") + Press(5500, kFullScreenBox) +
                          Snap(9000, "full_failed.png") + Press(9500, kOkFullOk) + Press(10000, kMuteBox) +
                          Snap(10600, "muted.png") + Press(11000, kOptionsDone) + At(12000, "keydown:Left Alt") +
                          At(12020, "key:Return") + At(12040, "keyup:Left Alt") + Snap(15500, "alt_enter.png") +
                          At(16000, "close"),
            "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  EXPECT_NE(npos, run.log.find("options: full screen switch 1"));
  EXPECT_EQ(2u, Count(run.log, "ok_full: The game could not switch to full screen. It goes on in a window."));
  EXPECT_EQ(0u, Count(run.log, "DoLuaString Lua Error"));
  // The three rails' thumbs, one under another.
  for (int y : {274, 329, 384}) EXPECT_TRUE(Near("options.png", 452, y, 720, y + 18, 0xe0, 0xb0, 0x40, 30)) << y;
  // The check boxes' dark wells, the full-screen one unticked.
  EXPECT_TRUE(Near("options.png", 296, 448, 328, 480, 0x2a, 0x20, 0x18, 10)) << "full screen box";
  EXPECT_TRUE(Near("options.png", 296, 503, 328, 535, 0x2a, 0x20, 0x18, 10)) << "mute box";
  // The version in the corner and the failure's dialog.
  EXPECT_TRUE(Near("options.png", 292, 584, 440, 602, 200, 190, 170, 40)) << "the version text";
  EXPECT_TRUE(Near("full_failed.png", 310, 300, 710, 470, 58, 44, 30, 6)) << "the failure's dialog";
  EXPECT_TRUE(Near("alt_enter.png", 310, 300, 710, 470, 58, 44, 30, 6)) << "the same after Alt+Enter";
  // Mute all ticks its box.
  EXPECT_GT(MeanDifference(Frame("options.png"), Frame("muted.png"), 292, 499, 332, 539), 5);
}

TEST_F(TitleMenuRun, ProfileChooserSaysWhatItRefusesOfAName) {
  const TRunResult run =
      Start(mProgram, Press(4000, kPlayer) + At(5000, "text:Zo\xC3\xAB") + Snap(5400, "letters.png") +
                          At(5600, "text:x\xF0\x9F\x98\x80") + At(6000, "text:abcdefghijk") + Snap(6400, "length.png") +
                          At(6600, "key:Backspace") + Snap(7000, "cleared.png") + Press(7200, kCreatePlayer) +
                          At(7800, "text:player") + Press(8200, kCreatePlayer) + Snap(8800, "in_use.png") +
                          At(9000, "close"),
            "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  const size_t letters = run.log.find("tells: Names take only the letters A to Z and digits.");
  ASSERT_NE(npos, letters);
  EXPECT_EQ(2u, Count(run.log, "tells: Names take only the letters A to Z and digits."));
  EXPECT_LT(letters, run.log.find("tells: A name has at most 10 characters."));
  EXPECT_NE(npos, run.log.find("mainloop: main menu chose player"));
  // The notice line under the create button, then gone after Backspace.
  EXPECT_TRUE(Near("letters.png", 592, 320, 772, 378, 255, 200, 120, 40)) << "the refused letter's line";
  EXPECT_TRUE(Near("length.png", 592, 320, 772, 378, 255, 200, 120, 40)) << "the length's line";
  EXPECT_FALSE(Near("cleared.png", 592, 320, 772, 378, 255, 200, 120, 40)) << "emptied by the next key";
  EXPECT_TRUE(Near("in_use.png", 592, 320, 772, 378, 255, 200, 120, 40)) << "a name in use";
}

}  // namespace

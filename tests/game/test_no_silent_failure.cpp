// The real program on prepared folders where something a player could meet
// is missing, damaged or in the way: each case ends in a clear message and
// an exit status, or in one log line while the game goes on.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>

#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;
namespace fs = std::filesystem;

bool Has(const TRunResult& run, const std::string& text) { return run.log.find(text) != std::string::npos; }

// Both lines are in the log, the first one before the other.
bool Before(const TRunResult& run, const std::string& first, const std::string& then) {
  const size_t at = run.log.find(first);
  return at != std::string::npos && run.log.find(then, at) != std::string::npos;
}

size_t Count(const TRunResult& run, const std::string& text) {
  size_t n = 0;
  for (size_t at = run.log.find(text); at != std::string::npos; at = run.log.find(text, at + 1)) ++n;
  return n;
}

// Nothing that the game can run: a message and exit status 1, at once.
TEST_F(GameRun, MissingGameFilesEndWithAMessage) {
  struct {
    const char* name;
    bool assets;
    const char* message;
  } const cases[] = {
      {"no_assets", false, "Cannot start: there is no \"assets\" folder beside the program ("},
      {"no_mainloop", true, "has no \"scripts/mainloop.lua\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = PrepareFolder(c.name, c.assets);
    if (c.assets) fs::remove(folder / "assets" / "scripts" / "mainloop.lua");
    const TRunResult run = Start((folder / "hoagame").string(), "5000:close", "");
    SCOPED_TRACE(run.log);
    EXPECT_EQ(1, run.exitCode);
    EXPECT_TRUE(Has(run, c.message));
    EXPECT_FALSE(Has(run, "INIT SUCCESSFULL"));
    EXPECT_EQ(0u, run.updates);
  }
}

// A main script that fails, wherever it fails, ends the game with its file
// and line; nothing is left on an empty screen.
TEST_F(GameRun, AFailingMainScriptEndsTheGameWithItsLine) {
  struct {
    const char* name;
    const char* script;
    const char* error;
  } const cases[] = {
      {"syntax", "return function()\n  x = = 1\nend\n", "scripts/mainloop.lua:2: unexpected symbol near '='"},
      {"at load", "local a = nil\na.b = 1\nreturn function() end\n", "scripts/mainloop.lua:2: attempt to index"},
      {"while running", "return function()\n  for i = 1, 10 do WaitForMessage() end\n  local a = nil\n  a.b = 1\nend\n",
       "scripts/mainloop.lua:4: attempt to index"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = PrepareFolder(std::string("script_") + std::to_string(&c - cases), true);
    WriteFile(folder / "assets" / "scripts" / "mainloop.lua", c.script);
    const TRunResult run = Start((folder / "hoagame").string(), "5000:close", "");
    SCOPED_TRACE(run.log);
    EXPECT_EQ(1, run.exitCode);
    EXPECT_TRUE(Has(run, std::string("Lua error: ") + c.error));
    EXPECT_TRUE(Has(run, c.error + std::string()) && (Has(run, "Cannot start: scripts/mainloop.lua failed: ") ||
                                                       Has(run, "The game stopped on a script error: ")));
    EXPECT_LT(run.gameMs, 1000u);
  }
}

// A dialog whose script fails closes; the script that opened it goes on.
TEST_F(GameRun, AFailingDialogScriptClosesTheDialog) {
  const fs::path folder = PrepareFolder("dialog", true);
  WriteFile(folder / "assets" / "scripts" / "mainloop.lua",
            "return function()\n  local r = DoModal('scripts/broken.lua')\n"
            "  Trace('mainloop: after the dialog ' .. tostring(r) .. ' ' .. GetWindowDepth())\n"
            "  while true do WaitForMessage() end\nend\n");
  WriteFile(folder / "assets" / "scripts" / "broken.lua",
            "MakeDialog{ Window{ name = 'w', w = 10, h = 10 } }\nlocal t = nil\nt.x = 1\n");
  const TRunResult run = Start((folder / "hoagame").string(), "1000:close", "");
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_TRUE(Has(run, "Lua error: scripts/broken.lua:3: attempt to index local 't'"));
  EXPECT_TRUE(Has(run, "mainloop: after the dialog nil"));
  EXPECT_GE(run.gameMs, 1000u);
}

std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<e>";
  for (int i = 0; i < depth; ++i) text += "</e>";
  return text;
}

// Title-screen clicks: New Game plays a new game, Continue the saved one;
// the pause menu's Main menu saves.
const char* const kNewGame = "4000:down:512,288;4020:up:512,288;";
const char* const kContinue = "4000:down:512,358;4020:up:512,358;";
const char* const kLeaveByThePauseMenu = "7000:key:Escape;8500:down:597,549;8520:up:597,549;";

class PlayerFilesRun : public GameRun {
 public:
  // The player's folder as a new game left it: played from the title
  // screen into the study and left by the pause menu, which saved it. Made
  // by the game once per test, then copied for each run.
  void SaveANewGame() {
    mArguments = " --menu";
    mIntro = true;
    const TRunResult run = Start(mProgram, std::string(kNewGame) + kLeaveByThePauseMenu + "10000:close", "");
    SCOPED_TRACE(run.log);
    ASSERT_EQ(0, run.exitCode);
    ASSERT_TRUE(Before(run, "mainloop: main menu\n", "mainloop: main menu chose newgame"));
    ASSERT_TRUE(Has(run, "Gamewindow: saved save.chapter1"));
    fs::copy(UserFolder(), Kept(), fs::copy_options::recursive);
  }

  // The kept folder, its saved game changed behind the game's back (the
  // text added to it, the score file's text when given, the plain copy
  // when mCopy is set); then the game, continued from the title screen,
  // runs 10 s.
  TRunResult Continue(const std::string& added, const std::string& scores = std::string()) {
    std::error_code ignored;
    fs::remove_all(UserFolder(), ignored);
    fs::copy(Kept(), UserFolder(), fs::copy_options::recursive);
    const std::string addedFile = mTemp + "/added.xml", scoresFile = mTemp + "/scores.xml";
    WriteFile(addedFile, added);
    WriteFile(scoresFile, scores);
    const std::string plant = std::string("'") + QM_BINARY_DIR + "/bin/saved_game_planter' " +
                              (mPlantMode.empty() ? "'" : mPlantMode + " '") +
                              UserFolder().string() + "' '" + addedFile + "'" +
                              (scores.empty() ? "" : " '" + scoresFile + "'") + " > /dev/null";
    EXPECT_EQ(0, std::system(plant.c_str()));
    if (mCopy.size()) WriteFile(UserFolder() / "savedgame.xml", mCopy);
    return Start(mProgram, std::string(kContinue) + mMoreEvents + "10000:close", "");
  }
  // The title screen was up when Continue was clicked, and the saved game
  // was continued, not begun afresh.
  static void ExpectContinued(const TRunResult& run) {
    EXPECT_EQ(0, run.exitCode);
    EXPECT_TRUE(Before(run, "mainloop: main menu\n", "mainloop: main menu chose continue"));
    EXPECT_TRUE(Has(run, "Gamewindow: restored save.chapter1 in scene study."));
    EXPECT_GE(run.gameMs, 10000u);
  }
  fs::path Kept() const { return fs::path(mTemp) / "kept_player"; }
  std::string mCopy;  // the plain copy of the saved game, when not empty
  // How the planter changes the saved game with the text: "" adds it,
  // "--attributes" sets its elements' attributes on the saved game's
  // children, "--numbers" puts it in place of every number, "--bare" drops
  // every attribute.
  std::string mPlantMode;
  // Events of the continued run between Continue and its end.
  std::string mMoreEvents;
};

// A saved game is data: an effect whose name is Lua text, precompiled code
// or an endless loop runs nothing when the game is continued; it is left
// out with one line and the game goes on.
TEST_F(PlayerFilesRun, ASavedGameRunsNoCodeWhenContinued) {
  const struct {
    const char* name;
    std::string effect;
  } cases[] = {
      {"text", "Trace('ran from the saved game') error('ran from the saved game')"},
      {"precompiled", std::string("\x1bLJ\x02\x0a") + "ran from the saved game"},
      {"endless loop", "while true do end"},
  };
  ASSERT_NO_FATAL_FAILURE(SaveANewGame());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TRunResult run = Continue(
        "<fxgs><spritelist/><particlelist><particle name=\"bad\" texture=\"" + c.effect +
        "\"/><particle name=\"sparks\" texture=\"images/particles/fx_sparks.lua\"/></particlelist></fxgs>");
    SCOPED_TRACE(run.log);
    ExpectContinued(run);
    EXPECT_EQ(1u, Count(run, "FX: the saved effect \"bad\" names no effect file of the assets"));
    EXPECT_FALSE(Has(run, "saved effect \"sparks\""));
    EXPECT_FALSE(Has(run, "ran from the saved game"));
  }
}

// Player files nested 60,000 deep (the saved game's plain copy, read at
// every restore, and the score file, read at every start) are refused in
// one line each; the game starts, continues and goes on.
TEST_F(PlayerFilesRun, DeeplyNestedPlayerFilesAreRefusedInOneLine) {
  ASSERT_NO_FATAL_FAILURE(SaveANewGame());
  mCopy = "<Gamewindow>" + Nested(60000) + "</Gamewindow>";
  const TRunResult run = Continue("", "<?xml version=\"1.0\"?>\n" + Nested(60000));
  SCOPED_TRACE(run.log.substr(0, 20000));
  ExpectContinued(run);
  EXPECT_EQ(1u, Count(run, "Gamewindow: the copy user:savedgame.xml is damaged (elements nested deeper than 256 "
                           "levels)"));
  EXPECT_TRUE(Has(run, "HiScores: the saved score data is not readable. Ignoring it."));
}

// Ids that only grow, saved at the top of their range, would overflow or
// wrap round within the session (the sanitized game stopped at the next
// script start): they are refused when read, with a line each, and the
// game goes on; its next save holds ids in range again.
TEST_F(PlayerFilesRun, SavedNumbersOutOfRangeAreRefusedWhenRead) {
  ASSERT_NO_FATAL_FAILURE(SaveANewGame());
  mPlantMode = "--attributes";
  const TRunResult run = Continue("<ScriptManager lastuniqueid=\"2147483647\"/><TaskManager lastid=\"4294967295\"/>");
  SCOPED_TRACE(run.log);
  ExpectContinued(run);
  EXPECT_EQ(1u, Count(run, "ScriptManager: the saved last script id 2147483647 is out of range; ids go on from the "
                           "saved scripts'."));
  EXPECT_EQ(1u, Count(run, "TaskManager: the saved next task id is out of range; ids go on from the saved tasks'."));
  // Saved again on leaving, after scripts ran: the ids go on in range.
  std::ifstream in((UserFolder() / "savedgame.xml").string());
  const std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* name : {"lastuniqueid=\"", "lastid=\""}) {
    const size_t at = copy.find(name);
    ASSERT_NE(std::string::npos, at) << name;
    const long long id = std::atoll(copy.c_str() + at + std::strlen(name));
    EXPECT_GT(id, 0) << name;
    EXPECT_LT(id, 1 << 30) << name;
  }
}

// A saved game that cannot be played (not XML, a scene the chapter does not
// have) starts the chapter afresh: its text is kept beside the player's
// files before the next save replaces it, and the player is told where, in
// the game.
TEST_F(PlayerFilesRun, AnUnreadableSavedGameIsKeptAsideAndTold) {
  const struct {
    const char* name;
    const char* mode;
    const char* added;
    const char* kept;
  } cases[] = {
      {"not xml", "", "<Chapter name=", "<Chapter name=</Gamewindow>"},
      {"a scene it does not have", "--attributes", "<Chapter currentscene=\"gone\"/>", "currentscene=\"gone\""},
      {"every number NaN", "--numbers", "nan", "=\"nan\""},
      {"no attributes", "--bare", "", "<Chapter"},
  };
  ASSERT_NO_FATAL_FAILURE(SaveANewGame());
  mMoreEvents = "9500:tree;";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mPlantMode = c.mode;
    const TRunResult run = Continue(c.added);
    SCOPED_TRACE(run.log);
    const std::string kept = (UserFolder() / "save.chapter1.xml.damaged").string();
    EXPECT_EQ(1u, Count(run, "Gamewindow: the unreadable saved game save.chapter1 is kept as \"" + kept + "\"."));
    std::ifstream in(kept);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.find(c.kept));
    const size_t tree = run.log.find("qmtest: tree at ");
    ASSERT_NE(std::string::npos, tree);
    const std::string body = "Your saved game is damaged, so the chapter starts afresh. Its text is kept as " + kept + ".";
    EXPECT_NE(std::string::npos, run.log.find("says \"The saved game could not be read\"", tree));
    EXPECT_NE(std::string::npos, run.log.find("says \"" + body + "\"", tree));
  }
}

// The text of a file, "" when there is none.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path.string(), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A window's words in the first window tree the run wrote.
bool TreeSays(const TRunResult& run, const std::string& words) {
  const size_t tree = run.log.find("qmtest: tree at ");
  return tree != std::string::npos && run.log.find("says \"" + words + "\"", tree) != std::string::npos;
}

// The saved game of the preferences damaged, its plain copy whole (a save
// cut short, a damaged profile): the game goes on from the copy and tells
// the player so (the chapter started afresh and its first save replaced
// the copy, never read). A copy of another chapter's game is not played,
// and the fresh start leaves it as it was.
TEST_F(PlayerFilesRun, AnUnreadableSavedGameGoesOnFromItsWholeCopy) {
  ASSERT_NO_FATAL_FAILURE(SaveANewGame());
  const std::string copy = ReadText(Kept() / "savedgame.xml");
  const std::string chapter = "<Chapter name=\"chapter1\"";
  ASSERT_NE(std::string::npos, copy.find(chapter));
  mMoreEvents = "9500:tree;";
  {
    mCopy = copy;
    const TRunResult run = Continue("<Chapter name=");
    SCOPED_TRACE(run.log);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_TRUE(Has(run, "Gamewindow: the saved game save.chapter1 cannot be read ("));
    EXPECT_EQ(1u, Count(run, "Gamewindow: restored save.chapter1 in scene study from the copy user:savedgame.xml."));
    EXPECT_TRUE(TreeSays(run, "The saved game could not be read"));
    EXPECT_TRUE(TreeSays(run, "Your saved game is damaged, but its copy was whole: you go on where you left off."));
    EXPECT_FALSE(Has(run, "the chapter starts afresh"));
    EXPECT_FALSE(fs::exists(UserFolder() / "save.chapter1.xml.damaged"));
  }
  {
    std::string other = copy;
    other.replace(other.find(chapter), chapter.size(), "<Chapter name=\"bonus\"");
    mCopy = other;
    const TRunResult run = Continue("<Chapter name=");
    SCOPED_TRACE(run.log);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_TRUE(Has(run, "Gamewindow: the saved game save.chapter1 cannot be played; the chapter starts afresh."));
    EXPECT_TRUE(Has(run, "Gamewindow: saved save.chapter1"));
    EXPECT_TRUE(other == ReadText(UserFolder() / "savedgame.xml")) << "the copy was replaced";
  }
}

// A plain copy larger than any saved game is not read (1.5 GB took 40 s
// and 4.5 GB of memory at every Continue): one line, and the game goes on
// from the preferences.
TEST_F(PlayerFilesRun, ACopyLargerThanAnySavedGameIsNotRead) {
  ASSERT_NO_FATAL_FAILURE(SaveANewGame());
  mCopy = "<Gamewindow>" + std::string(17 << 20, ' ') + "</Gamewindow>";
  const TRunResult run = Continue("");
  SCOPED_TRACE(run.log.substr(0, 20000));
  ExpectContinued(run);
  EXPECT_EQ(1u, Count(run, "Settings: the copy user:savedgame.xml holds 17825817 bytes, more than any saved game (at "
                           "most 16777216); it is not read."));
}

// A number of the profile that the game counts on, stored at the top of
// int (the run count overflowed at every start: the sanitized game
// stopped, the normal one counted run -2147483648), is refused with one
// line and counts afresh.
TEST_F(PlayerFilesRun, AStoredRunCountOutOfRangeIsRefused) {
  ASSERT_NO_FATAL_FAILURE(SaveANewGame());
  const std::string plant = std::string("'") + QM_BINARY_DIR + "/bin/saved_game_planter' --value '" +
                            Kept().string() + "' runs 2147483647 > /dev/null";
  ASSERT_EQ(0, std::system(plant.c_str()));
  const TRunResult run = Continue("");
  SCOPED_TRACE(run.log);
  ExpectContinued(run);
  EXPECT_EQ(1u, Count(run, "TPrefsDB: the stored \"runs\" 2147483647 is out of range (0 to 1073741824); 0 is used."));
  EXPECT_TRUE(Has(run, "Player profile 0 \"Player\": run 1."));
}

// Without a display there is no window to run in, whether a driver was
// named or SDL is left to fall back on one that shows no window.
TEST_F(GameRun, NoDisplayEndsWithTheReason) {
  const struct {
    const char* name;
    const char* env;
    const char* reason;
  } cases[] = {
      {"x11 named", " SDL_VIDEODRIVER=x11 DISPLAY=:97", "cannot open a window: "},
      {"none named", " SDL_VIDEODRIVER= DISPLAY= WAYLAND_DISPLAY=", "cannot open a window: no display (SDL chose its \""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mExtraEnv = c.env;
    const TRunResult run = Start(mProgram, "5000:close", "");
    SCOPED_TRACE(run.log);
    EXPECT_EQ(1, run.exitCode);
    EXPECT_TRUE(Has(run, c.reason));
    EXPECT_FALSE(Has(run, "INIT SUCCESSFULL"));
    EXPECT_EQ(0u, run.updates);
  }
}

// Damaged data the game can do without: one line that names the file, and
// the game runs on (the fonts with the default one, the dialog without its
// panel picture but with its title, texts and buttons).
TEST_F(GameRun, DamagedPacksFontsAndPicturesAreNamedOnceAndTheGameGoesOn) {
  const fs::path folder = PrepareFolder("damaged", true);
  const fs::path assets = folder / "assets";
  WriteFile(assets / "empty.qmp", "");
  WriteFile(assets / "noise.qmp", std::string("\x93\x11zq\0\xff\x42\x07 random bytes", 21));
  std::string font;
  {
    std::ifstream in((assets / "fonts" / "serif_bold.mvec").string(), std::ios::binary);
    font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  WriteFile(assets / "fonts" / "serif_bold.mvec", font.substr(0, font.size() / 3));
  std::string picture;
  {
    std::ifstream in((assets / "images" / "menu" / "dialog.png").string(), std::ios::binary);
    picture.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  WriteFile(assets / "images" / "menu" / "dialog.png", picture.substr(0, 100));
  const std::string snapshot = mTemp + "/damaged.png";
  const TRunResult run = Start((folder / "hoagame").string(), "2500:close", snapshot);
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ(1u, Count(run, "empty.qmp is empty"));
  EXPECT_EQ(1u, Count(run, "noise.qmp is no pack"));
  EXPECT_EQ(1u, Count(run, "Font fonts/serif_bold.mvec is damaged or truncated; the default font is used instead."));
  EXPECT_TRUE(Has(run, "images/menu/dialog.png"));
  EXPECT_TRUE(Has(run, "mainloop: dialog open"));
  // The dialog's title bar (its sand colour) and its red close box still
  // show where the panel picture is missing.
  struct {
    int x, y, r, g, b;
  } const probes[] = {{345, 285, 222, 184, 96}, {684, 293, 192, 64, 56}};
  for (const auto& p : probes) {
    int width = 0, height = 0;
    uint8_t rgba[4];
    ASSERT_TRUE(ReadPixel(snapshot, p.x, p.y, &width, &height, rgba));
    EXPECT_NEAR(p.r, rgba[0], 24) << p.x << "," << p.y;
    EXPECT_NEAR(p.g, rgba[1], 24) << p.x << "," << p.y;
    EXPECT_NEAR(p.b, rgba[2], 24) << p.x << "," << p.y;
  }
}

// A second copy on the same player's folder says so and ends without
// touching the player's files.
TEST_F(GameRun, ASecondCopyOnTheSamePlayersFilesEnds) {
  fs::create_directories(UserFolder());
  // The first copy's hold on the folder, taken here as a running game would.
  const int lock = open((UserFolder() / "running.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(0, flock(lock, LOCK_EX | LOCK_NB));
  const TRunResult run = Start(mProgram, "5000:close", "");
  close(lock);
  SCOPED_TRACE(run.log);
  EXPECT_EQ(1, run.exitCode);
  EXPECT_TRUE(Has(run, "Hollow Lantern is already running for this player ("));
  EXPECT_FALSE(Has(run, "INIT"));
  EXPECT_FALSE(fs::exists(UserFolder() / "prefsdb.dat"));
  // Once the first copy has ended the next one starts.
  const TRunResult next = Start(mProgram, "300:close", "");
  EXPECT_EQ(0, next.exitCode) << next.log;
  EXPECT_TRUE(Has(next, "INIT SUCCESSFULL"));
}

// A lock that cannot be taken is no proof that the copy is alone: it ends
// with the reason, before touching the player's files.
TEST_F(GameRun, ACopyThatCannotLockThePlayersFilesEnds) {
  const struct {
    const char* name;
    void (*plant)(const fs::path& lock);
    const char* reason;
  } cases[] = {
      {"a folder in its place", [](const fs::path& lock) { fs::create_directory(lock); }, "Is a directory"},
      {"a link into a missing folder",
       [](const fs::path& lock) { fs::create_symlink(lock.parent_path() / "gone" / "running.lock", lock); },
       "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove_all(UserFolder(), ignored);
    fs::create_directories(UserFolder());
    c.plant(UserFolder() / "running.lock");
    const TRunResult run = Start(mProgram, "5000:close", "");
    SCOPED_TRACE(run.log);
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ(1u, Count(run, "Hollow Lantern cannot lock this player's files (" + UserFolder().string() +
                                 "/running.lock: " + c.reason +
                                 "), so it cannot tell whether another copy uses them; this copy ends."));
    EXPECT_FALSE(Has(run, "INIT"));
    EXPECT_FALSE(fs::exists(UserFolder() / "prefsdb.dat"));
  }
}

// Ctrl-C and SIGTERM reach the handler the running program installed and
// end the game through its quit path: the player's files are saved and
// signed, so the next start finds the profile.
TEST_F(GameRun, TerminalSignalsEndTheGameThroughItsQuitPath) {
  for (const char* signal : {"INT", "TERM"}) {
    SCOPED_TRACE(signal);
    const TRunResult run = Start(mProgram, std::string("500:signal:") + signal + ";5000:close", "");
    SCOPED_TRACE(run.log);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_TRUE(Has(run, std::string("Quit requested by signal SIG") + signal + "."));
    EXPECT_GE(run.gameMs, 500u);
    EXPECT_LT(run.gameMs, 1000u);
  }
  const TRunResult next = Start(mProgram, "300:close", "");
  SCOPED_TRACE(next.log);
  EXPECT_TRUE(Has(next, "Player profile 0 \"Player\": run 3."));
  EXPECT_FALSE(Has(next, "signature"));
}

// A game held up in a script (a loop that never ends, before the main loop
// could take the quit signal) still ends on SIGTERM once its grace is out.
TEST_F(GameRun, ASignalEndsAGameHeldUpInAScript) {
  const fs::path folder = PrepareFolder("held_up", true);
  WriteFile(folder / "assets" / "scripts" / "mainloop.lua",
            "return function()\n  WaitForMessage()\n  Trace('mainloop: held up')\n  while true do end\nend\n");
  const TRunResult run = Start((folder / "hoagame").string(), "0:signal:TERM;5000:close", "");
  SCOPED_TRACE(run.log);
  EXPECT_TRUE(Has(run, "mainloop: held up"));
  EXPECT_EQ(1u, Count(run, "The game did not end within 10 s of SIGTERM: it ends now."));
  EXPECT_EQ(128 + SIGTERM, run.exitCode);
}

}  // namespace

// The real program plays the demo's story by its intended road and then the
// game map's comic between the chapter and the next element: from the title
// screen into the study, the cabinet and the casket, every puzzle of the
// hall, the storeroom, the workshop and the vault skipped, the rune cellar
// cleared and the lantern given what it asks for; its first click saves
// the game, holds the pause menu off and plays a short comic inside the
// hall with the display hidden; taken then, the chapter ends: then the
// loading screen of the comic's groups, the game map's comic with its
// letterbox, the carriage driving in while the waystation's bell lantern
// rings and snow blows, a speech dialog typed out, a click that shows it
// whole, a click that dismisses it, the quiet pause while the window is in
// the background, and the skip button that ends the comic so the next
// elements (the Flash comic and the outro, passed over without a display)
// start. That is the end of the game map: the credits roll until a click
// closes them, a notice says that the bonus chapter is open, the title
// screen shows again, the bonus chapter is open, and the player's profile
// keeps the finished game.
// On the way, the messages the player reads are checked from the log (the
// message boards as the window tree shows them) and where things stand
// from the window tree. Frames are saved at each step
// and their pixels checked.
#include <algorithm>
#include <regex>

#include "platform/game_run_fixture.h"

#include "base/settings.h"
#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "game/story_road.h"
#include "game/window_tree.h"

namespace {

using game_run::GameRun;
using game_run::Parts;
using game_run::TreeAt;
using game_run::TRunResult;

// After the lantern's first click (time 0): the comic inside the hall, the
// lantern taken, the map's comic, its skip, the credits and the title screen.
const game_run::TTimedEvent kAfterTheLantern[] = {
    {300, "key:Escape"},                             // held off
    {600, "snap:hud_hidden.png"},
    {2300, "snap:embedded.png"},
    {7500, "snap:hud_back.png"},
    {8000, "down:512,300"}, {8020, "up:512,300"},    // taken: the chapter ends
    {8700, "snap:comic_loading.png"},
    {9000, "snap:comic_start.png"},
    {10300, "snap:comic_ring.png"},
    {11000, "snap:comic_ring_dark.png"},
    {12700, "snap:dialog_typing.png"},
    {13000, "down:600,300"}, {13020, "up:600,300"},  // the whole line at once
    {13300, "snap:dialog_whole.png"},
    {13800, "down:600,300"}, {13820, "up:600,300"},  // dismissed: the second speaker
    {14100, "blur"}, {14400, "snap:comic_paused.png"}, {14700, "focus"},  // the window in the background
    {15000, "snap:dialog_second.png"},
    {15500, "move:921,24"}, {15600, "down:921,24"}, {15620, "up:921,24"},  // skip
    {16500, "snap:after.png"},
    {19500, "snap:credits.png"},
    {20000, "down:512,400"}, {20020, "up:512,400"},  // a click closes them
    {21500, "snap:bonus_open.png"},                  // the bonus chapter is open now
    {21600, "move:512,458"}, {21610, "down:512,458"}, {21630, "up:512,458"},  // its OK
    {23500, "snap:title.png"},
    {24000, "move:202,705"}, {24010, "down:202,705"}, {24030, "up:202,705"},  // Bonus
    {25000, "snap:bonus_menu.png"},
    {25500, "close"},
};

// The events of the steps moved on by the given milliseconds.
template <size_t N>
std::string Later(const game_run::TTimedEvent (&steps)[N], unsigned by, const std::string& folder) {
  std::string script;
  for (const game_run::TTimedEvent& step : steps) {
    std::string event = step.event;
    if (event.rfind("snap:", 0) == 0) event = "snap:" + folder + "/" + event.substr(5);
    script += std::to_string(step.atMs + by) + ":" + event + ";";
  }
  return script;
}

class ComicRun : public GameRun {
 public:
  static std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A continued game's end: the map played out, the credits rolled as at
  // the end of a new game and closed by their click, the title screen back.
  void ExpectTheContinuedStoryEnds(const TRunResult& run, const char* titleSnap) {
    EXPECT_NE(std::string::npos, run.log.find("GameManager: the game map is finished\n"));
    const size_t over = run.log.find("mainloop: the story is over");
    ASSERT_NE(std::string::npos, over);
    EXPECT_NE(std::string::npos, run.log.find("mainloop: the credits roll", over));
    EXPECT_NE(std::string::npos, run.log.find("mainloop: the bonus chapter is open", over));
    EXPECT_EQ(std::string::npos, run.log.find("mainloop: main menu chose player")) << "the click that closes the credits";
    EXPECT_TRUE(Near(titleSnap, 182, 56, 842, 196, 255, 216, 96, 30)) << "the game's title";
  }
};

TEST_F(ComicRun, TheStoryIsPlayedByItsRoadAndTheComicBetweenTheChapterAndTheNextElementIsSkipped) {
  mIntro = true;
  mArguments = " --menu";
  mExtraEnv = " QM_TEST_SHOWN=message.,tip.,hud.note.";  // the note card's quests as well
  game_run::TStoryRoad road(mTemp);
  const std::string toTheLantern = road.Events();  // first: it sets the road's time
  const std::string events = toTheLantern + Later(kAfterTheLantern, road.Time(), mTemp);
  const TRunResult run = Start(mProgram, events, "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  // What the player reads follows the story, in the road's order: the note
  // card's quests as the places open, the first tip with the study's key,
  // the casket opened with the cabinet's key, the hall's greeting, its shut
  // doors and the lantern saying why while the hall's puzzles are unsolved,
  // each place's seal breaking as its last puzzle goes and opening the next
  // place, each place's own greeting, the hall's greeting naming the next
  // place, the butterfly opening the vault, the lantern taking its parts, the
  // last of them the oil.
  const char* const inOrder[] = {
      "Tip: The things you find go into the bag at the bottom of the screen.",
      "Note door: Open the hall door",
      "Note hall: Solve the hall's puzzles",
      "Message: The little key opens the casket of signs.",
      "Message: The lantern's flame is failing behind its glass. The keeper sealed it with his puzzles.",
      "Message: The workshop door is bolted. The hall's puzzles hold its bolt: solve them first.",
      "Message: The lantern's case is sealed: a puzzle of this hall is still unsolved.",
      "Message: The star sign clicks into the case.",
      "Message: The medallion fits the middle of the case.",
      "Message: The bell rings. Something stirs in the lantern.",
      "Message: A seal of the lantern breaks: the hall's puzzles are solved. The workshop door opens.",
      "Message: The storeroom door will not move while the workshop's machines hold it.",
      "Note workshop: Solve the workshop's puzzles",
      "Message: The keeper mended his machines here.",
      "Message: A seal of the lantern breaks: the workshop's puzzles are solved. The storeroom door opens.",
      // the hall's greeting comes into view after the note it came with
      "Note storeroom: Solve the storeroom's puzzles",
      "Message: The storeroom door at the far end stands open now.",
      "Message: The vault door stays shut while the storeroom's machines and the witch in the cellar below still hold it.",
      "Message: The keeper kept his odd machines in this storeroom.",
      "Message: A seal of the lantern breaks: the storeroom's puzzles are solved.",
      "Note vaultdoor: Open the vault door",
      "Message: The vault door at the right waits for the butterfly.",
      "Message: The ruby glows in the lantern's lens.",
      "Message: The butterfly fits the hollow: the vault door swings open.",
      "Note vault: Solve the vault's puzzles",
      "Message: The keeper's last machines guard his vault, and the lamp oil.",
      "Message: A seal of the lantern breaks: the vault's puzzles are solved. The lantern waits for its parts.",
      "Note lantern: Light the hall lantern",
      "Message: Every seal is broken: the lantern waits for its parts.",
      "Message: The oil is poured. Take the lantern.",
      "TAnimationEngine: the comic 'intro' finished",
      "mainloop: the story is over",
  };
  size_t at = 0;
  for (const char* text : inOrder) {
    const std::string line = text;
    // Boards, tips and the note card's quests are read from the window tree
    // as they come into view.
    const size_t colon = line.find(": ");
    const size_t found = line.rfind("Message: ", 0) == 0 ? game_run::MessageAt(run.log, line.substr(9), at)
                         : line.rfind("Tip: ", 0) == 0   ? game_run::ShownAt(run.log, line.substr(5), "tip.", at)
                         : line.rfind("Note ", 0) == 0
                             ? game_run::ShownAt(run.log, line.substr(colon + 2), "hud.note." + line.substr(5, colon - 5) + " ", at)
                             : run.log.find(line, at);
    EXPECT_NE(std::string::npos, found) << "after what came before: " << text;
    if (found != std::string::npos) at = found;
  }
  // Each of the lantern's nine parts was taken once.
  for (const char* part : {"The star sign clicks", "The moon sign clicks", "The sun sign clicks", "The medallion fits",
                           "The gear turns", "The ruby glows", "The ledger's last page", "The bell rings",
                           "The oil is poured"}) {
    const size_t first = game_run::MessageAt(run.log, part);
    EXPECT_NE(std::string::npos, first) << part;
    EXPECT_EQ(std::string::npos, game_run::MessageAt(run.log, part, first + 1)) << part;
  }
  // Where things stand: in every place the road looked at, each click zone
  // of the scene lies clear of the display's frame (its bottom bar and the
  // block under the bag); each place's way back is one of them.
  size_t trees = 0, cards = 0;
  for (size_t p = run.log.find("qmtest: tree at "); p != std::string::npos; p = run.log.find("qmtest: tree at ", p + 1)) {
    const std::string tree = TreeAt(run.log, p);
    const auto frame = Parts(tree, "hud.");
    const auto zones = Parts(tree, "zone ");
    ++trees;
    int pieces = 0;
    for (const auto& piece : frame) {
      if (piece.first != "hud.bar" && piece.first != "hud.corner") continue;
      ++pieces;
      for (const auto& zone : zones) EXPECT_FALSE(zone.second.Meets(piece.second)) << zone.first << " under " << piece.first;
    }
    EXPECT_EQ(2, pieces) << tree;
    // Each place's way back lies clear of every piece of the display: the
    // note card and the location plaque as well.
    for (const auto& zone : zones) {
      if (zone.first.find(".back_to_hall") == std::string::npos) continue;
      for (const auto& piece : frame) {
        EXPECT_FALSE(zone.second.Meets(piece.second)) << zone.first << " under " << piece.first;
      }
    }
    for (const char* place : {"storeroom", "workshop", "vault"}) {
      if (tree.find(std::string("zone ") + place + ".") == std::string::npos) continue;
      EXPECT_NE(std::string::npos, tree.find(std::string("part zone ") + place + ".back_to_hall ")) << tree;
    }
    // An open puzzle's card stands clear of the plaque below it.
    for (const auto& card : Parts(tree, "hud.card")) {
      ++cards;
      for (const auto& piece : frame) {
        if (piece.first != "hud.plaque") continue;
        EXPECT_FALSE(card.second.Meets(piece.second)) << "the card under the plaque";
      }
    }
  }
  EXPECT_GE(trees, 10u);
  EXPECT_GE(cards, 2u) << "the workshop's and the vault's puzzles looked at";
  EXPECT_NE(std::string::npos, run.log.find("TAnimationEngine: the comic 'intro' finished"));
  // No display for the web engine here: the Flash comic and the outro are
  // passed over.
  EXPECT_NE(std::string::npos, run.log.find("FlashComics: the movie 'movies/letter.swf' of 'letter' is not shown"));
  EXPECT_NE(std::string::npos, run.log.find("FlashComics: the movie 'movies/outro.swf' of 'outro' is not shown"));
  EXPECT_EQ(std::string::npos, run.log.find("did not run"));
  EXPECT_EQ(std::string::npos, run.log.find("no comic task of type"));
  EXPECT_NE(std::string::npos, run.log.find("AutoSave:Saving Game...\nGamewindow: saved save.chapter1"));
  // Saved just before the comic, while nothing is held off.
  const std::string saved = ReadText(UserFolder() / "savedgame.xml");
  EXPECT_EQ(std::string::npos, saved.find("<block name=\"kPauseMenu\" amount=\"1\""));
  EXPECT_EQ(std::string::npos, saved.find("AutoSave"));
  // The ring lock, skipped, was left as a solved one: every ring home.
  for (int ring = 0; ring < 6; ++ring)
    EXPECT_NE(std::string::npos, saved.find("<state name=\"hospital_lock.frame_" + std::to_string(ring) + "\" value=\"0\""))
        << ring;
  // The bag of the display is hidden while the comic inside the hall
  // plays, and no pause menu opened for the Escape key; it comes back after.
  EXPECT_FALSE(Near("hud_hidden.png", 116, 716, 126, 728, 205, 159, 61, 25)) << "the bag's clasp is hidden";
  EXPECT_TRUE(Near("hud_back.png", 116, 716, 126, 728, 205, 159, 61, 25)) << "the bag's clasp is back";
  EXPECT_TRUE(Near("embedded.png", 30, 680, 95, 730, 0xe8, 0xc4, 0xa0, 40)) << "the keeper speaks in the hall";
  EXPECT_TRUE(Near("embedded.png", 134, 655, 600, 690, 255, 255, 255, 30)) << "his line";
  // The comic's groups load behind the loading card first.
  EXPECT_TRUE(Near("comic_loading.png", 440, 612, 585, 645, 204, 190, 141, 30)) << "its Loading caption";
  // The bell lantern's glow while the carriage pulls up, dark once it has;
  // a snow flake (white, unlike the pale moon and the stars) on the page.
  EXPECT_TRUE(Near("comic_ring.png", 770, 290, 800, 340, 167, 155, 144, 30)) << "the lantern glows";
  EXPECT_TRUE(Near("dialog_second.png", 770, 290, 800, 340, 38, 50, 87, 15)) << "and is dark again";
  EXPECT_FALSE(Near("dialog_second.png", 770, 290, 800, 340, 167, 155, 144, 40)) << "no glow left";
  EXPECT_TRUE(Near("comic_ring.png", 0, 112, 1024, 640, 255, 255, 255, 6)) << "a snow flake";
  // Sent to the background, the comic is covered at once by the quiet pause.
  EXPECT_TRUE(Near("comic_paused.png", 400, 360, 620, 400, 255, 216, 96, 10)) << "Game paused";
  // The letterbox is black above the panel; the night sky is blue in it.
  EXPECT_TRUE(Near("dialog_typing.png", 100, 20, 900, 90, 0, 0, 0, 8)) << "the top bar";
  EXPECT_TRUE(Near("dialog_typing.png", 100, 130, 700, 200, 0x1e, 0x2a, 0x4e, 30)) << "the night sky";
  // The keeper's portrait and the white speech text under the panel.
  EXPECT_TRUE(Near("dialog_typing.png", 30, 680, 95, 730, 0xe8, 0xc4, 0xa0, 40)) << "the keeper's face";
  EXPECT_TRUE(Near("dialog_whole.png", 700, 650, 1000, 760, 255, 255, 255, 30)) << "the whole line reaches the right";
  EXPECT_FALSE(Near("dialog_typing.png", 134, 684, 400, 700, 255, 255, 255, 30)) << "the second line is not typed yet";
  EXPECT_TRUE(Near("dialog_whole.png", 134, 684, 400, 700, 255, 255, 255, 30)) << "the second line";
  EXPECT_TRUE(Near("dialog_second.png", 30, 680, 95, 730, 0xe8, 0xc4, 0xa0, 40)) << "the apprentice speaks";
  EXPECT_TRUE(Near("dialog_second.png", 470, 355, 540, 400, 0xff, 0xd8, 0x78, 20)) << "the carriage's window";
  EXPECT_FALSE(Near("after.png", 300, 300, 760, 460, 0xff, 0xd8, 0x78, 20)) << "the comic is gone";
  EXPECT_FALSE(Near("after.png", 873, 4, 969, 44, 0xd8, 0xb0, 0x60, 20)) << "its skip button too";
  // The ending: after the map's last element the credits roll, the last
  // thing the story shows, with no tooltip left over them; a click closes
  // them and the main script shows the title screen. Task launches leave no
  // line in the log.
  EXPECT_EQ(std::string::npos, run.log.find("TaskManager: task:"));
  EXPECT_NE(std::string::npos, run.log.find("GameManager: the game map is finished\n"));
  const size_t over = run.log.find("mainloop: the story is over");
  ASSERT_NE(std::string::npos, over);
  EXPECT_GT(over, run.log.find("TAnimationEngine: the comic 'intro' finished"));
  EXPECT_NE(std::string::npos, run.log.find("mainloop: the credits roll", over));
  EXPECT_TRUE(Near("credits.png", 400, 160, 620, 240, 105, 119, 192, 30)) << "the credits' glow";
  // The player is told that the bonus chapter is open, in a framed notice.
  EXPECT_NE(std::string::npos, run.log.find("mainloop: the bonus chapter is open", over));
  EXPECT_TRUE(Near("bonus_open.png", 268, 300, 271, 400, 0xd8, 0xb0, 0x60, 20)) << "the notice's frame";
  EXPECT_GT(run.log.rfind("mainloop: main menu\n"), over);
  EXPECT_TRUE(Near("title.png", 182, 56, 842, 196, 255, 216, 96, 30)) << "the game's title";
  int width = 0, height = 0;
  uint8_t pixel[4];
  ASSERT_TRUE(ReadPixel(mTemp + "/bonus_menu.png", 711, 297, &width, &height, pixel));
  EXPECT_LE(pixel[0] + pixel[1] + pixel[2], 300) << "no padlock over the bonus chapter's Play";
  // The finished game is in the signed profile; the chapter's save is cleared.
  LS50::TPlatform::GetSettingsMap().clear();
  LS50::TPlatform::SetSetting("encryptionkey", "OmbreluneRvq");
  const LS50::str folder(UserFolder().string().c_str());
  LS50::TFile::SetFileFolders(folder, folder, folder);
  TSettings::Create();
  LS50::TPrefsDB* prefs = TSettings::Instance()->GetPrefs();
  const int user = prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal);
  EXPECT_EQ(LS50::str("yes"), prefs->GetStr("isgamefinished", "no", user));
  EXPECT_EQ(LS50::str("nosavedlevel"), prefs->GetStr("savedlevel", "", user));
  EXPECT_EQ(LS50::str("no"), prefs->GetStr("save.chapter1", "", user));
  TSettings::Destroy();
  LS50::TPlatform::GetSettingsMap().clear();
}

// A game killed while the lantern's comic plays (nothing is saved then)
// comes back to the lantern as it stood before the click: the saved game
// holds no block (so nothing holds the pause menu off), the lantern plays
// its comic again at the first press and the story runs to its end, where
// the credits roll as in a new game.

const game_run::TTimedEvent kContinuedAfterTheKill[] = {
    {4000, "down:512,358"}, {4020, "up:512,358"},    // Continue: the game goes on, in the hall, fading in
    // The hall's greeting has come and gone (a click while it rests is its own).
    {25900, "move:510,305"},
    {26000, "down:512,300"}, {26020, "up:512,300"},  // the lantern plays its comic again
    {29000, "snap:continued_comic.png"},
    {34500, "down:512,300"}, {34520, "up:512,300"},  // taken: the chapter ends
    {42000, "move:921,24"}, {42100, "down:921,24"}, {42120, "up:921,24"},  // the map's comic skipped
    {45500, "down:512,400"}, {45520, "up:512,400"},  // the credits closed
    {47500, "down:512,458"}, {47520, "up:512,458"},  // the bonus chapter's notice
    {49500, "snap:continued_title.png"},
    {50000, "close"},
};

TEST_F(ComicRun, AGameKilledDuringTheLanternComicContinuesAndEnds) {
  mIntro = true;
  mArguments = " --menu";
  {
    // The road to the lantern, then its click: the game is saved, its comic
    // plays, and the game is killed half way through it.
    game_run::TStoryRoad road(mTemp);
    std::string events = road.Events();
    events += std::to_string(road.Time() + 2300) + ":snap:" + mTemp + "/killed_comic.png;" +
              std::to_string(road.Time() + 2500) + ":signal:KILL;";
    const TRunResult run = Start(mProgram, events, "");
    SCOPED_TRACE(run.log);
    EXPECT_NE(0, run.exitCode);
    EXPECT_TRUE(Near("killed_comic.png", 30, 680, 95, 730, 0xe8, 0xc4, 0xa0, 40)) << "the keeper speaks in the hall";
    const std::string saved = ReadText(UserFolder() / "savedgame.xml");
    EXPECT_NE(std::string::npos, saved.find("<Gamewindow"));
    EXPECT_EQ(std::string::npos, saved.find("<block name=\"kPauseMenu\" amount=\"1\""));
    EXPECT_NE(std::string::npos, saved.find("<scriptedobject currentstate=\"sealed\" stateinit=\"1\" name=\"lantern\">"));
  }
  const TRunResult run = Start(mProgram, game_run::EventScript(kContinuedAfterTheKill, mTemp), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  EXPECT_TRUE(Near("continued_comic.png", 30, 680, 95, 730, 0xe8, 0xc4, 0xa0, 40)) << "the keeper again";
  ExpectTheContinuedStoryEnds(run, "continued_title.png");
}

// A game closed while the lantern's comic plays is saved with the comic:
// continued, the comic plays again at once and its end lets the pause menu
// and the lantern go, so the first press takes the lantern and the story
// runs to its end.
const game_run::TTimedEvent kContinuedAfterTheClose[] = {
    {4000, "down:512,358"}, {4020, "up:512,358"},    // Continue
    {8000, "snap:closed_comic.png"},
    {25900, "move:510,305"},
    {26000, "down:512,300"}, {26020, "up:512,300"},  // taken: the chapter ends
    // The map's comic skipped: pressed on its skip button and released far
    // from it, which is a click all the same.
    {33500, "move:921,24"}, {33600, "down:921,24"}, {33610, "move:300,600"}, {33620, "up:300,600"},
    {38000, "down:512,400"}, {38020, "up:512,400"},  // the credits closed
    {40000, "down:512,458"}, {40020, "up:512,458"},  // the bonus chapter's notice
    {41500, "snap:closed_title.png"},
    {42000, "close"},
};

TEST_F(ComicRun, AGameClosedDuringTheLanternComicContinuesWithItAndEnds) {
  mIntro = true;
  mArguments = " --menu";
  {
    game_run::TStoryRoad road(mTemp);
    const std::string events = road.Events() + std::to_string(road.Time() + 2500) + ":close;";
    const TRunResult run = Start(mProgram, events, "");
    SCOPED_TRACE(run.log);
    EXPECT_EQ(0, run.exitCode);
    const std::string saved = ReadText(UserFolder() / "savedgame.xml");
    EXPECT_NE(std::string::npos, saved.find("<task type=\"ComicsOn\"")) << "the comic that holds the pause menu off";
  }
  const TRunResult run = Start(mProgram, game_run::EventScript(kContinuedAfterTheClose, mTemp), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  EXPECT_TRUE(Near("closed_comic.png", 30, 680, 95, 730, 0xe8, 0xc4, 0xa0, 40)) << "the keeper again, at once";
  EXPECT_EQ(std::string::npos, run.log.find("AutoSave:Saving Game...")) << "no second comic from the lantern";
  ExpectTheContinuedStoryEnds(run, "closed_title.png");
}


// The player clicks the lantern again while its comic in the hall goes
// (the line has gone by itself, the letterbox slides away): the click is
// not lost, it takes the lantern once the comic is over and the chapter
// ends, on to the game map's comic.
TEST_F(ComicRun, ALanternClickWhileItsComicEndsTakesItOnceTheComicIsOver) {
  mIntro = true;
  mArguments = " --menu";
  game_run::TStoryRoad road(mTemp);
  std::string events = road.Events();
  const unsigned t = road.Time();
  events += game_run::Click(t + 4500, game_run::TStoryRoad::kLantern[0], game_run::TStoryRoad::kLantern[1]) +
            game_run::At(t + 8000, "tree") + game_run::At(t + 8100, "close");
  const TRunResult run = Start(mProgram, events, "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  const size_t tree = run.log.rfind("qmtest: tree at ");
  ASSERT_NE(std::string::npos, tree);
  EXPECT_NE(std::string::npos, run.log.find("window intro ", tree)) << "the game map's comic comes next";
}

}  // namespace

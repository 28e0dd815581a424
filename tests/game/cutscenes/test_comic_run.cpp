// The real program plays the game map's comic between the chapter and the
// next element: from the title screen into the study, the key, the door,
// the hall and its lantern, which saves the game, holds the pause menu off
// and plays a short comic inside the hall with the display hidden; taken
// then, the credits roll over the hall until a click closes them, and the
// chapter ends: then the loading screen of the comic's groups, the game
// map's comic with its letterbox, the carriage driving in while the
// waystation's bell lantern rings and snow blows, a speech dialog typed out,
// a click that shows it whole, a click that dismisses it, the quiet pause
// while the window is in the background, and the skip button that ends the
// comic so the next element (the Flash stand-in) starts. That is the end of
// the game map: the title screen shows again, the bonus chapter is open, and
// the player's profile keeps the finished game. Frames are saved at each
// step and their pixels checked.
#include "platform/game_run_fixture.h"

#include "app/settings.h"
#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

const game_run::TTimedEvent kRoad[] = {
    {4000, "down:512,288"}, {4020, "up:512,288"},    // New Game
    {6500, "down:700,480"}, {6520, "up:700,480"},    // the desk drawer
    {8000, "down:580,415"}, {8020, "up:580,415"},    // the key
    {9500, "down:300,600"}, {9520, "up:300,600"},    // out of the close-up
    {9800, "down:120,720"}, {9820, "up:120,720"},    // the key from the bag onto the door
    {10100, "down:246,704"}, {10200, "move:300,600"}, {10300, "move:435,400"}, {10400, "up:435,400"},
    {11500, "down:435,400"}, {11520, "up:435,400"},  // through the open door
    {14000, "snap:hall.png"},
    // The lantern: the game is saved, the pause menu held off, the display
    // hidden, and a short comic plays inside the hall.
    {14500, "down:512,300"}, {14520, "up:512,300"},
    {14800, "key:Escape"},                           // held off
    {15100, "snap:hud_hidden.png"},
    {16800, "snap:embedded.png"},
    {22000, "snap:hud_back.png"},
    {22500, "down:512,300"}, {22520, "up:512,300"},  // taken: the credits roll
    {28000, "snap:credits.png"},
    {28500, "down:512,400"}, {28520, "up:512,400"},  // closed: the chapter ends
    {29500, "snap:comic_start.png"},
    {29800, "snap:comic_loading.png"},
    {30800, "snap:comic_ring.png"},
    {31500, "snap:comic_ring_dark.png"},
    {33200, "snap:dialog_typing.png"},
    {33500, "down:600,300"}, {33520, "up:600,300"},  // the whole line at once
    {33800, "snap:dialog_whole.png"},
    {34300, "down:600,300"}, {34320, "up:600,300"},  // dismissed: the second speaker
    {34600, "blur"}, {34900, "snap:comic_paused.png"}, {35200, "focus"},  // the window in the background
    {35500, "snap:dialog_second.png"},
    {36000, "move:921,24"}, {36100, "down:921,24"}, {36120, "up:921,24"},  // skip
    {37000, "snap:after.png"},
    {40500, "snap:title.png"},
    {41000, "move:202,705"}, {41010, "down:202,705"}, {41030, "up:202,705"},  // Bonus
    {42000, "snap:bonus_menu.png"},
    {42500, "close"},
};

class ComicRun : public GameRun {
 public:
  static std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(ComicRun, TheComicBetweenTheChapterAndTheNextElementPlaysAndIsSkipped) {
  mIntro = true;
  mArguments = " --menu";
  const TRunResult run = Start(mProgram, game_run::EventScript(kRoad, mTemp), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  EXPECT_NE(std::string::npos, run.log.find("TAnimationEngine: the comic 'intro' finished"));
  EXPECT_NE(std::string::npos, run.log.find("FlashComics: no Flash player; the movie 'movies/outro.ogv'"));
  EXPECT_EQ(std::string::npos, run.log.find("did not run"));
  EXPECT_EQ(std::string::npos, run.log.find("no comic task of type"));
  EXPECT_NE(std::string::npos, run.log.find("AutoSave:Saving Game...\nGamewindow: saved save.chapter1"));
  const std::string saved = ReadText(UserFolder() / "savedgame.xml");
  EXPECT_NE(std::string::npos, saved.find("<block name=\"kPauseMenu\" amount=\"1\""));
  EXPECT_EQ(std::string::npos, saved.find("AutoSave"));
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
  // The ending: the credits through the chapter's task, closed by a click;
  // after the map's last element the main script shows the title screen.
  // Task launches leave no line in the log.
  EXPECT_EQ(std::string::npos, run.log.find("TaskManager: task:"));
  EXPECT_TRUE(Near("credits.png", 400, 160, 620, 240, 105, 119, 192, 30)) << "the credits' glow";
  EXPECT_TRUE(Near("credits.png", 490, 660, 534, 688, 255, 216, 113, 30)) << "the studio's logo rising";
  EXPECT_NE(std::string::npos, run.log.find("GameManager: the game map is finished\n"));
  EXPECT_NE(std::string::npos, run.log.find("mainloop: the story is over"));
  EXPECT_GT(run.log.rfind("mainloop: main menu\n"), run.log.find("mainloop: the story is over"));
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

}  // namespace

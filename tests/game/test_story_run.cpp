// The whole story flow in the real program, on one player folder over four
// starts: the first start asks for a player (Ann) and a game mode, New Game
// opens the study, Ann takes the key from the drawer's close-up, sees the
// regular mode's shine glint on the drawer and leaves by the pause menu
// (the game is saved); the second start continues Ann's
// game with the key taken in the same scene; a second player (Bob) starts a
// game of his own, completes the curio cabinet's key card and the casket's
// yellow card while their entrances sparkle and go out, and is paused when
// the window loses the focus; deleting Ann
// leaves Bob's saved game intact. Frames are saved at each step (the loading
// screens too) and their pixels checked.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/game_run_fixture.h"
#include "window_tree.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;
namespace fs = std::filesystem;

// Past the loading card; Ann typed, created and chosen; the regular mode.
const char* const kFirstStart =
    "28000:down:500,300;28020:up:500,300;29000:text:Ann;29500:down:682,292;29520:up:682,292;"
    "30000:down:682,585;30020:up:682,585;31500:down:497,600;31520:up:497,600;";
const char* const kPastLoading = "28000:down:500,300;28020:up:500,300;";

bool IsLit(const uint8_t p[4]) { return p[0] > 180 && p[1] > 120 && p[2] < p[1]; }
bool IsWood(const uint8_t p[4]) { return p[0] > p[2] + 20 && p[0] > 60; }
bool IsPale(const uint8_t p[4]) { return p[0] > 200 && p[1] > 200 && p[2] > 150; }
bool IsGlint(const uint8_t p[4]) { return p[0] > 220 && p[1] > 210 && p[2] > 150; }

class StoryRun : public GameRun {
 public:
  std::string Frame(const char* name) const { return mTemp + "/" + name; }
  std::string Snap(unsigned at, const char* name) const {
    return std::to_string(at) + ":snap:" + Frame(name) + ";";
  }
  bool Pixel(const char* name, int x, int y, uint8_t rgba[4]) const {
    int width = 0, height = 0;
    return GameRun::ReadPixel(Frame(name), x, y, &width, &height, rgba);
  }
  // Bright warm-white pixels of a sparkle in the rectangle.
  int Sparkle(const char* name, int left, int top, int right, int bottom) const {
    int count = 0, width = 0, height = 0;
    std::vector<uint8_t> pixels;
    if (!GameRun::ReadImage(Frame(name), &width, &height, &pixels)) return -1;
    for (int y = top; y < bottom && y < height; ++y)
      for (int x = left; x < right && x < width; ++x) {
        const uint8_t* p = pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
        if (p[0] > 235 && p[1] > 215 && p[2] > 150) ++count;
      }
    return count;
  }
  std::string SavedCopy() const {
    std::ifstream in(UserFolder() / "savedgame.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(StoryRun, ProfilesSavedGamesAndContinuingThroughFourStarts) {
  mIntro = true;
  uint8_t p[4];
  {
    // New Game, the drawer's close-up, the key, back out, the pause menu's
    // Main menu (the game is saved), then the program ends at the title
    // screen.
    const std::string events =
        std::string(kFirstStart) + "35000:down:512,288;35020:up:512,288;" + Snap(35750, "ann_loading.png") +
        Snap(37000, "ann_study.png") +
        "37500:down:700,480;37520:up:700,480;" + Snap(38600, "ann_zoom.png") + "39000:down:580,415;39020:up:580,415;" +
        Snap(39800, "ann_taken.png") + "40500:down:300,600;40520:up:300,600;40800:down:120,720;40820:up:120,720;"
        "41100:down:246,704;41200:move:300,600;41300:move:435,400;41400:up:435,400;" + Snap(42000, "ann_door.png") +
        Snap(44000, "ann_no_shine.png") + Snap(45000, "ann_shine0.png") + Snap(45500, "ann_shine1.png") +
        Snap(46000, "ann_shine2.png") + Snap(46500, "ann_shine3.png") +
        "47000:key:Escape;48500:down:597,549;48520:up:597,549;" + Snap(50500, "ann_menu.png") + "51000:close";
    // A minute in the study, in one long frame, with the hint bar seen
    // before and after it.
    const std::string waited = game_run::Inserted(events, 46600, "46600:tree;46650:skip:60000;106700:tree;", 106800);
    const TRunResult run = Start(mProgram, game_run::PastMenuCard(waited, 35000), "");
    SCOPED_TRACE(run.log);
    ASSERT_EQ(0, run.exitCode);
    ASSERT_NE(std::string::npos, run.log.find("mainloop: game started"));
    EXPECT_NE(std::string::npos, run.log.find("mainloop: game closed"));
    EXPECT_NE(std::string::npos, run.log.find("Gamewindow: saved save.chapter1"));
    // A first game: the loading screen's night picture (the moon), no bar.
    ASSERT_TRUE(Pixel("ann_loading.png", 615, 230, p));
    EXPECT_TRUE(IsPale(p)) << "the fresh start's loading picture";
    ASSERT_TRUE(Pixel("ann_zoom.png", 600, 415, p));
    EXPECT_TRUE(IsLit(p)) << "the key in the close-up";
    ASSERT_TRUE(Pixel("ann_taken.png", 600, 415, p));
    EXPECT_TRUE(IsWood(p)) << "the key is taken";
    ASSERT_TRUE(Pixel("ann_door.png", 435, 230, p));
    EXPECT_TRUE(IsLit(p)) << "the door opened";
    // The regular mode's hint bar fills in 120 s.
    EXPECT_NEAR(120.0, game_run::HintBarFillSeconds(run.log, 0), 4.0);
    // The regular mode shines, but not on the drawer once its key is taken:
    // none of the frames about 9 s after the study opened (when the drawer
    // glinted while the key lay in it) shows the glint.
    ASSERT_TRUE(Pixel("ann_no_shine.png", 732, 512, p));
    EXPECT_FALSE(IsGlint(p)) << "no shine yet";
    bool glint = false;
    for (const char* frame : {"ann_shine0.png", "ann_shine1.png", "ann_shine2.png", "ann_shine3.png"})
      glint = glint || (Pixel(frame, 732, 512, p) && IsGlint(p));
    EXPECT_FALSE(glint) << "the empty drawer glints no more";
    const std::string copy = SavedCopy();
    EXPECT_EQ(0u, copy.find("<Gamewindow>"));
    EXPECT_NE(std::string::npos, copy.find("currentscene=\"study\""));
  }
  {
    // Ann's game continues (the title screen's Continue) where she left it: the study, its door open,
    // once the restored game has faded in (1 to 0 at 0.2 a second).
    const std::string events = std::string(kPastLoading) + Snap(29750, "menu_loading.png") +
                               "31000:down:512,358;31020:up:512,358;" + Snap(31750, "ann_loading_again.png") +
                               Snap(38000, "ann_again.png") + "38500:close";
    const TRunResult run = Start(mProgram, game_run::PastMenuCard(events, 31000), "");
    SCOPED_TRACE(run.log);
    ASSERT_EQ(0, run.exitCode);
    EXPECT_EQ(std::string::npos, run.log.find("mainloop: player chosen"));
    EXPECT_NE(std::string::npos, run.log.find("Gamewindow: restored save.chapter1 in scene study."));
    // The title screen's groups load behind the first visit's animated
    // card: its "Loading" is spelt out letter by letter over the dark card
    // that hides the title screen. The saved game's load behind the loading
    // screen with its progress bar.
    ASSERT_TRUE(Pixel("menu_loading.png", 389, 698, p));
    EXPECT_TRUE(IsLit(p)) << "the card's first letter";
    ASSERT_TRUE(Pixel("menu_loading.png", 512, 288, p));
    EXPECT_TRUE(p[0] < 40 && p[1] < 40 && p[2] < 60) << "the card hides the title screen";
    ASSERT_TRUE(Pixel("ann_loading_again.png", 300, 674, p));
    EXPECT_TRUE(IsLit(p)) << "the progress bar";
    ASSERT_TRUE(Pixel("ann_again.png", 435, 230, p));
    EXPECT_TRUE(IsLit(p)) << "the door is still open";
    ASSERT_TRUE(Pixel("ann_again.png", 120, 720, p));
    EXPECT_TRUE(IsLit(p)) << "the display's bag";
  }
  {
    // Bob: a new player from the title screen, his own mode and game. His
    // drawer's key wakes the curio cabinet, whose entrance sparkles in this
    // mode; the cabinet's key card done, its sparkle goes out; the casket
    // of signs stays locked (and says so) until the cabinet's little key is
    // used on it, then its entrance sparkles; in the casket the yellow
    // card's signs come out of the amulet, each found one glides back in,
    // and the completed card gives all four special items; its sparkle goes
    // out too. Then the game is
    // paused by the lost focus and left (saved), his door still closed.
    const std::string events =
        std::string(kPastLoading) +
        "31000:down:512,428;31020:up:512,428;32000:text:Bob;32500:down:682,292;32520:up:682,292;"
        "33000:down:682,585;33020:up:682,585;34500:down:497,600;34520:up:497,600;"
        "36500:down:512,288;36520:up:512,288;" +
        Snap(38500, "bob_study.png") +
        "39000:down:700,480;39020:up:700,480;40500:down:580,415;40520:up:580,415;41000:down:300,600;41020:up:300,600;" +
        Snap(43000, "bob_sparkles.png") + "43500:down:900,340;43520:up:900,340;" +
        // Every thing in the cabinet, the journal and the spoon last (as on
        // the hall road); two pick-up pages.
        "46500:down:235,190;46520:up:235,190;46700:down:335,195;46720:up:335,195;46900:down:455,195;46920:up:455,195;"
        "47300:down:845,185;47320:up:845,185;47500:down:260,390;47520:up:260,390;"
        "47800:down:925,519;47820:up:925,519;47900:down:400,405;47920:up:400,405;48100:down:610,405;48120:up:610,405;"
        "48930:down:645,190;48940:up:645,190;48950:down:815,415;48970:up:815,415;50300:down:580,459;50320:up:580,459;"
        "50800:down:580,459;50820:up:580,459;" +
        Snap(51800, "bob_shelf_out.png") + "52000:down:240,480;52020:up:240,480;" + Snap(52600, "bob_locked.png") +
        // The journal from the bag (after the drawer's key) onto the casket
        // finds its keyhole and stays in the bag; the cabinet's little key
        // (after the journal) then opens it.
        "53000:down:120,720;53020:up:120,720;53500:down:326,704;53600:move:300,600;53700:move:240,480;53800:up:240,480;"
        "54800:down:406,704;54900:move:300,600;55000:move:240,480;55100:up:240,480;" +
        Snap(55600, "bob_unlocked.png") + "55800:down:240,480;55820:up:240,480;" + Snap(58300, "bob_casket.png") +
        "58400:down:512,126;58420:up:512,126;" + Snap(59900, "bob_signs_out.png") + Snap(61600, "bob_signs.png") +
        "61800:down:235,275;61820:up:235,275;" + Snap(62300, "bob_glide.png") +
        "62800:down:795,335;62820:up:795,335;63300:down:335,535;63320:up:335,535;63800:down:685,555;63820:up:685,555;" +
        Snap(64200, "bob_last_glide.png") +
        // The bag opened to see what the yellow card gave.
        "66000:move:120,720;66050:down:120,720;66070:up:120,720;66900:tree;67300:move:600,650;" + Snap(67800, "bob_casket_out.png") +
        "68100:blur;69600:focus;70100:down:597,549;70120:up:597,549;71800:close";
    const TRunResult run = Start(mProgram, game_run::PastMenuCard(events, 31000), "");
    SCOPED_TRACE(run.log);
    ASSERT_EQ(0, run.exitCode);
    EXPECT_NE(std::string::npos, run.log.find("mainloop: game mode chosen"));
    EXPECT_EQ(std::string::npos, run.log.find("Gamewindow: restored"));
    // Losing the focus paused the game; its pause menu's Main menu saved it.
    EXPECT_NE(std::string::npos, run.log.find("Gamewindow: saved save.chapter1"));
    ASSERT_TRUE(Pixel("bob_study.png", 430, 300, p));
    EXPECT_TRUE(IsWood(p)) << "Bob's door is closed";
    // The entrances: the cabinet's sparkling once the key is taken and out
    // once its key card is done; the casket's once the little key opened
    // it, out once its yellow card is done.
    EXPECT_GT(Sparkle("bob_sparkles.png", 830, 230, 970, 450), 10) << "the cabinet's entrance sparkles";
    EXPECT_EQ(0, Sparkle("bob_sparkles.png", 170, 400, 310, 560)) << "the locked casket does not sparkle";
    EXPECT_EQ(0, Sparkle("bob_shelf_out.png", 830, 230, 970, 450)) << "the cabinet's sparkle is out";
    EXPECT_EQ(0, Sparkle("bob_locked.png", 170, 400, 310, 560)) << "the casket is still locked";
    EXPECT_GT(Sparkle("bob_unlocked.png", 170, 400, 310, 560), 10) << "the opened casket's entrance sparkles";
    const size_t locked = game_run::MessageAt(run.log, "The casket is locked. Its key is small.");
    ASSERT_NE(std::string::npos, locked);
    const size_t keyhole = game_run::MessageAt(run.log, "The journal says the casket's keyhole hides under the sign on its lid.");
    ASSERT_NE(std::string::npos, keyhole);
    EXPECT_LT(locked, keyhole);
    EXPECT_LT(keyhole, game_run::MessageAt(run.log, "The little key opens the casket of signs."));
    EXPECT_EQ(0, Sparkle("bob_casket_out.png", 170, 400, 310, 560)) << "the casket's sparkle is out";
    // The yellow card gave every one of its special items, not only the last.
    const std::string bag = game_run::TreeAt(run.log, 0);
    for (const char* item : {"sign_star", "sign_moon", "sign_sun", "medallion"})
      EXPECT_EQ(1u, game_run::Parts(bag, std::string("inv.") + item).size()) << item << " in the open bag";
  }
  {
    // Ann is deleted; Bob, the one left, continues his own game.
    const std::string events =
        std::string(kPastLoading) +
        "31000:down:512,428;31020:up:512,428;32000:down:422,214;32020:up:422,214;"
        "32500:down:682,406;32520:up:682,406;33000:down:682,585;33020:up:682,585;"
        "35000:down:512,358;35020:up:512,358;" +
        Snap(42000, "bob_again.png") + "42500:close";
    const TRunResult run = Start(mProgram, game_run::PastMenuCard(events, 31000), "");
    SCOPED_TRACE(run.log);
    ASSERT_EQ(0, run.exitCode);
    EXPECT_NE(std::string::npos, run.log.find("Gamewindow: restored save.chapter1 in scene study."));
    ASSERT_TRUE(Pixel("bob_again.png", 430, 300, p));
    EXPECT_TRUE(IsWood(p)) << "Bob's door is still closed";
  }
}

// Damaged player files at start: a preferences database that is not one
// and a saved-game copy cut short. One log line tells of the database, which
// is kept aside, not deleted, and one of the copy; the title screen and a new game play; leaving
// by the pause menu saves, and the copy is whole again.
TEST_F(StoryRun, DamagedPreferencesAndSavedGameCopyLeaveAPlayableGame) {
  mIntro = true;
  mArguments = " --menu";
  fs::create_directories(UserFolder());
  WriteFile(UserFolder() / "prefsdb.dat", std::string("SQLite format 3") + std::string(3000, '\x5a'));
  WriteFile(UserFolder() / "savedgame.xml", "<Gamewindow><TaskManager><task name=");
  const std::string events = Snap(3500, "damaged_menu.png") + "4000:down:512,288;4020:up:512,288;" +
                             Snap(6500, "damaged_study.png") + "7000:key:Escape;8500:down:597,549;8520:up:597,549;" +
                             "10000:close";
  const TRunResult run = Start(mProgram, events, "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  size_t lines = 0;
  for (size_t at = run.log.find("prefsdb.dat"); at != std::string::npos; at = run.log.find("prefsdb.dat", at + 1))
    ++lines;
  EXPECT_EQ(1u, lines);
  EXPECT_TRUE(fs::exists(UserFolder() / "prefsdb.dat.damaged"));
  EXPECT_NE(std::string::npos, run.log.find("Gamewindow: the copy user:savedgame.xml is damaged"));
  EXPECT_NE(std::string::npos, run.log.find("Gamewindow: saved save.chapter1"));
  EXPECT_EQ(0u, SavedCopy().find("<Gamewindow>"));
  uint8_t p[4];
  ASSERT_TRUE(Pixel("damaged_menu.png", 512, 288, p));
  EXPECT_TRUE(IsWood(p)) << "the title screen's New Game button";
  ASSERT_TRUE(Pixel("damaged_study.png", 430, 300, p));
  EXPECT_TRUE(IsWood(p)) << "the study's closed door";
}

}  // namespace

// The real program walks the extras from the title screen: the extras hub,
// a wallpaper copied to the desktop folder of a scratch home, the viewer's
// paging, a soundtrack track, the concept art, the credits, help, the
// studio's other games, the bonus menu and the strategy guide paged
// forwards and back. Frames are saved at each step and their pixels checked.
// A player who finished the game finds the bonus menu unlocked, and the
// title screen shows the moon she saw last: the half moon of her profile,
// then, after a visit to the study whose moon is full, the full moon.
#include "platform/game_run_fixture.h"

#include "finished_player.h"

#include "base/settings.h"
#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;
using game_run::TStep;


// A click is a press and a release 20 ms later.
#define CLICK(ms, xy) {ms, "move:" xy}, {ms + 10, "down:" xy}, {ms + 30, "up:" xy}

const TStep kRoad[] = {
    {3500, "snap:menu_early.png"},
    CLICK(4000, "512,638"),  // the title screen's Extras
    {5200, "snap:hub.png"},
    CLICK(5500, "411,294"),  // wallpaper thumbnail 1
    {6400, "snap:wallpaper.png"},
    CLICK(6600, "643,597"),  // "copy to desktop"
    {7000, "snap:confirm.png"},
    CLICK(7200, "450,421"),  // Yes
    {7700, "snap:saved.png"},
    CLICK(8000, "512,423"),  // OK on the message
    CLICK(8600, "643,597"),  // "copy to desktop" again
    {9200, "snap:confirm_2.png"},
    CLICK(9400, "647,421"),  // No: nothing more is copied
    {9800, "snap:refused.png"},
    CLICK(10000, "839,616"),  // next wallpaper
    {10300, "snap:wallpaper_next.png"},
    CLICK(10500, "852,142"),  // close: the picture shrinks into its thumbnail
    {10700, "snap:wallpaper_closing.png"},
    CLICK(12000, "742,115"),  // the soundtrack tab
    CLICK(12500, "364,604"),  // track 2
    {13100, "snap:soundtrack.png"},
    CLICK(13500, "561,116"),  // the concept-art tab
    {13900, "snap:concept_tab.png"},
    CLICK(14100, "240,258"),  // concept-art thumbnail 0
    {14900, "snap:sketch_0.png"},
    CLICK(15100, "839,616"),  // next drawing
    {15400, "snap:sketch_1.png"},
    CLICK(15600, "839,616"),
    {15900, "snap:sketch_2.png"},
    CLICK(16100, "852,142"),
    CLICK(17500, "964,138"),  // the hub's close
    {17700, "snap:hub_closing.png"},
    {18500, "snap:menu.png"},
    CLICK(19000, "622,705"),  // Credits
    {20000, "snap:credits_1.png"},
    {29000, "snap:credits_2.png"},
    CLICK(29500, "512,400"),  // a click closes them
    CLICK(31000, "412,705"),  // Help
    {32000, "snap:help_1.png"},
    CLICK(32300, "922,670"),  // next page
    {32700, "snap:help_2.png"},
    CLICK(32720, "922,670"),  // next again: there is no third page
    {32800, "snap:help_2b.png"},
    CLICK(32820, "100,670"),  // back
    {32900, "snap:help_1b.png"},
    CLICK(32920, "100,670"),  // back again: nothing before the first
    {32980, "snap:help_1c.png"},
    CLICK(33000, "952,70"),
    CLICK(34300, "832,705"),  // more games
    {35300, "snap:more.png"},
    CLICK(35500, "80,40"),   // back
    CLICK(37000, "202,705"),  // Bonus
    {38000, "snap:bonus_menu.png"},
    CLICK(38300, "715,637"),  // the locked extras
    {38800, "snap:bonus_locked.png"},
    CLICK(39000, "512,423"),  // OK
    CLICK(39500, "325,637"),  // the strategy guide
    {40500, "snap:guide_0.png"},
    CLICK(40700, "892,664"),  // next page
    {41100, "snap:guide_1.png"},
    CLICK(41300, "132,664"),  // previous page
    {41700, "snap:guide_back.png"},
    CLICK(41900, "512,669"),  // the contents
    CLICK(42200, "600,193"),  // "The study"
    {42600, "snap:guide_study.png"},
    CLICK(42800, "512,669"),
    {43100, "snap:guide_contents.png"},
    CLICK(43300, "200,344"),  // the bonus chapter's "The crypt and the dawn"
    {43700, "snap:guide_crypt.png"},
    CLICK(43900, "230,300"),  // the page's picture zooms
    {44700, "snap:guide_zoom.png"},
    {45200, "close"},
};


struct TLook {
  const char* frame;
  int x, y;
  const char* what;
  bool (*looks)(const uint8_t p[4]);
};

bool Dark(const uint8_t p[4]) { return p[0] < 40 && p[1] < 40 && p[2] < 40; }
bool NotDark(const uint8_t p[4]) { return !Dark(p); }
bool Paper(const uint8_t p[4]) { return p[0] > 180 && p[1] > 160 && p[2] > 110 && p[0] >= p[2]; }
bool NightSky(const uint8_t p[4]) { return p[2] > p[1] && p[0] < 140 && p[2] > 30; }
bool Gold(const uint8_t p[4]) { return p[0] > 150 && p[1] > 100 && p[2] < 110; }
bool NotGold(const uint8_t p[4]) { return !Gold(p); }

// A grid of samples in a rectangle, and how far a sample's channels must
// differ in sum to count.
struct TSamples {
  int left, top, right, bottom, stepX, stepY, threshold;
};

// How many samples differ between two frames of the run; every sample
// when a frame cannot be read.
size_t Differing(const std::string& folder, const char* a, const char* b, const TSamples& s) {
  int width = 0, height = 0;
  std::vector<uint8_t> first, second;
  const bool read = GameRun::ReadImage(folder + "/" + a, &width, &height, &first) &&
                    GameRun::ReadImage(folder + "/" + b, &width, &height, &second) && first.size() == second.size();
  size_t n = 0;
  for (int y = s.top; y < s.bottom; y += s.stepY)
    for (int x = s.left; x < s.right; x += s.stepX) {
      const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
      n += !read || std::abs(first[i] - second[i]) + std::abs(first[i + 1] - second[i + 1]) +
                            std::abs(first[i + 2] - second[i + 2]) >
                        s.threshold;
    }
  return n;
}

TEST_F(GameRun, ExtrasFromTheTitleScreen) {
  mIntro = true;
  mArguments = " --menu";
  const TRunResult run = Start(mProgram, game_run::EventScript(kRoad, mTemp), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  const size_t npos = std::string::npos;
  EXPECT_NE(npos, run.log.find("Extras: soundtrack track 2 plays 'extras_music_1'."));
  EXPECT_EQ(npos, run.log.find("Lua Error"));

  // The copy landed in the desktop folder of the scratch home, in one size.
  int copies = 0;
  std::error_code ignored;
  for (const auto& entry : game_run::fs::directory_iterator(mTemp + "/Desktop", ignored)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(0u, name.rfind("ombrelune_3_02_", 0)) << name;
    EXPECT_GT(entry.file_size(), 1000u);
    ++copies;
  }
  EXPECT_EQ(1, copies);

  const TLook looks[] = {
      {"hub.png", 300, 400, "the hub's paper page", Paper},
      {"wallpaper.png", 260, 160, "the second wallpaper's night sky", NightSky},
      {"confirm.png", 500, 330, "the question panel", NotDark},
      {"sketch_0.png", 260, 160, "a pencil drawing's paper", Paper},
      {"sketch_1.png", 260, 160, "the next drawing", Paper},
      {"menu.png", 512, 590, "the title screen's Extras button", NotDark},
      {"credits_1.png", 512, 20, "the credits' dark top", Dark},
      {"help_2.png", 400, 400, "the help page", NotDark},
      {"more.png", 122, 205, "More Games: the cross-sell screen's first picture's frame", Gold},
      {"more.png", 231, 215, "the lighthouse in it", NotDark},
      {"bonus_menu.png", 300, 200, "the bonus menu's crossfading picture", NotDark},
      {"bonus_locked.png", 846, 655, "the padlock beside the extras' button", Gold},
      {"bonus_locked.png", 697, 655, "not over its label", NotGold},
      {"guide_0.png", 300, 640, "the book's page", Paper},
      {"guide_1.png", 700, 400, "the book's next page", Paper},
  };
  for (const TLook& look : looks) {
    SCOPED_TRACE(std::string(look.frame) + ": " + look.what);
    int width = 0, height = 0;
    uint8_t pixel[4];
    ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/" + look.frame, look.x, look.y, &width, &height, pixel));
    EXPECT_TRUE(look.looks(pixel)) << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]);
  }
  // The contents open the pages they name: the study's is the page after
  // the contents, the same as paged to; the bonus chapter's crypt shows the
  // crypt's dark vault.
  {
    int width = 0, height = 0;
    std::vector<uint8_t> paged, chosen;
    ASSERT_TRUE(GameRun::ReadImage(mTemp + "/guide_1.png", &width, &height, &paged));
    ASSERT_TRUE(GameRun::ReadImage(mTemp + "/guide_study.png", &width, &height, &chosen));
    size_t differing = 0;
    for (int y = 230; y < 390; y += 7)  // below the pointer
      for (int x = 130; x < 930; x += 11) {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        differing += paged[i] != chosen[i] || paged[i + 1] != chosen[i + 1] || paged[i + 2] != chosen[i + 2];
      }
    // Another page differs in most of the samples.
    EXPECT_LT(differing, 10u) << "\"The study\" opens the study's page";
    uint8_t pixel[4];
    ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/guide_crypt.png", 140, 190, &width, &height, pixel));
    EXPECT_TRUE(Dark(pixel)) << "the crypt's picture";
    ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/guide_study.png", 140, 190, &width, &height, pixel));
    EXPECT_FALSE(Dark(pixel)) << "the study's picture";
  }
  // Paging shows another picture; so does paging the book.
  for (const auto& pair : {std::pair{"wallpaper.png", "wallpaper_next.png"}, std::pair{"sketch_0.png", "sketch_1.png"},
                           std::pair{"guide_1.png", "guide_back.png"}, std::pair{"help_1.png", "help_2.png"}}) {
    SCOPED_TRACE(std::string(pair.first) + " and " + std::string(pair.second));
    int width = 0, height = 0;
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(GameRun::ReadImage(mTemp + "/" + pair.first, &width, &height, &a));
    ASSERT_TRUE(GameRun::ReadImage(mTemp + "/" + pair.second, &width, &height, &b));
    size_t differing = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i += 4) differing += a[i] != b[i] || a[i + 1] != b[i + 1];
    EXPECT_GT(differing, a.size() / 4 / 20);  // more than a twentieth of the screen
  }
  // The copy asks first, each time: the question stands over the picture,
  // the same the second time; answered No, it goes and nothing more is
  // copied (one file above). Samples of the question's panel, its words and
  // its buttons.
  const TSamples question{290, 200, 730, 470, 9, 6, 40};
  EXPECT_GT(Differing(mTemp, "wallpaper.png", "confirm.png", question), 400u) << "the question over the picture";
  EXPECT_LT(Differing(mTemp, "confirm.png", "confirm_2.png", question), 40u) << "the same question again";
  EXPECT_GT(Differing(mTemp, "confirm_2.png", "refused.png", question), 400u) << "gone after No";
  {
    // The panel stands about its question and its Yes and No: the middle of
    // its gold edges (a row below the buttons, inside the picture's frame),
    // that of the question's ink and that of the two buttons agree.
    int width = 0, height = 0;
    std::vector<uint8_t> frame;
    ASSERT_TRUE(GameRun::ReadImage(mTemp + "/confirm.png", &width, &height, &frame));
    const auto span = [&](int y, bool (*is)(const uint8_t*)) {
      int left = width, right = -1;
      for (int x = 250; x < 820; ++x)
        if (is(&frame[size_t(y * width + x) * 4])) left = std::min(left, x), right = std::max(right, x);
      return (left + right) / 2;
    };
    const int panel = span(470, [](const uint8_t* p) { return p[0] > 180 && p[1] > 140 && p[2] > 60 && p[2] < 130; });
    const int words = span(312, [](const uint8_t* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; });
    EXPECT_NEAR(548, panel, 4) << "the panel's middle, between Yes (368) and No (568)";
    EXPECT_NEAR(panel, words, 10) << "the question's middle";
  }
  // Help: two pages; the arrow that would leave them is not shown, and
  // clicking where it stands keeps the page.
  const int gold[3] = {0xd8, 0xb0, 0x60};
  const struct {
    const char* frame;
    bool back, next;
  } arrows[] = {{"help_1.png", false, true}, {"help_2.png", true, false}, {"help_2b.png", true, false},
                {"help_1b.png", false, true}, {"help_1c.png", false, true}};
  for (const auto& a : arrows) {
    EXPECT_EQ(a.back, GameRun::AnyPixelNearIn(mTemp + "/" + a.frame, 70, 650, 135, 690, gold, 60)) << a.frame;
    EXPECT_EQ(a.next, GameRun::AnyPixelNearIn(mTemp + "/" + a.frame, 885, 650, 950, 690, gold, 60)) << a.frame;
  }
  // The page's pictures and texts, above the arrows and the pointer.
  const TSamples page{100, 80, 900, 620, 7, 5, 0};
  EXPECT_GT(Differing(mTemp, "help_1.png", "help_2.png", page), 20u);
  EXPECT_LT(Differing(mTemp, "help_2.png", "help_2b.png", page), 20u) << "still the second page";
  EXPECT_LT(Differing(mTemp, "help_1.png", "help_1b.png", page), 20u) << "back on the first";
  EXPECT_LT(Differing(mTemp, "help_1.png", "help_1c.png", page), 20u) << "still the first";
  // The title screen's lamp swings and the lighthouse's beam sweeps: their
  // pixels differ between two frames of the title screen 15 s apart.
  {
    int width = 0, height = 0;
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(GameRun::ReadImage(mTemp + "/menu_early.png", &width, &height, &a));
    ASSERT_TRUE(GameRun::ReadImage(mTemp + "/menu.png", &width, &height, &b));
    auto differing = [&](int left, int top, int right, int bottom) {
      int n = 0;
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
          const size_t i = size_t(y * width + x) * 4;
          n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) > 60;
        }
      return n;
    };
    EXPECT_GT(differing(830, 420, 1024, 560), 300) << "the lamp";
    EXPECT_GT(differing(110, 150, 360, 330), 300) << "the searchlight";
  }
  // The credits scroll: the text stands higher in the later frame.
  int width = 0, height = 0;
  std::vector<uint8_t> early, late;
  ASSERT_TRUE(GameRun::ReadImage(mTemp + "/credits_1.png", &width, &height, &early));
  ASSERT_TRUE(GameRun::ReadImage(mTemp + "/credits_2.png", &width, &height, &late));
  auto topmostWhite = [&](const std::vector<uint8_t>& img) {
    for (int y = 0; y < height; ++y)
      for (int x = 400; x < 624; ++x) {
        const uint8_t* p = &img[size_t(y * width + x) * 4];
        if (p[0] > 230 && p[1] > 230 && p[2] > 230) return y;
      }
    return height;
  };
  EXPECT_LT(topmostWhite(late), topmostWhite(early));
}

// The studio's whole shelf opens from the cross-sell screen: a click on its
// close button while the page still fades in does nothing; a picture lights
// up under the pointer, and goes with its pointer text when the pointer
// leaves it; the close button fades the page out and the cross-sell screen
// is there again.
const TStep kShelf[] = {
    CLICK(4300, "832,705"),  // the title screen's More Games
    CLICK(5500, "924,720"),  // "All our games"
    CLICK(5600, "951,69"),   // close, while the page still appears
    {5700, "move:100,680"},  // the empty panel
    {6600, "snap:shelf.png"},
    {6700, "move:334,209"},  // the first game's picture
    {7000, "snap:shelf_lit.png"},
    {7100, "move:480,290"},  // the panel between the pictures
    {7600, "snap:shelf_off.png"},
    CLICK(7800, "951,69"),  // close
    {8050, "snap:shelf_closing.png"},
    {8800, "snap:shelf_gone.png"},
    {9000, "close"},
};

TEST_F(GameRun, TheStudiosShelfLightsAPictureAndFadesOut) {
  mIntro = true;
  mArguments = " --menu";
  const TRunResult run = Start(mProgram, game_run::EventScript(kShelf, mTemp), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  EXPECT_EQ(std::string::npos, run.log.find("Lua Error"));
  int width = 0, height = 0;
  uint8_t pixel[4];
  // The brown panel stands after the early click on close.
  const auto panel = [](const uint8_t p[4]) { return p[0] > 25 && p[0] < 80 && p[0] > p[2] + 10 && p[1] > p[2]; };
  ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/shelf.png", 512, 690, &width, &height, pixel));
  EXPECT_TRUE(panel(pixel)) << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]);
  // Only the picture under the pointer lights up.
  const TSamples first{230, 140, 440, 280, 7, 7, 30}, second{520, 140, 730, 280, 7, 7, 30};
  EXPECT_GT(Differing(mTemp, "shelf.png", "shelf_lit.png", first), 300u);
  EXPECT_LT(Differing(mTemp, "shelf.png", "shelf_lit.png", second), 10u);
  // Off the pictures the light goes, and so does the pointer's "visit" text.
  EXPECT_LT(Differing(mTemp, "shelf.png", "shelf_off.png", first), 10u);
  EXPECT_LT(Differing(mTemp, "shelf.png", "shelf_off.png", TSamples{500, 330, 700, 352, 3, 3, 60}), 5u);
  // Half faded, then gone: the cross-sell screen's blue shows where the panel was.
  const TSamples page{100, 300, 900, 700, 13, 13, 30};
  const size_t halfway = Differing(mTemp, "shelf.png", "shelf_closing.png", page);
  const size_t gone = Differing(mTemp, "shelf.png", "shelf_gone.png", page);
  EXPECT_GT(halfway, 100u);
  EXPECT_GT(gone, halfway);
  ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/shelf_gone.png", 512, 690, &width, &height, pixel));
  EXPECT_FALSE(panel(pixel)) << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]);
  EXPECT_LT(pixel[0], pixel[2]) << "the cross-sell screen's night blue";
}

TEST_F(GameRun, FinishedGameUnlocksTheBonusMenuAndKeepsTheMoon) {
  WriteFinishedPlayer(UserFolder().string());
  mIntro = true;
  mArguments = " --menu";
  const game_run::TTimedEvent road[] = {
      {2500, "snap:menu.png"},
      {2600, "move:202,705"}, {2610, "down:202,705"}, {2630, "up:202,705"},  // Bonus
      {3600, "snap:bonus_menu.png"},
      {3700, "move:951,70"}, {3710, "down:951,70"}, {3730, "up:951,70"},      // closed
      {4800, "move:512,288"}, {4810, "down:512,288"}, {4830, "up:512,288"},  // New Game
      {7500, "move:227,174"}, {7510, "down:227,174"}, {7530, "up:227,174"},  // the moon in the window
      {8500, "snap:study_moon.png"},
      {9000, "key:Escape"},
      {10500, "move:597,549"}, {10510, "down:597,549"}, {10530, "up:597,549"},  // the pause menu's Main menu
      {13500, "snap:menu_again.png"},
      {14000, "close"},
  };
  const TRunResult run = Start(mProgram, game_run::EventScript(road, mTemp), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  EXPECT_NE(std::string::npos, run.log.find("Player profile 0 \"Ann\""));  // her signed profile is taken
  int width = 0, height = 0;
  uint8_t pixel[4];
  // The bonus chapter's Play has no padlock beside it; the extras, which want
  // the bonus chapter finished too, still have theirs, its body beside the
  // button's label.
  auto bright = [&](int x, int y) {
    EXPECT_TRUE(GameRun::ReadPixel(mTemp + "/bonus_menu.png", x, y, &width, &height, pixel));
    return pixel[0] + pixel[1] + pixel[2] > 300;
  };
  EXPECT_FALSE(bright(838, 350)) << "a padlock beside Play";
  EXPECT_TRUE(bright(838, 650)) << "the extras' padlock";
  // The waning half moon: lit on the left, dark on the right. The study's
  // moon is full; it says so when clicked and, back on the title screen, the
  // full moon shows there too.
  for (const char* frame : {"menu.png", "menu_again.png"}) {
    SCOPED_TRACE(frame);
    const bool half = std::string(frame) == "menu.png";
    ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/" + frame, 905, 150, &width, &height, pixel));
    EXPECT_GT(pixel[0], 180) << "lit side";
    ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/" + frame, 960, 158, &width, &height, pixel));
    EXPECT_EQ(half, pixel[0] < 120) << "right side " << int(pixel[0]);
  }
  const int rim[3] = {216, 176, 96}, white[3] = {255, 255, 255};
  EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + "/study_moon.png", 400, 76, 600, 92, rim, 50)) << "the message's rim";
  EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + "/study_moon.png", 220, 30, 640, 55, white, 30)) << "its words";
}

}  // namespace

namespace {

// The same player starts a game; in the study the keeper's candle, clicked,
// tells two lines in the letterbox: bars slide in, the first line waits for
// a click, the second goes by itself after three seconds, the bars slide out;
// then the quest note, clicked, says the quest's long text.
TEST_F(GameRun, StudyCandleTellsTwoLinesInTheLetterbox) {
  WriteFinishedPlayer(UserFolder().string());
  mIntro = true;
  mArguments = " --menu";
  const game_run::TTimedEvent road[] = {
      {2500, "move:512,288"}, {2510, "down:512,288"}, {2530, "up:512,288"},  // New Game
      {5500, "move:622,400"}, {5510, "down:622,400"}, {5530, "up:622,400"},  // the candle
      {7500, "snap:first_line.png"},
      {8000, "down:512,400"}, {8020, "up:512,400"},  // the click the first line waits for
      {9500, "snap:second_line.png"},
      {15000, "snap:after.png"},
      {15500, "move:95,320"}, {15510, "down:95,320"}, {15530, "up:95,320"},  // the quest note
      {16500, "snap:note_message.png"},
      {17000, "close"},
  };
  const TRunResult run = Start(mProgram, game_run::EventScript(road, mTemp), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  // No voices in the demo: each line says so once and plays silently.
  EXPECT_NE(std::string::npos, run.log.find("Dialogue: no voice 'dlg_study_1'"));
  EXPECT_NE(std::string::npos, run.log.find("Dialogue: no voice 'dlg_study_2'"));
  const int black[3] = {0, 0, 0}, ink[3] = {255, 255, 255};
  for (const char* frame : {"/first_line.png", "/second_line.png"}) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + frame, 0, 0, 60, 20, black, 2)) << "top bar";
    EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + frame, 0, 700, 60, 760, black, 2)) << "bottom bar";
    EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + frame, 200, 30, 824, 70, ink, 40)) << "the line";
  }
  EXPECT_FALSE(GameRun::AnyPixelNearIn(mTemp + "/after.png", 0, 0, 60, 20, black, 2)) << "bars gone";
  // The display is back: the quest note, clicked, says its long text.
  EXPECT_EQ(std::string::npos, run.log.find("Not_String.XML_"));
  EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + "/note_message.png", 220, 30, 640, 55, ink, 30)) << "the quest's words";
}

}  // namespace

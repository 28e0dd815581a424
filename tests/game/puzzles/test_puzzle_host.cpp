// The puzzle framework in a gameplay window on a manual clock: the frame
// panel's help fade, the host's zoom and finish, skip records, the launcher's
// reading of "Puzzle" tables and its refusals.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "../gamewindow_bed.h"
#include "named_puzzle_bed.h"
#include "platform/event.h"
#include "widgets/overlay_cursor.h"
#include "base/settings.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "gui/gui.h"
#include "scene/click_zone.h"
#include "scene/scene.h"
#include "scene/chapter.h"
#include "core/script/lua_value.h"
#include "puzzles/puzzle.h"
#include "gui/puzzle_buttons.h"
#include "puzzles/puzzle_frame.h"
#include "gui/puzzle_help_db.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_launcher.h"
#include "gui/puzzle_mode_panel.h"

namespace {

// A puzzle that counts what the host asks of it.
class TCountingPuzzle : public TPuzzle {
 public:
  void Init() override { ++inits; SetFrameSettings("", true); }
  void Start() override { ++starts; }
  void SaveState() override { ++saves; }
  void Skip() override {
    ++skips;
    Close();
  }
  void RefreshTextures() override {}
  int inits = 0, starts = 0, saves = 0, skips = 0;
};

struct TPuzzleBed : TGameBed {
  using TGameBed::TGameBed;
  TPuzzleLauncher* Launcher() { return window->GetPuzzleLauncher(); }
  TPuzzle_base* Host() { return Launcher()->GetOpenHost(); }
  TCountingPuzzle* OpenCounting(const char* name = "test_puzzle") {
    auto* puzzle = new TCountingPuzzle;
    TPuzzleLauncher::TRequest request;
    request.name = name;
    request.large = true;
    return Launcher()->OpenWith(puzzle, request) ? puzzle : nullptr;
  }
  // Runs until the host reaches the state (at most limit ms); the time spent.
  int RunUntil(int state, int limit = 3000) {
    int t = 0;
    while (Host() && Host()->GetState() != state && t < limit) {
      Run(13);
      t += 13;
    }
    return t;
  }
  LS50::str State(const char* key) { return window->GetChapter()->GetGlobalState(key, "-"); }
};

TEST(PuzzleFrame, HelpFadesAtOneAlphaASecondAndHoldsTheHostMeanwhile) {
  TPuzzleBed bed;
  TPuzzle_Frame frame(-34, -29, true, 30.0f, "morze.help", 0);
  EXPECT_EQ(frame.GetHelpState(), "DownWait");
  EXPECT_TRUE(frame.Update(0.1f));
  frame.ShowHelp();
  frame.HideHelp();  // absorbed by the pending show
  EXPECT_EQ(frame.GetHelpState(), "Up");
  struct {
    float t;
    bool answer;
    const char* state;
  } steps[] = {{0.5f, false, "Up"}, {0.6f, false, "Up"}, {0.1f, false, "UpWait"}, {5.0f, false, "UpWait"}};
  for (const auto& s : steps) {
    EXPECT_EQ(frame.Update(s.t), s.answer);
    EXPECT_EQ(frame.GetHelpState(), s.state);
  }
  EXPECT_EQ(frame.GetHelpAlpha(), 1.0f);
  frame.HideHelp();
  EXPECT_EQ(frame.GetHelpState(), "Down");
  EXPECT_FALSE(frame.Update(0.6f));
  EXPECT_FALSE(frame.Update(0.6f));
  EXPECT_TRUE(frame.Update(0.01f));
  EXPECT_EQ(frame.GetHelpState(), "DownWait");
}

TEST(PuzzleFrame, ClicksWhileTheHelpShowsOnlyHideItAndTheCloseButtonActsOnThePress) {
  TPuzzleBed bed;
  TPuzzle_Frame frame(-34, -29, true, 0.0f, "morze.help", 2);  // style 2: both buttons at (0, 0)
  frame.GetCloseButton()->SetRect(0, 0, 40, 40);
  frame.ShowHelp();
  EXPECT_EQ(frame.OnMouseDown(LS50::TPoint(10, 10)), 3);  // absorbs the pending show only
  EXPECT_EQ(frame.OnMouseDown(LS50::TPoint(10, 10)), 3);
  EXPECT_EQ(frame.GetHelpState(), "Down");
  while (!frame.Update(0.1f)) {
  }
  EXPECT_EQ(frame.OnMouseDown(LS50::TPoint(10, 10)), 2);
  EXPECT_EQ(frame.OnMouseDown(LS50::TPoint(100, 100)), -1);
  EXPECT_FALSE(frame.GetBorder()->GetTexture());
}

// A puzzle that takes an item reaches the bag through its host's display.
TEST(PuzzleHost, APuzzleReachesTheInventoryThroughItsHostsGui) {
  TPuzzleBed bed;
  TCountingPuzzle* puzzle = bed.OpenCounting();
  ASSERT_TRUE(puzzle);
  TGui* gui = puzzle->GetHost()->GetGui();
  ASSERT_EQ(gui, bed.window->GetGui());
  gui->AddInventoryObject("coin", "coin", LS50::TSpritePtr(), LS50::TSpritePtr(), "coin", "coin", false, "");
  gui->AddItemToInventory("coin");
  EXPECT_TRUE(gui->IsItemInInventory("coin"));
  gui->RemoveObjectFromInventory("coin");
  EXPECT_FALSE(gui->IsItemInInventory("coin"));
}

TEST(PuzzleHost, WaitsZoomsRunsAndFinishesOnceOnItsOwnClock) {
  TPuzzleBed bed;
  TCountingPuzzle* puzzle = bed.OpenCounting();
  ASSERT_TRUE(puzzle);
  EXPECT_EQ(puzzle->inits, 1);
  EXPECT_EQ(bed.Host()->GetState(), TPuzzle_base::kAppearWait);
  // The first tick only reads the clock; then 0.3 s of waiting.
  const int wait = bed.RunUntil(TPuzzle_base::kZoomIn);
  EXPECT_GE(wait, 300);
  EXPECT_LE(wait, 360);
  const int zoom = bed.RunUntil(TPuzzle_base::kRunning);
  EXPECT_GE(zoom, 490);
  EXPECT_LE(zoom, 530);
  EXPECT_EQ(puzzle->starts, 1);
  // The help holds the state machine: a close asked for meanwhile waits.
  bed.Host()->GetFrame()->ShowHelp();
  bed.Run(200);
  bed.Host()->Close();
  bed.Run(1500);
  ASSERT_TRUE(bed.Host());
  EXPECT_EQ(bed.Host()->GetState(), TPuzzle_base::kZoomOut);
  EXPECT_FLOAT_EQ(bed.Host()->GetZoom(), 1.0f);
  bed.Host()->GetFrame()->HideHelp();
  bed.Host()->GetFrame()->HideHelp();
  bed.Run(1100);  // fades out
  ASSERT_TRUE(bed.Host());
  EXPECT_EQ(bed.Host()->GetState(), TPuzzle_base::kZoomOut);
  // A second close while zooming out changes nothing; the finish runs once.
  bed.Host()->Close();
  const int out = bed.RunUntil(-1, 1000);
  EXPECT_LE(out, 600);
  EXPECT_FALSE(bed.Host());
  EXPECT_EQ(bed.State("puzzle.test_puzzle.solved"), "-");
}

TEST(PuzzleHost, SkipRecordsTheLauncherNameAndCloseDuringTheZoomShortensTheWayOut) {
  TPuzzleBed bed;
  TCountingPuzzle* puzzle = bed.OpenCounting("carriage_puzzle");
  bed.RunUntil(TPuzzle_base::kZoomIn);
  bed.Run(130);
  const float reached = bed.Host()->GetZoom();
  EXPECT_GT(reached, 0.1f);
  EXPECT_LT(reached, 0.5f);
  bed.Host()->SetSkipped(true);
  bed.Host()->Skip();
  EXPECT_EQ(puzzle->skips, 1);
  EXPECT_EQ(bed.Host()->GetState(), TPuzzle_base::kZoomOut);
  const int out = bed.RunUntil(-1, 1000);
  EXPECT_LE(out, int(reached / 2.0f * 1000) + 40);
  bed.Run(26);  // messages delivered
  EXPECT_EQ(bed.State("puzzle.carriage_puzzle.solved"), "true");
  // Once the host is gone the launcher opens again.
  EXPECT_TRUE(bed.OpenCounting());
  EXPECT_FALSE(bed.OpenCounting());  // one at a time
}

TEST(PuzzleLauncher, ReadsTheScriptTable) {
  TPuzzleBed bed;
  lua_State* L = bed.Game();
  struct {
    const char* table;
    const char* name;
    bool large;
    bool appear;
    float x, y;
  } cases[] = {
      {"{name = 'case_puzzle', large = '1'}", "case_puzzle", true, false, 0, 0},
      {"{'case_puzzle'}", "case_puzzle", false, false, 0, 0},
      {"{name = 'x', large = 'true'}", "x", false, false, 0, 0},
      {"{name = 'x', appear = {100, 200}}", "x", false, true, 100, 200},
      {"{name = 'x', appear = {x = 100}}", "x", false, true, 100, 0},
      {"{'x', {7, 8}}", "x", false, true, 7, 8},
      {"{}", "", false, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    ASSERT_EQ(luaL_dostring(L, (LS50::str("return ") + c.table).c_str()), 0);
    LS50::TLuaTable table(L);
    const TPuzzleLauncher::TRequest request = TPuzzleLauncher::ReadRequest(table);
    EXPECT_EQ(request.name, c.name);
    EXPECT_EQ(request.large, c.large);
    EXPECT_EQ(request.hasAppear, c.appear);
    EXPECT_EQ(request.appear.x, c.x);
    EXPECT_EQ(request.appear.y, c.y);
  }
}

TEST(PuzzleLauncher, RefusesUnknownNamesAndClockPuzzleAndOpensFromScripts) {
  TPuzzleBed bed;
  for (const char* name : {"", "clock_puzzle", "Carriage_puzzle", "nothing"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(TPuzzleLauncher::CreatePuzzle(name));
    TPuzzleLauncher::TRequest request;
    request.name = name;
    EXPECT_FALSE(bed.Launcher()->Open(request));
  }
  // A script call without a name is refused with one line that says so.
  testing::internal::CaptureStderr();
  bed.RunGame("Puzzle({large = '1'})");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(bed.Host());
  EXPECT_NE(std::string::npos, log.find("PuzzleLauncher: Puzzle was given no puzzle name; nothing opens")) << log;
  bed.RunGame("Puzzle({name = 'carriage_puzzle', large = '1'})");
  ASSERT_TRUE(bed.Host());
  EXPECT_TRUE(bed.Host()->IsLarge());
  EXPECT_EQ(bed.Host()->GetPuzzleName(), "carriage_puzzle");
}

}  // namespace

namespace {

const char kHelpXml[] =
    "<puzzles>"
    " <puzzle name='a'><images><image name='pic' x='1.5' y='abc'/><image name='pic2' x='3' y='4'/></images>"
    "  <texts><text name='t' font='serif' size='12px' x='5' y='6' width='100' height='20' color='1;2;3;'/></texts>"
    "  <other/></puzzle>"
    " <puzzle name='a'><images><image name='second'/></images></puzzle>"
    " <puzzle name='bare'/>"
    " <puzzle/>"
    "</puzzles>";

TEST(PuzzleHelpDB, ReadsRecordsInFileOrderAndFindsTheFirstOfAName) {
  TGameBed bed(std::vector<std::pair<std::string, std::string>>{{"help_test.xml", kHelpXml}});
  TPuzzleHelpDB db;
  db.Load("help_test.xml");
  ASSERT_EQ(db.GetRecords().size(), 4u);
  const sHelp* a = db.Find("a");
  ASSERT_TRUE(a);
  ASSERT_EQ(a->images.size(), 2u);
  EXPECT_EQ(a->images[0].name, "pic");
  EXPECT_EQ(a->images[0].x, 1.5f);
  EXPECT_EQ(a->images[0].y, 0.0f);  // letters read as 0
  ASSERT_EQ(a->texts.size(), 1u);
  EXPECT_EQ(a->texts[0].size, 12);  // the number ends at the first letter
  EXPECT_EQ(a->texts[0].width, 100);
  EXPECT_EQ(a->texts[0].color, "1;2;3;");
  const sHelp* bare = db.Find("bare");
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->images.empty() && bare->texts.empty());
  EXPECT_EQ(db.Find(""), &db.GetRecords()[3]);  // only a record without a name
  EXPECT_FALSE(db.Find("A"));
  db.Load("missing.xml");
  EXPECT_TRUE(db.GetRecords().empty());
}

TEST(PuzzleModePanel, HelpColoursAreClampedWholeNumbersEachBeforeASemicolon) {
  struct {
    const char* text;
    LS50::TColor colour;
  } cases[] = {{"255;0;0;", {1, 0, 0, 1}},
               {"300;-5;12;", {1, 0, 12 / 255.0f, 1}},
               {"", {1, 1, 1, 1}},
               {"0;0", {0, 1, 1, 1}},
               {"x;10;", {0, 10 / 255.0f, 1, 1}}};
  for (const auto& c : cases) {
    const LS50::TColor got = ParseHelpColour(c.text);
    EXPECT_FLOAT_EQ(got.r, c.colour.r) << c.text;
    EXPECT_FLOAT_EQ(got.g, c.colour.g) << c.text;
    EXPECT_FLOAT_EQ(got.b, c.colour.b) << c.text;
  }
}

TEST(PuzzleModePanel, TheChargedSkipButtonSkipsThroughTheHostAndRecordsIt) {
  TPuzzleBed bed;
  TCountingPuzzle* puzzle = bed.OpenCounting("skip_me");
  bed.RunUntil(TPuzzle_base::kRunning);
  // The game's display runs the puzzle mode and is the one registered.
  auto* gui = dynamic_cast<TGui*>(bed.Host()->GetGui());
  ASSERT_TRUE(gui);
  EXPECT_EQ(TPuzzleDisplay::GetRunning(), gui);
  TPuzzleModePanel* display = gui->GetPuzzleModePanel();
  ASSERT_TRUE(display->IsPuzzleMode() && gui->IsPuzzleMode());
  TPuzzle_Skip_Button_Large* skip = display->GetSkipButton();
  // The frame's own skip button has stepped aside, its pictures with it.
  TPuzzle_Skip_Button* own = bed.Host()->GetFrame()->GetSkipButton();
  ASSERT_TRUE(own);
  EXPECT_EQ(own->GetX(), 150);
  EXPECT_EQ(own->GetY(), 100);
  EXPECT_EQ(own->mStateSprites[0]->mSpec.matrix.GetPosition().x, 150);
  EXPECT_EQ(own->mStateSprites[0]->mSpec.matrix.GetPosition().y, 100);
  skip->SetRect(0, 0, 150, 150);
  const LS50::TPoint at(33 + 50, 23 + 50);
  // The display's own handler takes the click; the host below passes none on.
  EXPECT_TRUE(gui->OnMouseDown(at));  // charging: used, nothing happens
  EXPECT_FALSE(bed.Host()->OnMouseDown(at));
  EXPECT_EQ(puzzle->skips, 0);
  bed.Run(120000);  // no game mode chosen: 210 s to charge, not the relaxed 120 s
  EXPECT_FALSE(skip->IsReady());
  bed.Run(90000);
  EXPECT_TRUE(skip->IsReady());
  bed.manager->HandleEvent(LS50::MakeTEvent(1, 0, at, 0));
  EXPECT_EQ(puzzle->skips, 1);
  EXPECT_TRUE(bed.Host()->IsSkipped());
  bed.RunUntil(-1, 1000);
  EXPECT_FALSE(gui->IsPuzzleMode());
  bed.Run(26);
  EXPECT_EQ(bed.State("puzzle.skip_me.solved"), "true");
}

// The skip button recharges in 120 s in the relaxed game mode (0) and in
// 210 s in any other (also with none stored).
TEST(PuzzleModePanel, TheSkipRechargesByThePlayersGameMode) {
  for (const int mode : {0, 1, -1}) {
    SCOPED_TRACE(mode);
    TPuzzleBed bed;
    LS50::TPlatform::SetSetting("encryptionkey", "OmbreluneRvq");
    TSettings::Create();
    if (mode >= 0) {
      TSettings::Instance()->CreateNewUser("Ann");
      LS50::TPrefsDB* prefs = TSettings::Instance()->GetPrefs();
      prefs->SetInt("gamemode", mode, prefs->GetInt("curuser", 0, LS50::TPrefsDB::kGlobal), true);
    }
    bed.OpenCounting("skip_me");
    bed.RunUntil(TPuzzle_base::kRunning);
    TPuzzle_Skip_Button_Large* skip = dynamic_cast<TGui*>(bed.Host()->GetGui())->GetPuzzleModePanel()->GetSkipButton();
    bed.Run(119000);
    EXPECT_FALSE(skip->IsReady());
    bed.Run(2000);
    EXPECT_EQ(mode == 0, skip->IsReady());
    bed.Run(90000);
    EXPECT_TRUE(skip->IsReady());
    TSettings::Destroy();
  }
}

// The puzzle card slides in at the left as the close button rises at the
// bottom and the scene's puzzle close zone wakes; closed, the button goes
// and the card slides away. (The card and the button are found by their
// pixels, which this bed without a renderer has not: their clicks and the
// card's hover text are seen in the whole game's runs.)
TEST(PuzzleModePanel, TheCardSlidesInAndTheCloseButtonRisesAtTheBottom) {
  TPuzzleBed bed({{"ch/a.xml", "<scene name='a'/>"}, {"ch/b.xml", "<scene name='b'/>"}}, ChapterOfTwoScenes());
  ASSERT_TRUE(bed.window->GetChapter()->GetCurrentScene());
  auto* zone = new TClickZone(false, "puzzle_close_clickzone", "rect", {}, 0, 0, 10, 10, false, false);
  bed.window->GetChapter()->GetCurrentScene()->AddClickZone(zone);
  bed.OpenCounting("card_me");
  auto* gui = dynamic_cast<TGui*>(bed.Host()->GetGui());
  TPuzzleModePanel* panel = gui->GetPuzzleModePanel();
  EXPECT_FALSE(zone->IsActive());
  bed.RunUntil(TPuzzle_base::kZoomIn);  // puzzle mode begins with the zoom
  EXPECT_TRUE(zone->IsActive());
  EXPECT_FLOAT_EQ(-0.25f, panel->GetCardAngle());
  EXPECT_TRUE(gui->IsCloseVisible());
  bed.Run(1400);  // the slide, then the skull's fade
  EXPECT_EQ(TPuzzleModePanel::kCardShown, panel->GetCardPos());
  EXPECT_FLOAT_EQ(0, panel->GetCardAngle());
  EXPECT_FLOAT_EQ(732, gui->GetCloseButtonPos().y);  // risen at 100 px/s
  EXPECT_FLOAT_EQ(725, gui->GetCloseSpritePos().y);
  EXPECT_FLOAT_EQ(1, panel->GetSkullAlpha());

  bed.Host()->Close();
  bed.Run(13);
  EXPECT_FALSE(gui->IsCloseVisible());
  bed.RunUntil(-1, 3000);
  EXPECT_FALSE(bed.Host());
  bed.Run(500);
  EXPECT_EQ(TPuzzleModePanel::kCardHidden, panel->GetCardPos());
  EXPECT_FLOAT_EQ(0.25f, panel->GetCardAngle());
  EXPECT_FLOAT_EQ(0, panel->GetSkullAlpha());
}

// Puzzle mode runs on the display's own timer: with the host standing
// still (its zoom never moves on), the skip button fades in and the card
// slides in to rest, straightened.
TEST(PuzzleModePanel, TheDisplaysOwnTimerFadesTheSkipInAndSlidesTheCardWhileTheHostStandsStill) {
  TPuzzleBed bed;
  bed.OpenCounting("card_me");
  bed.RunUntil(TPuzzle_base::kZoomIn);
  auto* gui = dynamic_cast<TGui*>(bed.Host()->GetGui());
  ASSERT_TRUE(gui && gui->IsPuzzleMode());
  TPuzzleModePanel* panel = gui->GetPuzzleModePanel();
  const float zoom = bed.Host()->GetZoom();
  for (int i = 0; i < 60; ++i) {
    bed.clock.Advance(13);
    gui->OnTimer();
  }
  EXPECT_EQ(TPuzzle_base::kZoomIn, bed.Host()->GetState());
  EXPECT_FLOAT_EQ(zoom, bed.Host()->GetZoom());
  EXPECT_EQ(TPuzzleModePanel::kCardShown, panel->GetCardPos());
  EXPECT_FLOAT_EQ(0, panel->GetCardAngle());
  EXPECT_FLOAT_EQ(1, panel->GetSkipButton()->mStateSprites[TMyButton::kNormal]->mSpec.alpha);
}

// The skip button's hover text lives on the cursor, not on the button: it
// must go when a skip or a close takes the button away under the pointer,
// and pointer moves over the fading button must not bring it back.
TEST(PuzzleModePanel, TheSkipButtonsHoverTextGoesWithTheSkipAndWithTheClosing) {
  for (const bool skipping : {true, false}) {
    SCOPED_TRACE(skipping ? "skip" : "close");
    TPuzzleBed bed;
    OverlayCursor* cursor = OverlayCursor::Instance();
    TCountingPuzzle* puzzle = bed.OpenCounting("skip_me");
    bed.RunUntil(TPuzzle_base::kRunning);
    TPuzzleModePanel* display = dynamic_cast<TGui*>(bed.Host()->GetGui())->GetPuzzleModePanel();
    display->GetSkipButton()->SetRect(0, 0, 150, 150);
    const LS50::TPoint at(33 + 50, 23 + 50);
    bed.Run(210000);
    bed.manager->HandleEvent(LS50::MakeTEvent(4, 0, at, 0));
    for (int i = 0; i < 20; ++i) cursor->Tick(0.1f);
    ASSERT_EQ(cursor->GetTooltipText(), PuzzleString("gui_skip_text"));
    ASSERT_FLOAT_EQ(cursor->GetTooltipAlpha(), 1.0f);
    if (skipping) {
      bed.manager->HandleEvent(LS50::MakeTEvent(1, 0, at, 0));
      EXPECT_EQ(puzzle->skips, 1);
    } else {
      bed.Host()->Close();
    }
    for (int i = 0; i < 10 && bed.Host(); ++i) {
      bed.Run(39);
      // Out of puzzle mode the point lies on the hint button, whose own text it would bring.
      if (display->IsPuzzleMode()) bed.manager->HandleEvent(LS50::MakeTEvent(4, 0, at, 0));
      cursor->Tick(0.1f);
    }
    bed.RunUntil(-1, 1000);
    for (int i = 0; i < 10; ++i) cursor->Tick(0.1f);
    EXPECT_FALSE(display->IsPuzzleMode());
    EXPECT_FLOAT_EQ(cursor->GetTooltipAlpha(), 0.0f);
    EXPECT_FALSE(cursor->IsTooltipActive());
  }
}

// Puzzles that take every click (and most of them every move) of their
// window: the display's charged skip button over them is still reached
// through the window tree, by the click and by the pointer's moves.
TEST(PuzzleModePanel, TheSkipButtonIsReachedOverPuzzlesThatTakeEveryClick) {
  // The register's skip opens its drawer, whose gear and ruby are still to
  // be taken.
  const struct {
    const char* name;
    std::vector<const char*> ready;  // states the skip waits for ("placed")
    const char *key, *value;
    bool closes;
    bool hovered;  // the move checked (the doors' arrows are windows of their own)
  } cases[] = {{"dices_puzzle", {}, "g.dices_puzzle.state", "solved", true, true},
               {"dicegame_puzzle", {}, "g.dicegame_puzzle.state", "solved", true, true},
               {"doors_puzzle", {}, "g.doors_puzzle.state", "solved", true, false},
               {"cashregister_puzzle",
                {"cashregister_puzzle.placed.state", "cashregister_puzzle.placed2.state"},
                "cashregister_puzzle.open.state",
                "true",
                false,
                true},
               {"butcherlock_puzzle",
                {"butcherlock_puzzle.gemstone_placed.state", "butcherlock_puzzle.gemstone2_placed.state"},
                "g.butcherlock_puzzle.state",
                "solved",
                true,
                true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TNamedPuzzleBed<TPuzzle> bed(c.name);
    for (const char* key : c.ready) bed.SetState(key, "placed");
    ASSERT_TRUE(bed.Open());
    if (c.hovered) {
      EXPECT_TRUE(bed.HoverTheSkipButton());
    }
    EXPECT_TRUE(bed.SkipThroughTheWindows());
    bed.Run(1000);
    EXPECT_EQ(bed.State(c.key), c.value);
    EXPECT_EQ(!c.closes, bed.IsOpen());
  }
}

// Every puzzle leaves a pointer move over the display's skip button to the
// button (its glow and hover text), whatever it does with the move itself.
TEST(PuzzleModePanel, EveryPuzzleLetsTheSkipButtonSeeThePointer) {
  for (const char* name : {"carriage_puzzle", "dices_puzzle", "dicegame_puzzle", "case_puzzle", "butcher_gears",
                           "cashregister_puzzle", "bigclock_puzzle", "automat_puzzle", "butcherlock_puzzle",
                           "gatesclock_puzzle", "gears_puzzle", "hospital_lock", "magic_square", "mosaic_puzzle",
                           "newpiano_puzzle", "oldpiano_puzzle", "photo_puzzle", "tictactoes_puzzle",
                           "safelock_puzzle", "snake_lock", "statue_puzzle", "spider_lock", "surgeon_puzzle",
                           "snakes_puzzle", "wings_puzzle", "circles_puzzle"}) {
    SCOPED_TRACE(name);
    TNamedPuzzleBed<TPuzzle> bed(name);
    ASSERT_TRUE(bed.Open());
    EXPECT_TRUE(bed.HoverTheSkipButton());
  }
}

}  // namespace

namespace {

// A puzzle still waiting for an item names no help page and refuses skip;
// with the items in (as its saved states say) it names its page.
TEST(PuzzleFrame, APuzzleWaitingForAnItemNamesNoHelpPage) {
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> ready;  // empty: not checked with items in
    const char* help;
  } cases[] = {
      {"gatesclock_puzzle", {{"gatesclock.active", "true"}}, "gatesclock"},
      {"hospital_lock", {{"hospital_lock.piece.state", "found"}}, "hospital_lock"},
      {"magic_square", {{"magic_square.number3.picked", "true"}, {"magic_square.number5.picked", "true"}}, "magic_square"},
      {"statue_puzzle", {{"statue_puzzle.active", "true"}}, "statue_puzzle"},
      {"wings_puzzle", {{"wing_puzzle.wing_placed.state", "placed"}}, "wings2"},
      {"bigclock_puzzle", {{"bigclock.gear1", "found"}, {"bigclock.gear2", "found"}}, "bigclock"},
      {"butcherlock_puzzle",
       {{"butcherlock_puzzle.gemstone_placed.state", "placed"}, {"butcherlock_puzzle.gemstone2_placed.state", "placed"}},
       "freeze"},
      {"circles_puzzle", {{"circles_puzzle.active", "true"}}, "circles"},
      {"snakes_puzzle", {}, ""},
      {"surgeon_puzzle", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      TNamedPuzzleBed<TPuzzle> bed(c.name);
      ASSERT_TRUE(bed.Open());
      EXPECT_EQ(bed.Launcher()->GetOpenHost()->GetFrame()->GetHelpName(), "");
      EXPECT_FALSE(bed.Launcher()->GetOpenHost()->GetFrame()->GetSkipButton()->IsEnabled());
    }
    if (c.ready.empty()) continue;
    TNamedPuzzleBed<TPuzzle> bed(c.name);
    for (const auto& state : c.ready) bed.SetState(state.first, state.second);
    ASSERT_TRUE(bed.Open());
    EXPECT_EQ(bed.Launcher()->GetOpenHost()->GetFrame()->GetHelpName(), c.help);
    EXPECT_TRUE(bed.Launcher()->GetOpenHost()->GetFrame()->GetSkipButton()->IsEnabled());
  }
}

}  // namespace

// The loading screen on a headless window tree with a manual clock: its
// fades, its steps through the resource groups, the click of the animated
// look, and the game manager opening a chapter through it.
#include <gtest/gtest.h>

#include <string>

#include "core/base/time_source.h"
#include "core/services/prefs_db.h"
#include "cutscenes/animation_engine.h"
#include "front_screen_bed.h"
#include "platform/event.h"
#include "play/game_manager.h"
#include "play/loading_screen.h"
#include "ui/modal_window.h"

using namespace LS50;

namespace {

// Builds the XML of one resource group whose entries get the names id0, id1 and so on: Group("a",
// 10) holds a0 to a9. The entry count matters because the tests compare it with the loading
// screen's total.
std::string Group(const char* id, int count) {
  std::string text = std::string("<resgroup id='") + id + "'>";
  for (int i = 0; i < count; ++i)
    text += "<res_alt name='" + std::string(id) + std::to_string(i) + "' file='x" + std::to_string(i) + ".png'/>";
  return text + "</resgroup>";
}

// The member order counts: scope keeps a pointer to clock, so clock is declared first, which also
// makes it outlive scope on destruction. The base is built from two groups of ten entries, which
// is where the totals of 10 and 20 in the tests come from.
struct TLoadingBed : TFrontScreenBed {
  TLoadingBed() : TFrontScreenBed("<root>" + Group("a", 10) + Group("b", 10) + "</root>"), clock(1000), scope(&clock) {}
  // Frames of 13 ms; answers how many ran until the predicate held.
  template <class F>
  int RunUntil(F done, int limit = 400) {
    // The predicate is asked only after a frame has run, so the answer is at least 1 even if it
    // held beforehand. With the default limit a wait gives up after 400 frames, 5.2 s of manual
    // time, and answers -1.
    for (int frame = 1; frame <= limit; ++frame) {
      clock.Advance(13);
      manager->Update();
      if (done()) return frame;
    }
    return -1;
  }
  // Looks at the top layer only, so a true answer also shows that nothing has been pushed over the
  // loading screen.
  bool LoadingShown() const {
    TModalWindow* top = manager->GetTopModal();
    return top && top->GetName() == str("Loading Modal");
  }
  ResGroup* GroupOf(const char* id) { return TResourceManager::Instance()->FindGroup(id); }
  TManualTimeSource clock;
  TScopedTimeSource scope;
};

TEST(LoadingScreen, FadesInStepsThroughTheGroupsFadesOutAndHandsOver) {
  const struct {
    bool bLoaded;     // "b" was loaded before
    int workFrames;   // frames with progress
    int progress;
  } kCases[] = {{false, 4, 22}, {true, 3, 21}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bLoaded);
    TLoadingBed bed;
    // The flag is set by hand to stand for an earlier load; no picture is read for it.
    bed.GroupOf("b")->mLoaded = c.bLoaded;
    TLoadingScreen* screen = TLoadingScreen::Show(0);
    ASSERT_NE(nullptr, screen);
    screen->AddResGroup(bed.GroupOf("a"));
    screen->AddResGroup(nullptr);  // a name the resource manager does not have
    screen->AddResGroup(bed.GroupOf("b"));
    screen->Start();
    // Ten entries of each group. The null group adds nothing, and an already loaded "b" still
    // counts in full, so both cases expect 20.
    EXPECT_EQ(20, screen->GetTotal());
    // About 0.67 s of fade-in before any work.
    const int fadeIn = bed.RunUntil([&] { return screen->IsWorking(); });
    // At 13 ms a frame, 0.67 s is between 51 and 52 frames, and the tolerance of 0.03 s allows
    // about two frames either way.
    EXPECT_NEAR(0.67, fadeIn * 0.013, 0.03);
    EXPECT_FLOAT_EQ(0, screen->GetFade());
    // The first group is already loaded in the very frame that the work is first seen running.
    EXPECT_TRUE(bed.GroupOf("a")->mLoaded);
    const int work = bed.RunUntil([&] { return !screen->IsWorking(); });
    // The count starts with the frame after the one that ended the fade-in wait, and includes the
    // frame in which the work stops.
    EXPECT_EQ(c.workFrames, work);
    // Progress may overshoot the total: 22 or 21 against 20. Code that uses it as a share of the
    // total must allow for more than the whole.
    EXPECT_EQ(c.progress, screen->GetProgress());
    EXPECT_TRUE(bed.GroupOf("b")->mLoaded);
    // The bar may run past its texture's width (no texture here: 0).
    EXPECT_EQ(0u, screen->GetBarWidth());
    EXPECT_TRUE(screen->IsFadingOut());
    const int fadeOut = bed.RunUntil([&] { return !bed.LoadingShown(); });
    EXPECT_NEAR(0.67, fadeOut * 0.013, 0.03);
  }
}

TEST(LoadingScreen, AnimatedLookWaitsForAClickOnceThePromptIsUp) {
  TLoadingBed bed;
  TLoadingScreen* screen = TLoadingScreen::Show(2);
  ASSERT_NE(nullptr, screen);
  screen->AddResGroup(bed.GroupOf("a"));
  screen->Start();
  ASSERT_GT(bed.RunUntil([&] { return screen->IsWorkFinished(); }), 0);
  // Finished work alone does not arm the click. The same event is sent before and after arming, so
  // only the armed state can explain the different outcome.
  EXPECT_FALSE(screen->IsClickArmed());
  bed.manager->HandleEvent(MakeTEvent(1, 0, TPoint(500, 400), 0));  // too early
  EXPECT_FALSE(screen->IsFadingOut());
  ASSERT_GT(bed.RunUntil([&] { return screen->IsClickArmed(); }), 0);
  // The prompt has taken the word's place: never both at once.
  bed.RunUntil([] { return false; }, 2);
  EXPECT_GT(screen->GetPromptAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(0, screen->GetWordAlpha());
  // 100 frames are 1.3 s, about twice the length of a fade-out, so a screen that left by itself
  // would be noticed here.
  EXPECT_EQ(-1, bed.RunUntil([&] { return !bed.LoadingShown(); }, 100));  // it waits
  bed.manager->HandleEvent(MakeTEvent(1, 0, TPoint(500, 400), 0));
  EXPECT_TRUE(screen->IsFadingOut());
  EXPECT_GT(bed.RunUntil([&] { return !bed.LoadingShown(); }), 0);
}

// The screen's pictures are resource keys: building a look looks its
// pictures up in the groups (which marks their group loaded), in every mode.
TEST(LoadingScreen, PicturesComeFromTheResourceGroups) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    TFrontScreenBed bed(
        "<root><resgroup id='look'><res_alt name='images/bgs/blackbg' file='black.png'/></resgroup>"
        "<resgroup id='other'><res_alt name='blackbg' file='black.png'/></resgroup></root>");
    TLoadingScreen* screen = TLoadingScreen::Show(mode);
    ASSERT_NE(nullptr, screen);
    // Neither Start nor a frame has run yet, so the mark can only come from Show. The two groups
    // differ in the key alone: the full "images/bgs/blackbg" must be asked for, not the bare
    // "blackbg".
    EXPECT_TRUE(TResourceManager::Instance()->IsGroupLoaded("look"));
    EXPECT_FALSE(TResourceManager::Instance()->IsGroupLoaded("other"));
  }
}

// Notes each call as a letter, so one string comparison checks the calls, their order and that
// none is repeated.
struct FakeWindow : TGameElementInterface {
  str calls;
  void CInit() override { calls += "I"; }
  void New() override { calls += "N"; }
  void Start() override { calls += "S"; }
};

// A comic engine that records the manager's calls instead of playing.
struct FakeComic : TAnimationEngine {
  str calls;
  void CInit() override { calls += "I"; }
  void New() override { calls += "N"; }
  void Start() override { calls += "S"; }
};

TEST(LoadingScreen, GameManagerLoadsTheMarkedGroupsOrAllOfThemForASavedGame) {
  const struct {
    bool load;  // LoadGame rather than NewGame
    int total;
    int mode;
  } kCases[] = {{false, 10, 1}, {true, 20, 0}};
  // A new game goes through "a" alone, the group marked load='1', giving 10 in mode 1. A saved
  // game takes both groups whatever their marks, giving 20 in mode 0.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.load);
    TLoadingBed bed;
    bed.folders.Write("assets/gamemap.xml",
                      "<gamemap><chapters><chapter name='ch'><resources><resgroup name='a' load='1'/>"
                      "<resgroup name='b'/></resources></chapter></chapters></gamemap>"
                      "<levelmap><element name='ch'/></levelmap>");
    TFile::BuildResourceMap();
    if (c.load) {
      TPrefsDB* prefs = TSettings::Instance()->GetPrefs();
      // The level is stored under the current user's number, which is itself read from the global
      // preferences.
      prefs->SetStr("savedlevel", "ch", prefs->GetInt("curuser", -1, TPrefsDB::kGlobal), false);
    }
    TGameManager* manager = TGameManager::Instance();
    FakeWindow window;
    // The opener hands out a window on this round's stack, held by reference, so the manager has
    // to be destroyed before the round ends.
    manager->SetOpener([&](tElement&, bool, std::vector<ResGroup*>&) { return &window; });
    if (c.load)
      manager->LoadGame("ch");
    else
      manager->NewGame();
    ASSERT_TRUE(bed.LoadingShown());
    auto* screen = static_cast<TLoadingScreen*>(bed.manager->GetTopModal()->FindChildWindow("Loading Screen"));
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(c.total, screen->GetTotal());
    EXPECT_EQ(c.mode, screen->GetMode());
    // The window is already open but gets no call while the loading screen is up; all three calls
    // have come by the time it is gone.
    EXPECT_EQ("", window.calls);
    EXPECT_GT(bed.RunUntil([&] { return !bed.LoadingShown(); }), 0);
    EXPECT_EQ("INS", window.calls);
    TGameManager::Destroy();
  }
}

TEST(LoadingScreen, AComicWithGroupsWaitsBehindTheLoadingScreenAndAFocusLossPausesIt) {
  const struct {
    const char* resources;
    bool loading;
  } kCases[] = {{"<resources><resgroup name='a'/><resgroup name='b' load='0'/></resources>", true}, {"", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.loading);
    TLoadingBed bed;
    bed.folders.Write("assets/gamemap.xml", std::string("<gamemap><comics><comic name='c' file='c.lua'>") +
                                                c.resources + "</comic></comics></gamemap>"
                                                "<levelmap><element name='c'/></levelmap>");
    TFile::BuildResourceMap();
    TGameManager* game = TGameManager::Instance();
    FakeComic window;
    game->SetOpener([&](tElement& element, bool, std::vector<ResGroup*>&) {
      // The opener pushes the comic's own layer.
      auto* modal = new TModalWindow;
      // The layer carries the element's name, "c", by which the end of the test recognises the
      // comic's layer on top.
      modal->SetName(element.mName);
      bed.manager->PushModal(modal);
      return &window;
    });
    game->NewGame();
    EXPECT_EQ(c.loading, bed.LoadingShown());
    if (c.loading) {
      auto* screen = static_cast<TLoadingScreen*>(bed.manager->GetTopModal()->FindChildWindow("Loading Screen"));
      ASSERT_NE(nullptr, screen);
      EXPECT_EQ(20, screen->GetTotal()) << "every group of a comic, marked or not";
      // Behind the loading screen the comic takes the pause itself.
      game->SetAppPaused(true);
      EXPECT_TRUE(window.IsPausePending());
      game->SetAppPaused(false);
      EXPECT_FALSE(window.IsPausePending());
      EXPECT_TRUE(bed.LoadingShown());
      EXPECT_GT(bed.RunUntil([&] { return !bed.LoadingShown(); }), 0);
      EXPECT_EQ("INS", window.calls);
    } else {
      // Without groups there is no loading screen, and the comic gets Start alone, without the
      // CInit and New of the other case.
      EXPECT_EQ("S", window.calls);
    }
    // A running comic is covered at once by the quiet layer, once.
    game->SetAppPaused(true);
    game->SetAppPaused(true);
    // The two losses must give a single layer: one return of focus below is enough to bring the
    // comic's own layer back on top.
    EXPECT_EQ(str("__modalpausewithoutmenu"), bed.manager->GetTopModal()->GetName());
    EXPECT_FALSE(window.IsPausePending());
    // A pending pause is set by hand under the quiet layer, so that the return of focus has both a
    // layer to remove and a pause to drop.
    window.SetPendingPause(true, true);
    game->SetAppPaused(false);
    bed.manager->Update();
    EXPECT_EQ(str("c"), bed.manager->GetTopModal()->GetName());
    EXPECT_FALSE(window.IsPausePending()) << "a comic's pause still to come is dropped";
    TGameManager::Destroy();
  }
}

TEST(LoadingScreen, FocusLossOutsideAGamePausesQuietlyExceptOverTheFrontScreens) {
  const struct {
    const char* top;
    bool paused;
  } kCases[] = {{"Splash", false}, {"Loading Modal", false}, {"scripts/mainmenu.lua", false}, {"menu", false},
                {"credits", true}};
  // No game is started here, so the decision rests on the layers alone. "menu" is not a front
  // screen by its own name; its child window "mainmenu" makes it one.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.top);
    TLoadingBed bed;
    auto* modal = new TModalWindow;
    modal->SetName(c.top);
    if (str(c.top) == "menu") {
      // The title screen's layer under another name.
      auto* menu = new TWindow;
      menu->SetName("mainmenu");
      modal->AddChild(menu, false);
    }
    bed.manager->PushModal(modal);
    TGameManager::Instance()->SetAppPaused(true);
    TGameManager::Instance()->SetAppPaused(true);  // a second loss adds nothing
    const str top = bed.manager->GetTopModal()->GetName();
    EXPECT_EQ(c.paused ? str("__modalpausewithoutmenu") : str(c.top), top);
    TGameManager::Instance()->SetAppPaused(false);
    bed.manager->Update();
    // Holds for both kinds of case: the quiet layer goes if there was one, and a front screen that
    // was never covered must not lose its own layer.
    EXPECT_EQ(str(c.top), bed.manager->GetTopModal()->GetName());
    // A fresh manager for each case keeps the paused state from carrying over into the next.
    TGameManager::Destroy();
  }
}

}  // namespace

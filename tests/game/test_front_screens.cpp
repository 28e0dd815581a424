// The front screens on a headless window tree with a manual clock: the
// splash sequence and the loading card hold the main script's coroutine
// until they close; the studio logo's phases.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "app/front_screens_lua.h"
#include "app/mainmenu_loading.h"
#include "app/splash_window.h"
#include "widgets/studio_logo.h"
#include "core/base/time_source.h"
#include "core/script/window_script.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using namespace LS50;

namespace {

struct TScreensBed {
  TScreensBed() : clock(1000), scope(&clock), manager(new TWindowManager), script(new TWindowScript) {
    manager->SetScreen(new TScreen);
    manager->SetScript(script);
    RegisterFrontScreenLua(script->GetState());
  }
  ~TScreensBed() {
    delete manager;
    delete script;
  }
  // Frames of 13 ms: the script's task, then the manager's update.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 13) {
      clock.Advance(13);
      if (script->IsReady(0)) script->Run();
      manager->Update();
    }
  }
  // Read directly: Lua text sent while the coroutine waits is queued.
  double Number(const char* name) {
    lua_State* L = script->GetState();
    lua_getglobal(L, name);
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
  }
  template <class T>
  T* Top(const char* name) {
    TModalWindow* top = manager->GetTopModal();
    return top ? static_cast<T*>(top->FindChildWindow(name, -1)) : nullptr;
  }
  TManualTimeSource clock;
  TScopedTimeSource scope;
  TWindowManager* manager;
  TWindowScript* script;
};

TEST(SplashSequence, HoldsTheScriptThroughItsEntriesThenResumesIt) {
  TScreensBed bed;
  bed.script->DoLuaString(
      "step = 0\n"
      "return function()\n"
      "  step = 1\n"
      "  SplashWindow({ {pic = 'nothing', up = 0.5, down = 0.5, wait = 1}, {ltype = 7, name = 'cover'} })\n"
      "  step = 2\n"
      "end\n");
  EXPECT_EQ(1, bed.Number("step"));
  TSplashWindow* splash = bed.Top<TSplashWindow>("splash");
  ASSERT_NE(nullptr, splash);
  EXPECT_EQ(str("Splash"), bed.manager->GetTopModal()->GetName());
  // The start delay: nothing advances, the cover stays black.
  bed.Run(900);
  EXPECT_TRUE(splash->IsStartDelayArmed());
  EXPECT_TRUE(splash->IsFadingIn());
  EXPECT_FLOAT_EQ(1.0f, splash->GetCoverAlpha());
  bed.Run(300);  // the delay ends after a second, then the fade-in starts
  EXPECT_FALSE(splash->IsStartDelayArmed());
  EXPECT_LT(splash->GetCoverAlpha(), 0.7f);
  EXPECT_GT(splash->GetCoverAlpha(), 0.5f);
  bed.Run(400);
  EXPECT_TRUE(splash->IsShowing());
  bed.Run(1700);  // held one second, faded out in half a second
  EXPECT_EQ(7, splash->GetType());
  EXPECT_EQ(1, bed.Number("step"));
  // A type other than 1 or 2 shows the cover until a press.
  bed.Run(3000);
  EXPECT_TRUE(splash->IsShowing());
  bed.manager->HandleEvent(MakeTEvent(1, 0, TPoint(500, 400), 0));
  EXPECT_TRUE(splash->IsFadingOut());
  bed.Run(500);  // the entry's own fade-out: one second by default
  EXPECT_EQ(1, bed.Number("step"));
  bed.Run(600);  // closed: the window manager has deleted the window
  EXPECT_EQ(2, bed.Number("step"));
  EXPECT_EQ(nullptr, bed.Top<TSplashWindow>("splash"));
}

TEST(SplashSequence, PressDuringTheStartDelaySkipsTheFirstEntry) {
  TScreensBed bed;
  bed.script->DoLuaString("return function() SplashWindow({ {wait = 5}, {wait = 5} }) end");
  TSplashWindow* splash = bed.Top<TSplashWindow>("splash");
  ASSERT_NE(nullptr, splash);
  bed.Run(100);
  bed.manager->HandleEvent(MakeTEvent(1, 0, TPoint(10, 10), 0));
  EXPECT_EQ(1u, splash->GetEntriesLeft());
  bed.Run(1000);  // the delay ends; the black cover ends the entry at once
  bed.Run(30);
  EXPECT_EQ(0u, splash->GetEntriesLeft());
  EXPECT_TRUE(splash->IsFadingIn());
}

TEST(SplashSequence, EveryValueOfTheTableIsOneEntryReadAsLuaNumbers) {
  TScreensBed bed;
  bed.script->DoLuaString("return function() SplashWindow({ 5, {ltype = 1.9999999999, up = 'fast', wait = 5} }) end");
  TSplashWindow* splash = bed.Top<TSplashWindow>("splash");
  ASSERT_NE(nullptr, splash);
  // A value that is no table is an entry with the defaults.
  EXPECT_EQ(1, splash->GetType());
  EXPECT_EQ(1u, splash->GetEntriesLeft());
  bed.Run(1100);
  bed.manager->HandleEvent(MakeTEvent(1, 0, TPoint(10, 10), 0));
  bed.Run(300);
  EXPECT_EQ(0u, splash->GetEntriesLeft());
  // The type is truncated from the Lua number (a float would round it to 2);
  // a number field of another type reads as 0, so the fade-in takes no time.
  EXPECT_EQ(1, splash->GetType());
  EXPECT_TRUE(splash->IsShowing());
}

TEST(SplashSequence, EmptyListAndMovieEntriesDoNotHangTheScript) {
  TScreensBed bed;
  bed.script->DoLuaString("done = 0\nreturn function() SplashWindow({}) done = 1 end");
  EXPECT_EQ(1, bed.Number("done"));  // closed at once, never waited
  bed.script->DoLuaString("return function() SplashWindow({ {movie = 'movies/none.ogv'} }) done = 2 end");
  TSplashWindow* splash = bed.Top<TSplashWindow>("splash");
  ASSERT_NE(nullptr, splash);
  EXPECT_EQ(1, splash->GetMoviesStarted());
  // A movie that cannot start stays the entry until its first update past
  // the start delay reports its end.
  EXPECT_TRUE(splash->IsMoviePlaying());
  bed.Run(900);
  EXPECT_TRUE(splash->IsMoviePlaying());
  bed.Run(300);
  EXPECT_EQ(2, bed.Number("done"));
}

TEST(SplashSequence, MovieEntryPlaysThroughTheVideoPlayerUntilItsEndOrAPress) {
  const std::string movie = std::string("::") + QM_ASSETS_DIR + "/movies/demo.ogv";
  for (bool press : {false, true}) {
    SCOPED_TRACE(press ? "pressed" : "to its end");
    TScreensBed bed;
    bed.script->DoLuaString(("return function() SplashWindow({ {movie = '" + movie + "'} }) done = 3 end").c_str());
    TSplashWindow* splash = bed.Top<TSplashWindow>("splash");
    ASSERT_NE(nullptr, splash);
    EXPECT_EQ(1, splash->GetMoviesStarted());
    EXPECT_TRUE(splash->IsMoviePlaying());
    EXPECT_EQ(str(movie.c_str()), splash->GetMovieName());
    EXPECT_TRUE(splash->GetPicture()->GetTexture());
    EXPECT_FLOAT_EQ(1.28f, splash->GetPicture()->mSpec.matrix.row[0].x);
    bed.Run(1500);  // past the start delay: shown at once, no fade-in
    EXPECT_TRUE(splash->IsShowing());
    if (press) bed.manager->HandleEvent(MakeTEvent(1, 0, TPoint(10, 10), 0));
    // The generated movie lasts a few seconds.
    for (int i = 0; i < 20 && bed.Number("done") != 3; ++i) bed.Run(1000);
    EXPECT_EQ(3, bed.Number("done"));
  }
}

TEST(StudioLogo, PhasesRunInOrderAndEndForGood) {
  TStudioLogoAnimation logo;
  logo.Start();
  EXPECT_FLOAT_EQ(1024.0f, logo.GetRoot()->mSpec.matrix.GetPosition().y);  // below the screen
  EXPECT_TRUE(logo.Update(0.01f));  // phase 1 arms the pan
  EXPECT_EQ(2, logo.GetPhase());
  EXPECT_TRUE(logo.Update(0.001f));
  EXPECT_NEAR(-1280.0f, logo.GetRoot()->mSpec.matrix.GetPosition().y, 1.0f);
  // A large step ends a phase; the next starts on the following call.
  const struct {
    float dt;
    int phaseAfter;
  } kSteps[] = {{10, 3}, {10, 4}, {10, 5}, {10, 6}};
  for (const auto& step : kSteps) {
    EXPECT_TRUE(logo.Update(step.dt));
    EXPECT_EQ(step.phaseAfter, logo.GetPhase());
  }
  EXPECT_FLOAT_EQ(0.0f, logo.GetRoot()->mSpec.matrix.GetPosition().y);
  EXPECT_FLOAT_EQ(1.0f, logo.GetLogo()->mSpec.alpha);
  EXPECT_FLOAT_EQ(0.0f, logo.GetLight()->mSpec.alpha);
  EXPECT_FALSE(logo.Update(10));
  EXPECT_FLOAT_EQ(1.0f, logo.GetTitle()->mSpec.alpha);
  EXPECT_FALSE(logo.Update(10));
  EXPECT_EQ(7, logo.GetPhase());
}

TEST(MainMenuLoading, LettersFollowTheirTable) {
  TScreensBed bed;
  TMainMenuLoading* screen = TMainMenuLoading::Show();
  ASSERT_NE(nullptr, screen);
  const struct {
    unsigned t;
    float l, o, g, prompt;
  } kCases[] = {{500, 0.5f, 0, 0, 0}, {1000, 1, 0, 0, 0}, {1500, 1, 0.5f, 0, 0}, {6500, 1, 1, 0.5f, 0},
                {7000, 1, 1, 0.5f, 0}, {7250, 0.75f, 0.75f, 0.75f, 0.25f}, {8500, 0, 0, 0, 1}};
  for (const auto& c : kCases) {
    screen->StepLetters(c.t);
    EXPECT_FLOAT_EQ(c.l, screen->GetLetterAlpha(0)) << c.t;
    EXPECT_FLOAT_EQ(c.o, screen->GetLetterAlpha(1)) << c.t;
    EXPECT_FLOAT_EQ(c.g, screen->GetLetterAlpha(6)) << c.t;
    EXPECT_FLOAT_EQ(c.prompt, screen->GetPromptAlpha()) << c.t;
  }
}

TEST(MainMenuLoading, PressAfterThePromptDarkensClosesAndResumes) {
  TScreensBed bed;
  bed.script->DoLuaString("step = 0\nreturn function() MainMenuLoading() step = 1 end");
  TMainMenuLoading* screen = bed.Top<TMainMenuLoading>("mmloading");
  ASSERT_NE(nullptr, screen);
  EXPECT_EQ(str("MMLoading"), bed.manager->GetTopModal()->GetName());
  bed.Run(5000);
  bed.manager->HandleEvent(MakeTEvent(1, 0, TPoint(500, 700), 0));
  EXPECT_EQ(TMainMenuLoading::kLetters, screen->GetState());  // too early
  bed.Run(5000);
  EXPECT_TRUE(screen->IsDone());
  bed.manager->HandleEvent(MakeTEvent(1, 0, TPoint(500, 700), 0));
  EXPECT_EQ(TMainMenuLoading::kDarkening, screen->GetState());
  EXPECT_EQ(0, bed.Number("step"));
  bed.Run(1100);
  EXPECT_EQ(1, bed.Number("step"));
  EXPECT_EQ(nullptr, bed.Top<TMainMenuLoading>("mmloading"));
}

}  // namespace

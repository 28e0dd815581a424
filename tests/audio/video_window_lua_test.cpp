// The window language's movie functions with a Theora movie: it plays in a
// window over the top layer until it ends or is stopped; other files go on
// to the movie host, which shows nothing here.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "audio/video_window.h"
#include "core/script/lua_value.h"
#include "core/base/time_source.h"
#include "core/script/window_script.h"
#include "ui/window_style.h"
#include "ui/window_test_util.h"
#include "video_test_util.h"

namespace LS50 {
namespace {

class MovieNatives : public ::testing::Test {
 protected:
  MovieNatives() : mTime(0), mScope(&mTime) {
    mBed.manager->SetScript(&mScript);
    mLayer = mBed.Push("layer");
    mLayer->SetSize(800, 600);
  }
  // Detaches the script while manager and script both still exist; the members are destroyed only
  // after this body.
  ~MovieNatives() override { mBed.manager->SetScript(nullptr); }

  // Runs one line of the window language; its result as text.
  std::string Run(const std::string& code) {
    lua_State* L = mScript.GetState();
    const int top = lua_gettop(L);
    std::string result = "error";
    // The code is wrapped in tostring, so it must be an expression, not a statement. A call that
    // yields no value makes tostring raise an error, but only after the call has run; tests that
    // use Run for its effect ignore the text.
    if (luaL_dostring(L, ("return tostring(" + code + ")").c_str()) == 0) result = lua_tostring(L, -1);
    // Drops the result or the error message, whichever was left, so repeated calls do not grow the
    // Lua stack.
    lua_settop(L, top);
    return result;
  }
  TVideoWindow* MovieWindow() { return WindowCast<TVideoWindow>(mLayer->FindChildWindow("moviewindow", -1)); }
  // Moves the clock in steps of 10 ms with an update after each, so timers fire one by one instead
  // of after a single large jump.
  void RunFor(int ms) {
    for (int t = 0; t < ms; t += 10) {
      mTime.Advance(10);
      mBed.manager->Update();
    }
  }

  // Declared before mScope, which takes its address: the clock is built first and destroyed last.
  TManualTimeSource mTime;
  TScopedTimeSource mScope;
  TWindowScript mScript;
  TWindowTestBed mBed;
  TModalWindow* mLayer;
};

TEST_F(MovieNatives, ATheoraMoviePlaysOverTheTopLayerUntilItEnds) {
  const std::string start = "_StartMovie('" + videotest::Fixture("offset.ogv") + "', false, false)";
  EXPECT_EQ(Run(start), "true");
  TVideoWindow* window = MovieWindow();
  ASSERT_NE(window, nullptr);
  // The window takes the layer's size, not the 100x60 of the picture.
  EXPECT_EQ(window->GetWidth(), 800);
  EXPECT_EQ(window->GetHeight(), 600);
  EXPECT_FALSE(window->IsStretched());
  EXPECT_EQ(Run("_IsMoviePlaying()"), "true");
  EXPECT_EQ(Run("IsMovieReady()"), "true");
  // The pictures themselves take 200 ms; the rest leaves time for the tick that finds the end.
  RunFor(500);  // five pictures at 25 per second
  EXPECT_EQ(Run("_IsMoviePlaying()"), "false");
  Run("StopMovie()");
  EXPECT_EQ(MovieWindow(), nullptr);
}

TEST_F(MovieNatives, StopMovieTakesThePlayingMovieAway) {
  EXPECT_EQ(Run("_StartMovie('" + videotest::Fixture("shapes.ogv") + "')"), "true");
  // A second start replaces the first movie.
  EXPECT_EQ(Run("_StartMovie('" + videotest::Fixture("shapes.ogv") + "')"), "true");
  // One child, not two, shows that the first movie's window was removed from the layer.
  EXPECT_EQ(mLayer->GetChildren().size(), 1u);
  Run("StopMovie()");
  EXPECT_EQ(MovieWindow(), nullptr);
  EXPECT_EQ(Run("_IsMoviePlaying()"), "false");
}

TEST_F(MovieNatives, FilesThatArePlayedByNoOneAnswerFalse) {
  // A native path with no file behind it, a file that is not a Theora movie, and an empty name.
  for (const char* name : {"::/nowhere/missing.ogv", "intro.swf", ""}) {
    EXPECT_EQ(Run(std::string("_StartMovie('") + name + "')"), "false") << name;
    EXPECT_EQ(MovieWindow(), nullptr) << name;
    EXPECT_EQ(Run("_IsMoviePlaying()"), "false") << name;
  }
}

struct TStyleCase {
  const char* table;  // the window's description, "%s" standing for the movie
  bool playing;
  // Compared only for rows that play.
  bool stretched;
};

TEST_F(MovieNatives, StyleKeysNameTheMovieAndChooseStretchedOrCentred) {
  // Of the sizes tried, only 160000 stretches the picture; 80000, 5 and a missing size all centre
  // it. An empty or absent movie name must leave the window without a movie, whatever the size
  // says.
  const TStyleCase cases[] = {
      {"{moviename = '%s', size = 160000}", true, true},
      {"{moviename = '%s', size = 80000}", true, false},
      {"{moviename = '%s', size = 5}", true, false},
      {"{moviename = '%s'}", true, false},
      {"{moviename = '', size = 160000}", false, false},
      {"{}", false, false},
  };
  const std::string movie = videotest::Fixture("offset.ogv");
  for (const TStyleCase& c : cases) {
    SCOPED_TRACE(c.table);
    std::string code = c.table;
    // Rows without the placeholder pass through unchanged.
    if (code.find("%s") != std::string::npos) code.replace(code.find("%s"), 2, movie);
    lua_State* L = mScript.GetState();
    // The chunk returns the description, leaving it on the Lua stack for the TLuaTable made next.
    ASSERT_EQ(luaL_dostring(L, ("return " + code).c_str()), 0);
    TLuaTable table(L);
    TWindowStyle style(&table);
    // Both window classes read the same style, so each row is run once per class.
    for (int kind = 1; kind <= 2; ++kind) {
      TWindow* window = kind == 1 ? static_cast<TWindow*>(new TVideoWindow) : new TVideoWindow2;
      mLayer->AddChild(window, false);
      window->Init(style);
      if (auto* v = WindowCast<TVideoWindow>(window)) {
        EXPECT_EQ(v->HasMovie(), c.playing);
        if (c.playing) {
          EXPECT_EQ(v->IsStretched(), c.stretched);
        }
      }
      if (auto* v = WindowCast<TVideoWindow2>(window)) {
        EXPECT_EQ(v->HasMovie(), c.playing);
      }
      // Neither class may pass for the other, though both are windows; this is also what lets the
      // casts above pick the right block.
      EXPECT_EQ(window->IsKindOf(TVideoWindow::ClassId()), kind == 1);
      EXPECT_EQ(window->IsKindOf(TVideoWindow2::ClassId()), kind == 2);
      EXPECT_TRUE(window->IsKindOf(TWindow::ClassId()));
      // The window is taken out of the layer before it is deleted, so the layer keeps no pointer
      // to it and the next pass starts without it.
      mLayer->RemoveChild(window);
      delete window;
    }
  }
}

}  // namespace
}  // namespace LS50

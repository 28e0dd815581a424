// The window language's movie functions with a Theora movie: it plays in a
// window over the top layer until it ends or is stopped; other files go on
// to the movie host, which shows nothing here.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "audio/video_window.h"
#include "core/time_source.h"
#include "core/window_script.h"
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
  ~MovieNatives() override { mBed.manager->SetScript(nullptr); }

  // Runs one line of the window language; its result as text.
  std::string Run(const std::string& code) {
    lua_State* L = mScript.GetState();
    const int top = lua_gettop(L);
    std::string result = "error";
    if (luaL_dostring(L, ("return tostring(" + code + ")").c_str()) == 0) result = lua_tostring(L, -1);
    lua_settop(L, top);
    return result;
  }
  TVideoWindow* MovieWindow() { return WindowCast<TVideoWindow>(mLayer->FindChildWindow("moviewindow", -1)); }
  void RunFor(int ms) {
    for (int t = 0; t < ms; t += 10) {
      mTime.Advance(10);
      mBed.manager->Update();
    }
  }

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
  EXPECT_EQ(window->GetWidth(), 800);
  EXPECT_EQ(window->GetHeight(), 600);
  EXPECT_FALSE(window->IsStretched());
  EXPECT_EQ(Run("_IsMoviePlaying()"), "true");
  EXPECT_EQ(Run("IsMovieReady()"), "true");
  RunFor(500);  // five pictures at 25 per second
  EXPECT_EQ(Run("_IsMoviePlaying()"), "false");
  Run("StopMovie()");
  EXPECT_EQ(MovieWindow(), nullptr);
}

TEST_F(MovieNatives, StopMovieTakesThePlayingMovieAway) {
  EXPECT_EQ(Run("_StartMovie('" + videotest::Fixture("shapes.ogv") + "')"), "true");
  // A second start replaces the first movie.
  EXPECT_EQ(Run("_StartMovie('" + videotest::Fixture("shapes.ogv") + "')"), "true");
  EXPECT_EQ(mLayer->GetChildren().size(), 1u);
  Run("StopMovie()");
  EXPECT_EQ(MovieWindow(), nullptr);
  EXPECT_EQ(Run("_IsMoviePlaying()"), "false");
}

TEST_F(MovieNatives, FilesThatArePlayedByNoOneAnswerFalse) {
  for (const char* name : {"::/nowhere/missing.ogv", "intro.swf", ""}) {
    EXPECT_EQ(Run(std::string("_StartMovie('") + name + "')"), "false") << name;
    EXPECT_EQ(MovieWindow(), nullptr) << name;
    EXPECT_EQ(Run("_IsMoviePlaying()"), "false") << name;
  }
}

}  // namespace
}  // namespace LS50

// The movie host and web view where no display or web engine exists:
// callers get "not shown" answers and one log line, never a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/services/platform.h"
#include "core/script/window_script.h"
#include "platform/event.h"
#include "platform/flash_movie.h"
#include "platform/web/web_engine.h"
#include "platform/web_view.h"
#include "core/files/file_test_folder.h"

using namespace LS50;

namespace {

TEST(FlashMovie, RequiredVersionFollowsTheSettingOnlyUpwards) {
  struct TCase {
    const char* setting;
    bool stringTableVariables;
    int required;
  } cases[] = {{"", false, 4}, {"", true, 6}, {"9", false, 9}, {"3", true, 6}, {"5", false, 5}};
  for (const TCase& c : cases) {
    TPlatform::SetSetting("flashmajorversion", c.setting);
    EXPECT_EQ(TFlashMovie::RequiredMajorVersion(c.stringTableVariables), c.required) << c.setting;
  }
  TPlatform::SetSetting("flashmajorversion", "");
}

// Without a display (the web engine cannot start) nothing is shown.
TEST(FlashMovie, MoviesAreNeverShownAndAnswerAsStopped) {
  unsetenv("DISPLAY");
  qmtest::TTestFolders folders;
  folders.Write("assets/movies/intro.swf", "FWS");
  TFile::BuildResourceMap();
  for (const char* file : {"movies/intro.swf", "movies/none.swf"}) {
    TFlashMovie movie{str(file)};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(movie.Start(true, true, false)) << file;
    std::string log = testing::internal::GetCapturedStderr();
    // One line for a movie that exists; nothing for one that does not.
    EXPECT_EQ(log.find("not shown") != std::string::npos, movie.IsValid()) << log;
    EXPECT_FALSE(movie.IsPlaying());
    EXPECT_FALSE(movie.IsReady());
    EXPECT_STREQ(movie.GetVariable(str("score"), str("7")).c_str(), "7");
    movie.SetVariable(str("score"), str("8"));
    movie.Stop();
    movie.Stop();
  }

  // The window language's movie functions go through the host.
  TWindowScript script;
  testing::internal::CaptureStderr();
  script.DoLuaString(
      "started = tostring(_StartMovie('movies/intro.swf', false, true)) "
      "playing = tostring(_IsMoviePlaying()) value = _GetMovieVariable('x', 'fallback') "
      "set = tostring(_SetMovieVariable('x', 'y')) StopMovie()");
  testing::internal::GetCapturedStderr();
  EXPECT_STREQ(script.GetGlobalString("started").c_str(), "false");
  EXPECT_STREQ(script.GetGlobalString("playing").c_str(), "false");
  EXPECT_STREQ(script.GetGlobalString("value").c_str(), "fallback");
  EXPECT_STREQ(script.GetGlobalString("set").c_str(), "false");
  EXPECT_EQ(script.GetMovie(), nullptr);
}

// Which of the web engine's libraries the process has loaded.
std::string WebLibrariesLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line, found;
  while (std::getline(maps, line))
    for (const char* name : {"libwebkit2gtk", "libgtk-3", "libqmweb"})
      if (line.find(name) != std::string::npos && found.find(name) == std::string::npos) found += name + std::string(" ");
  return found;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A display but no web module (a copy of the game without it, or a build
// without the web engine): one line for the whole run, no movie, no About
// window, and the web engine's libraries are never loaded.
TEST(FlashMovie, AMissingWebModuleIsOneLineAndNoMovie) {
  EXPECT_EQ(WebLibrariesLoaded(), "") << "loaded before any page was asked for";
  setenv("DISPLAY", ":97", 1);
  web::SetModulePath("/nonexistent/libqmweb.so");
  qmtest::TTestFolders folders;
  folders.Write("assets/movies/intro.swf", "FWS");
  TFile::BuildResourceMap();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(TFlashMovie::Prepare());
  for (int i = 0; i < 2; ++i) {
    TFlashMovie movie{str("movies/intro.swf")};
    EXPECT_FALSE(movie.Start(false, false, true));
    EXPECT_FALSE(movie.IsPlaying());
  }
  TWebView view(TRect(0, 0, 1024, 768));
  EXPECT_FALSE(view.LoadHTMLString(str("<html/>"), str("qmasset://game/x.html")));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(log, "Web engine not started: "), 1u) << log;
  EXPECT_EQ(Count(log, "not shown"), 2u) << log;
  EXPECT_EQ(WebLibrariesLoaded(), "");
  unsetenv("DISPLAY");
}

TEST(WebView, CancelButtonPlacesItselfByAlignment) {
  struct TCase {
    int alignment;
    int left, top;
  } cases[] = {{0, 100, 200}, {1, 40, 200}, {2, -20, 200}, {3, 40, 200},
               {4, 100, 220}, {8, 100, 240}, {12, 100, 220}, {10, -20, 240}};
  for (const TCase& c : cases) {
    TRect r = HtmlWebFrameDelegate::CancelButtonRect(TPoint(100, 200), c.alignment);
    EXPECT_EQ(r.left, c.left) << c.alignment;
    EXPECT_EQ(r.top, c.top) << c.alignment;
    EXPECT_EQ(r.Width(), 120);
    EXPECT_EQ(r.bottom - r.top, 40);
  }
}

TEST(WebView, LoadFailuresCancelUnlessTheLoadWasCancelled) {
  TWebView view(TRect(0, 0, 1024, 768));
  HtmlWebFrameDelegate delegate(nullptr, &view);
  // The alert is made from the error alone: its description, no words of ours.
  std::vector<std::pair<std::string, std::string>> alerts;
  web::SetAlertHandler([&](const std::string& title, const std::string& text) { alerts.emplace_back(title, text); });
  testing::internal::CaptureStderr();
  EXPECT_FALSE(view.LoadHTMLString(str("<html/>"), str("file:///x")));
  delegate.DidFailLoad(HtmlWebFrameDelegate::kCancelledLoad, str("cancelled"));
  EXPECT_FALSE(delegate.HasUserPressedCancel());
  EXPECT_TRUE(alerts.empty());
  delegate.DidFailLoad(-1100, str("file missing"));
  EXPECT_TRUE(delegate.HasUserPressedCancel());
  web::SetAlertHandler(nullptr);
  ASSERT_EQ(1u, alerts.size());
  EXPECT_EQ("file missing", alerts[0].first);
  EXPECT_EQ("", alerts[0].second);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("no web engine"), std::string::npos) << log;
  EXPECT_NE(log.find("file missing"), std::string::npos) << log;
  EXPECT_EQ(log.find("cancelled"), std::string::npos) << log;

  // Keys stop at the view; mouse presses pass on.
  for (uint32_t type : {kEventKeyDown, kEventKeyUp, kEventChar})
    EXPECT_TRUE(view.HandleEvent(MakeTEvent(type, 'a', TPoint(), 0)));
  EXPECT_FALSE(view.HandleEvent(MakeTEvent(kEventLeftMouseDown, 0, TPoint(5, 5), 0)));
  EXPECT_FALSE(view.ResignFirstResponder());
}

TEST(AboutWindow, TitleAndVersionFallBack) {
  struct TCase {
    const char *display, *bundle, *version, *title, *text;
  } cases[] = {
      {"Hollow Lantern", "hoagame", "1.0", "Hollow Lantern",
       "<center><h2><b>Hollow Lantern</b></h2><p>Version 1.0<p>(c) us</center>"},
      {"", "hoagame", "", "hoagame", "<center><h2><b>hoagame</b></h2><p>Version 0.0.0.0<p>(c) us</center>"},
  };
  for (const TCase& c : cases) {
    TAboutWindow about;
    about.AwakeFromNib(str(c.display), str(c.bundle), str(c.version), str("(c) us"));
    EXPECT_STREQ(about.GetTitle().c_str(), c.title);
    EXPECT_STREQ(about.GetText().c_str(), c.text);
  }
}

}  // namespace

// The Flash movie host and the web view with the real web engine and Flash
// player, on a virtual X server: movies written by the project's SWF writer
// start, answer, take or leave the keys, stop and give the window back.
// The cases run in one process and share one player, whose start compiles
// the player (seconds); waits end when the page answers, never on a clock.
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/str.h"
#include "core/files/file.h"
#include "core/files/file_test_folder.h"
#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "platform/flash_movie.h"
#include "platform/web/web_engine.h"
#include "platform/web_view.h"
#include "platform/host/test_hooks.h"
#include "platform_fixture.h"

using namespace LS50;

namespace {

const unsigned kKeyA = 0x61;  // the X key symbol of "a"

class FlashPlayer : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    folders.reset(new qmtest::TTestFolders);
    // The build's player files and the test movie, linked into the assets.
    namespace fs = std::filesystem;
    fs::create_directories(folders->Assets() + "/flashplayer");
    fs::create_directories(folders->Assets() + "/movies");
    for (const auto& entry : fs::directory_iterator(std::string(QM_ASSETS_DIR) + "/flashplayer"))
      fs::create_symlink(entry.path(), folders->Assets() + "/flashplayer/" + entry.path().filename().string());
    fs::create_symlink(std::string(QM_BINARY_DIR) + "/test_movies/probe.swf", folders->Assets() + "/movies/probe.swf");
    TFile::BuildResourceMap();
    strings.reset(new TStringTable);
    folders->Write("assets/strings_flash.xml",
                   "<Workbook><Row><Cell><Data>FLASH_title</Data></Cell><Cell><Data>Hello there &amp; co</Data>"
                   "</Cell></Row><Row><Cell><Data>greeting</Data></Cell><Cell><Data>not for Flash</Data></Cell>"
                   "</Row></Workbook>");
    TFile::BuildResourceMap();
    strings->AddFile("strings_flash.xml");
    data->SetStringTable(strings.get());
    TPlatform::SetSetting("flashmajorversion", "");
    ASSERT_TRUE(web::Available()) << "the tests run under a virtual X server";
  }
  void TearDown() override {
    data->SetStringTable(nullptr);
    folders.reset();
    PlatformFixture::TearDown();
  }

  // Runs the engine's loop until the test holds (the page works in its own
  // process meanwhile).
  template <typename F>
  static void PumpUntil(F done) {
    while (!done()) {
      web::Pump();
      usleep(2000);
    }
  }

  // Waits until the movie has shown n more frames (a key sent before has
  // been handled by then).
  static void FramesPass(web::TPage* page, int n) {
    std::string last;
    for (int seen = 0; seen < n;) {
      std::string frame;
      if (web::EvaluateNow(page, "String(document.flash.CurrentFrame())", &frame) && frame != last) {
        last = frame;
        ++seen;
      }
      web::Pump();
    }
  }

  static bool PixelNear(const std::vector<uint8_t>& rgba, int w, int x, int y, int r, int g, int b) {
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
    return std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40;
  }

  std::unique_ptr<qmtest::TTestFolders> folders;
  std::unique_ptr<TStringTable> strings;
};

TEST_F(FlashPlayer, AMoviePlaysAnswersAndGivesTheWindowBack) {
  EXPECT_STREQ(TFlashMovie::FlashVars().c_str(), "title=Hello%20there%20%26%20co");
  TFlashMovie movie(str("movies/probe.swf"));
  ASSERT_TRUE(movie.IsValid());
  testing::internal::CaptureStderr();
  ASSERT_TRUE(movie.Start(true, true, false));
  // Before the page has answered: still loading, not ready.
  EXPECT_TRUE(movie.IsPlaying());
  EXPECT_FALSE(movie.IsReady());
  // The game keeps keys and pointer; its cursor is hidden meanwhile.
  EXPECT_TRUE(input->grabAllInputEvents());
  EXPECT_TRUE(input->grabFirstResponder());
  EXPECT_FALSE(TDisplay::GetInstance()->IsCursorVisible());
  PumpUntil([&] { return movie.IsReady() && movie.FirstFrameMs() >= 0; });
  EXPECT_TRUE(movie.IsPlaying());
  // Variables: read, written and read again; FlashVars arrived.
  EXPECT_STREQ(movie.GetVariable(str("score"), str("none")).c_str(), "42");
  movie.SetVariable(str("score"), str("7"));
  EXPECT_STREQ(movie.GetVariable(str("score"), str("none")).c_str(), "7");
  EXPECT_STREQ(movie.GetVariable(str("echo"), str("none")).c_str(), "Hello there & co");
  EXPECT_STREQ(movie.GetVariable(str("label"), str("fallback")).c_str(), "fallback") << "the text undefined";
  EXPECT_STREQ(movie.GetVariable(str("nothing"), str("fallback")).c_str(), "fallback");
  // A name that tries to leave its string reads as an unknown variable.
  EXPECT_STREQ(movie.GetVariable(str("x'); window.qmHide(); ('"), str("safe")).c_str(), "safe");
  // Keys stay with the game: a key at the page's window does not reach it.
  web::TPage* page = TFlashMovie::GetPlayerPage();
  web::SimulateKey(page, kKeyA);
  FramesPass(page, 8);
  EXPECT_STREQ(movie.GetVariable(str("keys"), str("")).c_str(), "0");
  // The movie covers the game window: its red fills the page, the green
  // square moves along its top.
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(web::Snapshot(page, &w, &h, &rgba));
  ASSERT_EQ(1024, w);
  ASSERT_EQ(768, h);
  EXPECT_TRUE(PixelNear(rgba, w, 512, 600, 220, 20, 20)) << "the movie's red";
  host::WriteSnapshotPng(std::string(QM_BINARY_DIR) + "/Testing/flash_probe.png", w, h, rgba);
  // A looping movie plays on until told to halt.
  movie.SetVariable(str("halt"), str("yes"));
  PumpUntil([&] { return !movie.IsPlaying(); });
  movie.Stop();
  movie.Stop();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("Flash movie movies/probe.swf: first frame")) << log;
  // The window is the game's again.
  EXPECT_EQ(TDisplay::GetInstance()->PopRenderView(), static_cast<TRenderView>(view));
  EXPECT_FALSE(web::AnyPageShown());
  EXPECT_FALSE(input->grabAllInputEvents());
  EXPECT_TRUE(input->grabFirstResponder());
  EXPECT_FALSE(movie.IsPlaying());
  EXPECT_STREQ(movie.GetVariable(str("score"), str("gone")).c_str(), "gone");
  std::fprintf(stderr, "first movie: first frame %.0f ms after Start\n", movie.FirstFrameMs());
}

// The second movie starts in the warm player; the keys go to it.
TEST_F(FlashPlayer, KeysGoToAMovieThatAsksForThem) {
  TFlashMovie movie(str("movies/probe.swf"));
  ASSERT_TRUE(movie.Start(false, false, true));
  EXPECT_FALSE(input->grabAllInputEvents());
  EXPECT_FALSE(input->grabFirstResponder());
  EXPECT_TRUE(TDisplay::GetInstance()->IsCursorVisible());
  PumpUntil([&] { return movie.IsReady() && movie.FirstFrameMs() >= 0; });
  std::fprintf(stderr, "later movie: first frame %.0f ms after Start\n", movie.FirstFrameMs());
  EXPECT_STREQ(movie.GetVariable(str("echo"), str("none")).c_str(), "none") << "no FlashVars asked for";
  web::SimulateKey(TFlashMovie::GetPlayerPage(), kKeyA);
  PumpUntil([&] { return movie.GetVariable(str("keys"), str("")) == str("1"); });
  EXPECT_STREQ(movie.GetVariable(str("lastkey"), str("")).c_str(), "65");
  // Without looping the movie holds on its last frame: stopped.
  PumpUntil([&] { return !movie.IsPlaying(); });
  movie.Stop();
  EXPECT_FALSE(web::AnyPageShown());
}

TEST_F(FlashPlayer, AMovieIsNotShownWhenItCannotBe) {
  struct TCase {
    const char* file;
    const char* setting;
    const char* log;
  } cases[] = {
      // The player says it is version 32.
      {"movies/probe.swf", "33", "Flash player 33 or later needed, 32 installed"},
      {"movies/missing.swf", "", ""},
  };
  for (const TCase& c : cases) {
    TPlatform::SetSetting("flashmajorversion", c.setting);
    TFlashMovie movie{str(c.file)};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(movie.Start(false, false, false)) << c.file;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find(c.log)) << log;
    EXPECT_FALSE(web::AnyPageShown());
    EXPECT_FALSE(movie.IsPlaying());
    EXPECT_FALSE(movie.IsReady());
  }
  TPlatform::SetSetting("flashmajorversion", "9");
  TFlashMovie movie{str("movies/probe.swf")};
  EXPECT_TRUE(movie.Start(false, false, false)) << "a player of version 32 is new enough for 9";
  movie.Stop();
}

// A page's load error is shown (the cursor shown for it) and cancels; the
// cancel button over the page cancels as well.
TEST_F(FlashPlayer, TheDelegateCancelsOnItsButtonAndOnALoadError) {
  std::vector<std::string> alerts;
  bool cursorShownForAlert = false;
  web::SetAlertHandler([&](const std::string& title, const std::string& text) {
    alerts.push_back(title + ": " + text);
    cursorShownForAlert = TDisplay::GetInstance()->IsCursorVisible();
  });
  TDisplay::GetInstance()->ShowCursor(false);
  {
    TWebView view(TRect(0, 0, 1024, 768));
    HtmlWebFrameDelegate delegate(nullptr, &view);
    ASSERT_TRUE(view.LoadURL(str("qmasset://game/pages/missing.html")));
    PumpUntil([&] { return delegate.HasUserPressedCancel(); });
    ASSERT_EQ(1u, alerts.size());
    EXPECT_NE(std::string::npos, alerts[0].find("pages/missing.html")) << alerts[0];
    EXPECT_TRUE(cursorShownForAlert);
    EXPECT_FALSE(TDisplay::GetInstance()->IsCursorVisible()) << "hidden again after the alert";
  }
  {
    folders->Write("assets/pages/page.html", "<html><body style='background: #204080'>page</body></html>");
    TFile::BuildResourceMap();
    TWebView view(TRect(0, 0, 1024, 768));
    HtmlWebFrameDelegate delegate(nullptr, &view);
    ASSERT_TRUE(view.LoadURL(str("qmasset://game/pages/page.html")));
    view.Show(true);
    PumpUntil([&] { return delegate.GetLoadNotifications() >= 2; });
    // Alignment 1 | 4: 60 to the left, 20 down of (500, 300).
    delegate.MakeCancelButton(str("Cancel"), TPoint(500, 300), 5);
    EXPECT_FALSE(delegate.HasUserPressedCancel());
    // Clicked until it answers: the button may not be laid out and shown
    // yet when the first click arrives.
    int pumps = 0;
    PumpUntil([&] {
      if (pumps++ % 200 == 0) web::SimulateClick(view.GetPage(), 440 + 60, 320 + 20);
      return delegate.HasUserPressedCancel();
    });
    EXPECT_EQ(1u, alerts.size()) << "no alert for the button";
    view.Show(false);
  }
  web::SetAlertHandler(nullptr);
}

}  // namespace

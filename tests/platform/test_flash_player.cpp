// The Flash movie host and the web view with the real web engine and Flash
// player, on a virtual X server: movies written by the project's SWF writer
// start, answer, take or leave the keys, stop and give the window back.
// The cases run in one process and share one player, whose start compiles
// the player (seconds); waits end when the page answers, never on a clock.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/str.h"
#include "core/files/file.h"
#include "core/files/file_test_folder.h"
#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "core/services/simple_http.h"
#include "platform/flash_movie.h"
#include "platform/web/web_engine.h"
#include "platform/web_view.h"
#include "platform/host/test_hooks.h"
#include "platform_fixture.h"

using namespace LS50;

namespace {

const unsigned kKeyA = 0x61;  // the X key symbol of "a"

// The headless host with a stand-in for the game's window on the X server.
class TWindowedHost : public host::THeadlessHost {
 public:
  bool GetWindowScreenRect(int* x, int* y, int* width, int* height) const override {
    *x = left;
    *y = top;
    *width = 1024;
    *height = 768;
    return true;
  }
  unsigned long GetX11Window() const override { return window; }
  int left = 0, top = 0;
  unsigned long window = 0;
};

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

  // Starts the probe movie and waits for its first frame.
  static void StartProbe(TFlashMovie* movie, bool stringTableVariables, bool keys) {
    ASSERT_TRUE(movie->Start(false, stringTableVariables, keys));
    PumpUntil([&] { return movie->IsReady() && movie->FirstFrameMs() >= 0; });
  }

  // What the player's page gets for an address of the engine's scheme: the
  // answer's first bytes as hexadecimal, or "failed".
  static std::string FetchHead(const std::string& url, size_t bytes) {
    static int fetches = 0;
    const std::string key = "'f" + std::to_string(++fetches) + "'";
    web::TPage* page = TFlashMovie::GetPlayerPage();
    web::Evaluate(page,
                  "window.qmGot = window.qmGot || {}; fetch('" + url +
                      "').then(function(r) { return r.arrayBuffer(); }).then(function(b) {"
                      " var a = new Uint8Array(b), s = ''; for (var i = 0; i < a.length && i < " +
                      std::to_string(bytes) + "; ++i) s += ('0' + a[i].toString(16)).slice(-2); qmGot[" + key +
                      "] = s; }, function() { qmGot[" + key + "] = 'failed'; }); true",
                  nullptr);
    std::string answer;
    PumpUntil([&] { return web::EvaluateNow(page, "window.qmGot[" + key + "]", &answer); });
    return answer;
  }

  static std::string Hex(const std::string& bytes, size_t n) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < n && i < bytes.size(); ++i) {
      std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(bytes[i]));
      out += buf;
    }
    return out;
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
  // Paused with the game, the movie stands, still playing for the game's
  // questions, and goes on afterwards.
  TFlashMovie::SetPaused(true);
  std::string state, frame, later;
  ASSERT_TRUE(web::EvaluateNow(page, "String(document.flash.isPlaying)", &state));
  EXPECT_EQ("false", state);
  ASSERT_TRUE(web::EvaluateNow(page, "String(document.flash.CurrentFrame())", &frame));
  for (int i = 0; i < 50; ++i) web::Pump();
  ASSERT_TRUE(web::EvaluateNow(page, "String(document.flash.CurrentFrame())", &later));
  EXPECT_EQ(frame, later);
  ASSERT_TRUE(web::EvaluateNow(page, "String(document.flash.IsPlaying())", &state));
  EXPECT_EQ("true", state) << "a paused movie has not ended";
  TFlashMovie::SetPaused(false);
  ASSERT_TRUE(web::EvaluateNow(page, "String(document.flash.isPlaying)", &state));
  EXPECT_EQ("true", state);
  FramesPass(page, 2);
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

// The wrapper is served for any address a movie or page content asks for;
// its query names a movie, and only the movie the engine started gives it
// its size and rate: no other file is opened, however it is named.
TEST_F(FlashPlayer, TheWrapperOpensNoFileItsAddressNames) {
  namespace fs = std::filesystem;
  const std::string outside = folders->Path("outside");
  fs::create_directories(outside);
  const std::string probe = std::string(QM_BINARY_DIR) + "/test_movies/probe.swf";
  fs::copy_file(probe, outside + "/small.swf");
  {
    // Nearly 2 GB (sparse), a movie's header at its start.
    std::ifstream in(probe, std::ios::binary);
    std::string head(4096, '\0');
    in.read(&head[0], static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    std::ofstream out(outside + "/big.bin", std::ios::binary);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
  }
  fs::resize_file(outside + "/big.bin", 2000000000);
  ASSERT_EQ(0, mkfifo((outside + "/fifo").c_str(), 0600));

  std::string wrapper;
  ASSERT_TRUE(ReadWholeFile(str("flashplayer/wrapper.swf"), &wrapper));
  const std::string asServed = Hex(wrapper, 27);
  TFlashMovie movie(str("movies/probe.swf"));
  StartProbe(&movie, false, false);
  auto wrapperFor = [](const std::string& movieAddress) {
    return web::AssetUrl("__flash/wrapper.swf") + "?qmmovie=" + UrlEncode(str(movieAddress.c_str())).c_str() +
           "&qmloop=false";
  };
  // The started movie's own address: its stage and its rate (24 a second).
  const std::string own = FetchHead(wrapperFor(web::AssetUrl("movies/probe.swf")), 27);
  EXPECT_NE(asServed, own);
  EXPECT_EQ("0018", own.substr(50, 4)) << own;
  const struct {
    const char* what;
    std::string movie;
  } cases[] = {
      {"a movie outside the assets", web::AssetUrl("::" + outside + "/small.swf")},
      {"a bad escape", "qmasset://game/movies/%zz.swf"},
      {"a file of 2 GB", web::AssetUrl("::" + outside + "/big.bin")},
      {"a pipe", web::AssetUrl("::" + outside + "/fifo")},
  };
  for (const auto& c : cases) EXPECT_EQ(asServed, FetchHead(wrapperFor(c.movie), 27)) << c.what;
  movie.Stop();
}

// Labels and values of the string table reach the movie as they are, and
// never the page's markup.
TEST_F(FlashPlayer, QuotesInFlashVarsStayInTheirAttributes) {
  folders->Write("assets/strings_quotes.xml",
                 "<Workbook><Row><Cell><Data>FLASH_title</Data></Cell><Cell><Data>it's &lt;/object&gt; here</Data>"
                 "</Cell></Row><Row><Cell><Data>FLASH_q\"&gt;&lt;/object&gt;&lt;i id='qmx'&gt;&lt;/i&gt;</Data>"
                 "</Cell><Cell><Data>x'y\"z</Data></Cell></Row></Workbook>");
  TFile::BuildResourceMap();
  ASSERT_TRUE(strings->Load(str("strings_quotes.xml")));
  TFlashMovie movie(str("movies/probe.swf"));
  StartProbe(&movie, true, false);
  EXPECT_STREQ(movie.GetVariable(str("echo"), str("none")).c_str(), "it's </object> here");
  std::string added;
  ASSERT_TRUE(web::EvaluateNow(TFlashMovie::GetPlayerPage(), "String(document.querySelectorAll('i').length)",
                               &added));
  EXPECT_EQ("0", added) << "no markup from a label";
  movie.Stop();
}

// Before the web engine has drawn into a page, its window is black: no
// light desktop background flashes before a movie.
TEST_F(FlashPlayer, APageIsBlackBeforeItsFirstPicture) {
  web::TPage* page = web::CreatePage(nullptr);
  ASSERT_NE(nullptr, page);
  web::Show(page, true, false);
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  PumpUntil([&] { return web::WindowSnapshot(page, &w, &h, &rgba); });
  host::WriteSnapshotPng(std::string(QM_BINARY_DIR) + "/Testing/flash_page_before.png", w, h, rgba);
  for (const auto& at : {std::make_pair(2, 2), std::make_pair(w / 2, h / 2), std::make_pair(w - 3, h - 3)})
    EXPECT_TRUE(PixelNear(rgba, w, at.first, at.second, 0, 0, 0)) << at.first << "," << at.second;
  web::Show(page, false, false);
  web::DestroyPage(page);
}

// The movie's page follows the game's window, stays above it only, and the
// game learns when the player leaves both for another application.
TEST_F(FlashPlayer, TheMoviesPageGoesWithTheGameWindow) {
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(nullptr, x);
  const Window root = DefaultRootWindow(x);
  auto makeWindow = [&](int left, int top, int w, int h) {
    const Window window = XCreateSimpleWindow(x, root, left, top, w, h, 0, 0, 0);
    XMapRaised(x, window);
    return window;
  };
  TWindowedHost game;
  game.left = 40;
  game.top = 30;
  game.window = makeWindow(40, 30, 1024, 768);
  const Window other = makeWindow(0, 0, 200, 200);
  XSync(x, False);
  host::SetHost(&game);
  TFlashMovie movie(str("movies/probe.swf"));
  StartProbe(&movie, false, true);
  // The page: the shown window of the game's size that the test did not make.
  Window page = 0;
  PumpUntil([&] {
    Window rootReturn, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(x, root, &rootReturn, &parent, &children, &count);
    for (unsigned i = 0; i < count && !page; ++i) {
      XWindowAttributes a;
      if (children[i] != game.window && XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable &&
          a.width == 1024 && a.height == 768)
        page = children[i];
    }
    if (children) XFree(children);
    return page != 0;
  });
  auto pageAt = [&](int left, int top) {
    web::Pump();
    XSync(x, False);
    int px = 0, py = 0;
    Window child;
    XTranslateCoordinates(x, page, root, 0, 0, &px, &py, &child);
    return px == left && py == top;
  };
  PumpUntil([&] { return pageAt(40, 30); });
  // Above the game's window, not above every window.
  Window parent = 0;
  EXPECT_TRUE(XGetTransientForHint(x, page, &parent));
  EXPECT_EQ(game.window, parent);
  Atom type;
  int format;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const Atom above = XInternAtom(x, "_NET_WM_STATE_ABOVE", False);
  if (XGetWindowProperty(x, page, XInternAtom(x, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                         &count, &left, &data) == Success && data) {
    for (unsigned long i = 0; i < count; ++i) EXPECT_NE(above, reinterpret_cast<Atom*>(data)[i]);
    XFree(data);
  }
  // The player moves the game's window: the page goes with it.
  XMoveWindow(x, game.window, 300, 200);
  game.left = 300;
  game.top = 200;
  PumpUntil([&] { return pageAt(300, 200); });
  // The focus in the page is the game's; in another application it is not.
  for (const Window to : {page, other, game.window}) {
    XSetInputFocus(x, to, RevertToParent, CurrentTime);
    XSync(x, False);
    // The page's loss is told to the game's loop.
    if (to == other) PumpUntil([] { return web::TakePageFocusChange(); });
    EXPECT_EQ(to != other, web::FocusInGame()) << (to == page ? "page" : to == other ? "other" : "game");
  }
  movie.Stop();
  host::SetHost(&host);
  XDestroyWindow(x, other);
  XDestroyWindow(x, game.window);
  XCloseDisplay(x);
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
  {
    // A button made before anything is loaded stands over the page that comes.
    TWebView view(TRect(0, 0, 1024, 768));
    HtmlWebFrameDelegate delegate(nullptr, &view);
    delegate.MakeCancelButton(str("Cancel"), TPoint(500, 300), 0);
    ASSERT_NE(nullptr, view.GetPage()) << "the button had no page to stand on";
    ASSERT_TRUE(view.LoadURL(str("qmasset://game/pages/page.html")));
    view.Show(true);
    PumpUntil([&] { return delegate.GetLoadNotifications() >= 2; });
    int pumps = 0;
    PumpUntil([&] {
      if (pumps++ % 200 == 0) web::SimulateClick(view.GetPage(), 500 + 60, 300 + 20);
      return delegate.HasUserPressedCancel();
    });
    view.Show(false);
  }
  web::SetAlertHandler(nullptr);
}

// A page taller than the view, asking to scroll, stays where it is.
TEST_F(FlashPlayer, AWebViewDoesNotScrollWhateverThePageAsks) {
  folders->Write("assets/pages/tall.html", "<html><body style='overflow: scroll; height: 4000px'>tall</body></html>");
  TFile::BuildResourceMap();
  TWebView view(TRect(0, 0, 1024, 768));
  HtmlWebFrameDelegate delegate(nullptr, &view);
  ASSERT_TRUE(view.LoadURL(str("qmasset://game/pages/tall.html")));
  PumpUntil([&] { return delegate.GetLoadNotifications() >= 2; });
  std::string overflow;
  ASSERT_TRUE(web::EvaluateNow(view.GetPage(),
                               "getComputedStyle(document.documentElement).overflow + ',' + "
                               "getComputedStyle(document.body).overflow",
                               &overflow));
  EXPECT_EQ("hidden,hidden", overflow);
}

}  // namespace

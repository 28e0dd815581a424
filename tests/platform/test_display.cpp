// Display modes over the headless host: what is refused, what is recorded.

#include "core/base/task.h"
#include "core/base/time_source.h"
#include "platform/mac_display.h"
#include "platform/screen_fade.h"
#include "render/screen.h"
#include "render/texture.h"
#include "ui/window_manager.h"
#include "platform_fixture.h"

namespace {

// Requests go in either through the display itself or through the platform above it, and the two
// differ: the platform may turn a refused window into full screen. The host's fields set the
// desktop, and afterwards show what was applied.
class Display : public PlatformFixture {
 protected:
  TDisplay* display() { return TDisplay::GetInstance(); }
  static TDisplaySettings Request(bool full, int width, int height, int samples = 0) {
    TDisplaySettings request;
    request.fullScreen = full;
    request.width = width;
    request.height = height;
    request.samples = samples;
    return request;
  }
};

TEST_F(Display, StartsAsA1024By768Window) {
  const TDisplaySettings mode = display()->GetDisplayMode();
  EXPECT_FALSE(mode.fullScreen);
  // Until a mode has been requested the recorded width is -1, although the host already shows a
  // 1024 by 768 view.
  EXPECT_EQ(-1, mode.width);
  EXPECT_TRUE(host.shown);
  EXPECT_EQ(1024, host.viewWidth);
  EXPECT_EQ(768, host.viewHeight);
}

TEST_F(Display, WindowThatDoesNotFitIsRefused) {
  host.desktopWidth = 1024;
  host.desktopHeight = 768;
  // The title bar counts towards the height: 768 + 22 = 790 is more than the desktop's 768. With
  // no border the window fills the desktop exactly, and that still fits.
  host.borderTop = 22;
  EXPECT_FALSE(display()->SetDisplayMode(Request(false, 1024, 768)));
  EXPECT_FALSE(display()->WindowFitsDesktop());
  host.borderTop = 0;
  EXPECT_TRUE(display()->SetDisplayMode(Request(false, 1024, 768)));
  EXPECT_EQ(1024, display()->GetDisplayMode().width);
}

TEST_F(Display, FailedFullScreenKeepsTheModeThatIsInEffect) {
  // Neither mode serves a 1024x768 request at 32 bits: the first has the wrong size, the second
  // only 16 bits per pixel.
  host.modes = {{800, 600, 32}, {1024, 768, 16}};
  EXPECT_FALSE(display()->SetDisplayMode(Request(true, 1024, 768)));
  EXPECT_FALSE(display()->GetDisplayMode().fullScreen);
  EXPECT_FALSE(host.fullScreen);
  EXPECT_FALSE(platform->SetFullScreen(true));
  EXPECT_FALSE(platform->IsFullScreen());
}

TEST_F(Display, FullScreenAndBack) {
  host.desktopWidth = 1280;
  host.desktopHeight = 1024;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(platform->SetFullScreen(true));
  const std::string entered = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, entered.find("Display mode 1024x768, 32 bits per pixel.")) << entered;
  EXPECT_TRUE(platform->IsFullScreen());
  EXPECT_TRUE(host.fullScreen);
  EXPECT_EQ(1, host.swapInterval);
  EXPECT_TRUE(platform->SetFullScreen(true));  // already so
  // Leaving full screen names the desktop's mode it returns to.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(platform->SetFullScreen(false));
  const std::string left = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, left.find("Display mode 1280x1024, the desktop's, restored.")) << left;
  EXPECT_FALSE(host.fullScreen);
  // The swap interval is 1 in full screen and 0 in a window, unless "vsyncwinmode" is "1" when the
  // windowed mode is requested.
  EXPECT_EQ(0, host.swapInterval);
  LS50::TPlatform::SetSetting("vsyncwinmode", "1");
  EXPECT_TRUE(display()->SetDisplayMode(Request(false, 1024, 768)));
  EXPECT_EQ(1, host.swapInterval);
}

// Textures that windows and game objects draw themselves are drawn again
// after each display change: every task of the texture-refresh list runs
// once per change that took place, and stays in its list.
TEST_F(Display, DisplayChangesRunTheTextureRefreshTasks) {
  struct TCounting : LS50::TTask {
    int runs = 0;
    bool Run() override {
      ++runs;
      return true;
    }
  };
  // The tasks live on the stack while the platform lists their addresses, so both must be removed
  // before the test returns. That the removals succeed also shows that running a task does not
  // take it off the list.
  TCounting first, second;
  platform->AddTextureRefreshTask(&first);
  platform->AddTextureRefreshTask(&second);
  EXPECT_TRUE(platform->SetFullScreen(true));
  EXPECT_EQ(1, first.runs);
  EXPECT_EQ(1, second.runs);
  EXPECT_TRUE(platform->SetFullScreen(true));  // already so: no change
  EXPECT_EQ(1, first.runs);
  EXPECT_TRUE(platform->SetFullScreen(false));
  EXPECT_EQ(2, first.runs);
  EXPECT_TRUE(platform->RemoveTextureRefreshTask(&second));
  // With only 800x600 on offer the 1024x768 switch fails, so the first task stays at 2 runs. The
  // second had its two runs before it was removed.
  host.modes = {{800, 600, 32}};
  EXPECT_FALSE(platform->SetFullScreen(true));  // refused: nothing changed
  EXPECT_EQ(2, first.runs);
  EXPECT_EQ(2, second.runs);
  EXPECT_TRUE(platform->RemoveTextureRefreshTask(&first));
}

TEST_F(Display, LeavingFullScreenIsRefusedWhenTheWindowDoesNotFit) {
  host.desktopWidth = 1024;
  host.desktopHeight = 768;
  host.borderTop = 22;
  ASSERT_TRUE(platform->SetFullScreen(true));
  // The window would need 790 rows of a 768-row desktop, so windowed mode is not allowed and the
  // switch back leaves full screen in effect. The setting below lifts the answer of AllowWindowed
  // without any change to the desktop.
  EXPECT_FALSE(platform->AllowWindowed());
  EXPECT_FALSE(platform->SetFullScreen(false));
  EXPECT_TRUE(platform->IsFullScreen());
  LS50::TPlatform::SetSetting("alwaysallowwindowed", "1");
  EXPECT_TRUE(platform->AllowWindowed());
}

TEST_F(Display, WindowedRequestThatDoesNotFitBecomesFullScreen) {
  host.desktopWidth = 1024;
  host.desktopHeight = 768;
  host.borderTop = 22;
  // The display alone refuses a window of this size on this desktop; the platform's call falls
  // back to full screen and reports success, so a caller must ask IsFullScreen for the outcome.
  EXPECT_TRUE(platform->SetDisplayMode(1024, 768, false, false, 0));
  EXPECT_TRUE(platform->IsFullScreen());
}

// The first mode makes the root screen window; every later one resizes it.
TEST_F(Display, TheScreenWindowTakesTheSizeOfEveryMode) {
  // The fixture's platform has no window manager, so it is replaced. Deleting it also deletes its
  // data, so both members need new objects here, which TearDown then frees.
  delete platform;
  data = new LS50::TPlatformData(new LS50::TWindowManager(), nullptr, nullptr);
  platform = new LS50::TPlatform(data);
  LS50::TWindowManager* windows = platform->GetWindowManager();
  ASSERT_TRUE(windows);
  ASSERT_TRUE(platform->SetDisplayMode(1024, 768, false, false, 0));
  LS50::TScreen* screen = windows->GetScreen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(LS50::str("_screen_"), screen->GetName());
  EXPECT_EQ(screen, windows->GetTopModal());
  EXPECT_EQ(1024, screen->GetWidth());
  EXPECT_EQ(768, screen->GetHeight());
  ASSERT_TRUE(platform->SetDisplayMode(800, 600, false, false, 0));
  // The same object must survive the resize, since windows may hold on to the screen by pointer.
  EXPECT_EQ(screen, windows->GetScreen());
  EXPECT_EQ(800, screen->GetWidth());
  EXPECT_EQ(600, screen->GetHeight());
}

TEST_F(Display, SampleCounts) {
  struct {
    int requested, used;
  } cases[] = {{0, 0}, {2, 2}, {4, 4}, {6, 4}, {3, 0}, {8, 0}};
  // An unsupported count never fails the request, it only lowers the samples used: under this
  // limit of 4, a request for 6 gets 4, while 3 and 8 get none.
  host.maxSamples = 4;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    EXPECT_TRUE(display()->SetDisplayMode(Request(false, 1024, 768, c.requested)));
    EXPECT_EQ(c.used, display()->GetDisplayMode().samples);
    EXPECT_EQ(c.used, host.viewSamples);
    EXPECT_EQ(c.used > 0, host.multisample);
  }
}

TEST_F(Display, ModeListComparesFieldsAndDropsEightBitModes) {
  // Five modes become three: the repeated 1024x768x32 and the 8-bit mode go. The order is by
  // value, not by pointer: width 768 comes before 1024, and at equal size 16 bits come before 32.
  host.modes = {{1024, 768, 32}, {1024, 768, 32}, {768, 1024, 32}, {640, 480, 8}, {1024, 768, 16}};
  LS50::TDisplayModeSet modes;
  modes.insert(new LS50::TDisplayMode{1, 1, 32});  // replaced
  display()->GetAvailableModes(&modes);
  ASSERT_EQ(3u, modes.size());
  std::vector<std::vector<int>> got;
  for (LS50::TDisplayMode* mode : modes) got.push_back({mode->width, mode->height, mode->bitsPerPixel});
  EXPECT_EQ((std::vector<std::vector<int>>{{768, 1024, 32}, {1024, 768, 16}, {1024, 768, 32}}), got);
  // The set holds plain pointers, so the caller has to delete the modes it was given.
  for (LS50::TDisplayMode* mode : modes) delete mode;
  display()->GetAvailableModes(nullptr);
}

TEST_F(Display, TitleFollowsTheSettingWithCheatMark) {
  LS50::TPlatform::SetSetting("windowtitle", "Hollow");
  EXPECT_EQ("Hollow", host.title);
  // Written straight into the map, the mark is checked only after "windowtitle" has been set
  // again, which builds the title anew.
  LS50::TPlatform::GetSettingsMap()["cheatmode"] = "1";
  LS50::TPlatform::SetSetting("windowtitle", "Hollow");
  EXPECT_EQ("Hollow - CHEAT", host.title);
}

TEST_F(Display, CursorVisibilityAndPosition) {
  platform->ShowCursor(false);
  EXPECT_FALSE(host.cursorVisible);
  EXPECT_FALSE(display()->IsCursorVisible());
  platform->ShowCursor(true);
  EXPECT_TRUE(host.cursorVisible);
  display()->SetCursorPos(LS50::TPoint(12, 34));
  EXPECT_EQ(12, host.mouseX);
  EXPECT_EQ(34, host.mouseY);
  TCursorImage image;
  image.width = image.height = 2;
  // 2 x 2 pixels at 4 bytes each make the 16 bytes.
  image.bgra.assign(16, 255);
  display()->SetCursor(&image, LS50::TPoint(1, 1));
  EXPECT_TRUE(host.colorCursor);
  display()->SetCursor(nullptr, LS50::TPoint(0, 0));
  EXPECT_FALSE(host.colorCursor);
}

}  // namespace

namespace {

TEST_F(Display, CursorFromATexture) {
  LS50::TTexturePtr texture = LS50::TTexture::Create(4, 3, true, 3);  // memory only
  ASSERT_TRUE(texture);
  uint32_t* pixels = nullptr;
  int pitch = 0;
  ASSERT_TRUE(texture->Lock(&pixels, &pitch, LS50::TTexture::kLockWrite));
  for (int y = 0; y < 3; ++y) {
    // The pitch counts pixels, not bytes, as it indexes a uint32_t pointer directly.
    for (int x = 0; x < 4; ++x) pixels[y * pitch + x] = 0xFF00FF00u;
  }
  texture->Unlock();
  platform->SetCursor(texture, 2, 1);
  EXPECT_TRUE(host.colorCursor);
  EXPECT_EQ(2, host.cursorHotX);
  EXPECT_EQ(1, host.cursorHotY);
  // Unlike a null image given to the display, which takes the colour cursor away, a null texture
  // given to the platform leaves the current cursor in place.
  platform->SetCursor(LS50::TTexturePtr(), 0, 0);  // nothing changes
  EXPECT_TRUE(host.colorCursor);
}

}  // namespace

namespace {

// The display's chip tests, run once the view exists, decide the texture
// workarounds.
TEST_F(Display, ChipTestsDriveTheTextureQuirks) {
  struct {
    const char* renderer;
    bool powerOfTwo, subImage, minimumSize;
  } const cases[] = {
      {"ATI Radeon X1600 OpenGL Engine", true, false, false},
      {"Intel GMA 950 OpenGL Engine", false, true, false},
      {"NVIDIA GeForce 7300 GT OpenGL Engine", false, false, true},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.renderer);
    // The renderer's name is read while the display is being created, so each case destroys the
    // instance, sets the name and lets display() make a new one.
    TDisplay::DestroyInstance();
    host.rendererName = c.renderer;
    testing::internal::CaptureStderr();
    display();
    const std::string log = testing::internal::GetCapturedStderr();
    const LS50::TTextureQuirks quirks = LS50::GetTextureQuirks();
    EXPECT_EQ(c.powerOfTwo, quirks.powerOfTwo);
    EXPECT_EQ(c.subImage, quirks.subImage);
    EXPECT_EQ(c.minimumSize, quirks.minimumSize);
    EXPECT_NE(std::string::npos, log.find(std::string("GL Renderer Name: ") + c.renderer));
    EXPECT_NE(std::string::npos, log.find(c.powerOfTwo ? "GPU is X1600" : "GPU is NOT X1600"));
    EXPECT_NE(std::string::npos, log.find(c.subImage ? "GPU is GMA950" : "GPU is NOT GMA950"));
    EXPECT_NE(std::string::npos, log.find(c.minimumSize ? "GPU is NVidia 7300" : "GPU is NOT NVidia 7300"));
  }
  // The quirks are global and outlive the display, so the defaults are put back for the tests that
  // follow.
  LS50::SetTextureQuirks(LS50::TTextureQuirks());
}

}  // namespace

namespace {

// Into or out of full screen the window fades to black (its frames drawn
// at once) and back in over three seconds of engine time; a request that
// changes nothing does not fade.
int gFadeDraws = 0;
// The draw callback is a plain function and cannot capture, hence the counter at namespace level.
void CountDraw() { ++gFadeDraws; }

TEST_F(Display, SwitchesFadeTheWindowToBlackAndBack) {
  // Time moves only through Advance, so the fade levels below do not depend on the machine's
  // speed.
  LS50::TManualTimeSource clock(5000);
  LS50::TScopedTimeSource scope(&clock);
  LS50::TScreenFade& fade = LS50::TScreenFade::Get();
  LS50::GetGameCallbacks().draw = CountDraw;
  data->Update(0.016f);  // the game draws from its first update on
  gFadeDraws = 0;
  ASSERT_TRUE(display()->SetDisplayMode(Request(true, 1024, 768)));
  EXPECT_EQ(30, gFadeDraws) << "the fade-out's frames";
  struct {
    // The level falls in a straight line, 1 - ms / 3000: at 1500 ms it is 0.5, at 2999 ms about
    // 0.0003, and from 3000 ms on it stays at 0.
    int ms;
    float level;
  } const steps[] = {{0, 1.0f}, {1500, 0.5f}, {2999, 0.0003f}, {3000, 0.0f}, {9000, 0.0f}};
  int at = 0;
  for (const auto& step : steps) {
    // Advance takes a step, not a time, so the difference is passed: 1500, then 1499, then 1, then
    // 6000.
    clock.Advance(step.ms - at);
    at = step.ms;
    EXPECT_NEAR(step.level, fade.GetLevel(), 0.001f) << step.ms;
  }
  gFadeDraws = 0;
  ASSERT_TRUE(display()->SetDisplayMode(Request(true, 1024, 768)));
  EXPECT_EQ(0, gFadeDraws) << "nothing to switch";
  EXPECT_EQ(0.0f, fade.GetLevel());
  ASSERT_TRUE(display()->SetDisplayMode(Request(false, 1024, 768)));
  EXPECT_EQ(30, gFadeDraws);
  // The fade-out is over when the call returns, so the window is fully black here and the fade-in
  // starts from this moment of the clock.
  EXPECT_EQ(1.0f, fade.GetLevel());
  clock.Advance(3000);
  EXPECT_EQ(0.0f, fade.GetLevel());
  // A windowed change stays clear.
  ASSERT_TRUE(display()->SetDisplayMode(Request(false, 800, 600)));
  EXPECT_EQ(0.0f, fade.GetLevel());
}

}  // namespace

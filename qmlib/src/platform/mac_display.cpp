/*
 * Sets the game window's display mode through the host and records the mode in force.
 * SetDisplayMode refuses windows that do not fit and handles the fade; Switch then builds the
 * view, enters full screen or a window, and on success stores the request and publishes the
 * texture quirks. Cursor and title calls are passed on to TKeyInputView. The quirks live in one
 * atomic integer, while the view's context is managed by nested scopes on the main thread.
 */
#include "platform/mac_display.h"

#include <atomic>
#include <cstring>

#include "core/services/platform.h"
#include "platform/host/host.h"
#include "platform/key_input_view.h"
#include "platform/screen_fade.h"
#include "platform/web/web_engine.h"

using LS50::str;
using LS50::TPlatform;
using LS50::Trace;
namespace host = LS50::host;

namespace {

// Owned here: made by the first GetInstance and freed by DestroyInstance, after which another
// GetInstance would build a new one.
TDisplay* gDisplay = nullptr;

// A negative size means the default, so a request of -1 by -1 becomes 1024 by 768. Zero is not
// replaced.
int ContentWidth(int width) { return width < 0 ? 1024 : width; }
int ContentHeight(int height) { return height < 0 ? 768 : height; }

bool PendingFullScreen() {
  LS50::TKeyInputView* view = LS50::TKeyInputView::getInstance();
  return view && view->IsFullScreenPending();
}

}  // namespace

TDisplay* TDisplay::GetInstance() {
  if (!gDisplay) {
    gDisplay = new TMacDisplay();
    // The pointer is already set, so a GetInstance call made during the switch finds this object
    // instead of building a second. The object is kept even if the mode is refused, as it is when
    // the host has no view.
    gDisplay->SetDisplayMode(TDisplaySettings());
  }
  return gDisplay;
}

void TDisplay::DestroyInstance() {
  delete gDisplay;
  gDisplay = nullptr;
}

TDisplay::~TDisplay() = default;

TMacDisplay::TMacDisplay() {
  if (host::THost* host = host::GetHost()) host->GetDesktopSize(&mDesktopWidth, &mDesktopHeight);
}

TMacDisplay::~TMacDisplay() { LS50::ClearCurrentContext(); }

// Measures the whole frame, borders included, and an exact fit passes. With borders of 1 left, 1
// right, 30 top and 1 bottom, a 1024 by 768 window needs a desktop of 1026 by 799.
bool TMacDisplay::FrameFits(int width, int height) {
  host::THost* host = host::GetHost();
  if (!host) return false;
  int deskWidth = mDesktopWidth, deskHeight = mDesktopHeight;
  // In full screen the remembered desktop size is used, since the host could then report the
  // game's own mode.
  if (!mCurrent.fullScreen) host->GetDesktopSize(&deskWidth, &deskHeight);
  int left, top, right, bottom;
  host->GetWindowBorders(&left, &top, &right, &bottom);
  return ContentWidth(width) + left + right <= deskWidth && ContentHeight(height) + top + bottom <= deskHeight;
}

bool TMacDisplay::WindowFitsDesktop() {
  // The game is only away from full screen until it is activated again, so its window size is not
  // held against it.
  if (PendingFullScreen()) return true;
  return FrameFits(mCurrent.width, mCurrent.height);
}

bool TMacDisplay::SetDisplayMode(const TDisplaySettings& request) {
  host::THost* host = host::GetHost();
  if (!host || !host->HasView()) return false;
  const int width = ContentWidth(request.width);
  const int height = ContentHeight(request.height);
  // Only a window with an explicit width is tested; width -1 asks for the default and passes. A
  // refusal here leaves the current mode untouched.
  if (!request.fullScreen && request.width != -1 && !PendingFullScreen() && !FrameFits(width, height)) {
    return false;
  }
  // Asking again for the full-screen mode already in force succeeds without a needless fade and
  // rebuild.
  if (mCurrent.fullScreen && request.fullScreen && request.width == mCurrent.width &&
      request.height == mCurrent.height && request.anyMode == mCurrent.anyMode) {
    return true;
  }
  // Into or out of full screen the window fades to black first and back in
  // after the switch.
  const bool fade = mCurrent.fullScreen || request.fullScreen;
  if (fade) LS50::TScreenFade::Get().FadeOut();
  const bool switched = Switch(request);
  // Runs after a failed switch too, otherwise the screen would stay black.
  if (fade) LS50::TScreenFade::Get().StartFadeIn(3.0f);
  return switched;
}

bool TMacDisplay::Switch(const TDisplaySettings& request) {
  host::THost* host = host::GetHost();
  const int width = ContentWidth(request.width);
  const int height = ContentHeight(request.height);
  int samples = request.samples;
  // Only 0, 2, 4 and 6 samples are accepted; anything else, such as 3, is traced and replaced by
  // 0, and the switch goes on.
  if (samples != 0 && samples != 2 && samples != 4 && samples != 6) {
    Trace(str::Printf("Invalud FSAA mode requested : %d", samples));
    samples = 0;
  }
  // Steps down until the host accepts a view: a request for 6 tries 6, 4, 2 and 0. Failure at 0
  // ends the switch.
  while (!host->CreateView(width, height, samples)) {
    if (samples <= 0) {
      Trace("Failed to allocate valid pixel format!");
      return false;
    }
    samples = samples > 2 ? samples - 2 : 0;
  }
  // Full screen always waits for the vertical sync; a window does so only by the setting.
  const bool vsync = request.fullScreen || TPlatform::GetSettingBool("vsyncwinmode");
  host->SetSwapInterval(vsync ? 1 : 0);
  const bool entered = request.fullScreen ? EnterFullScreen(width, height) : EnterWindowed(width, height);
  host->SetMultisample(samples > 0);
  // Only what took effect is recorded: mends GetDisplayMode reporting a full
  // screen that a refused switch never entered.
  mCurrent.samples = samples;
  if (!entered) {
    Trace(str::Printf("Display mode %dx%d %s could not be set.", width, height,
                      request.fullScreen ? "full screen" : "windowed"));
    return false;
  }
  mCurrent = request;
  // The copied request holds the samples asked for, so the granted count is put back: a request
  // for 6 that got 4 is recorded as 4.
  mCurrent.samples = samples;
  ApplyChipQuirks();
  return true;
}

void TMacDisplay::ApplyChipQuirks() {
  // A cache value of 2 means not tested yet. Once all three tests have an answer there is nothing
  // new to publish, so later switches return here.
  if (mPowerOfTwoChip != 2 && mSubImageChip != 2 && mSmallTextureChip != 2) return;
  // The chip tests read the renderer name of the view's context.
  LS50::TViewContextScope context;
  LS50::TTextureQuirks quirks;
  quirks.powerOfTwo = NeedsPowerOfTwoTextures();
  quirks.subImage = PrefersSubImageUpload();
  quirks.minimumSize = NeedsMinimumTextureSize();
  LS50::SetTextureQuirks(quirks);
}

bool TMacDisplay::EnterFullScreen(int width, int height) {
  host::THost* host = host::GetHost();
  // mCurrent still describes the old mode here, as Switch updates it afterwards. Reading the size
  // when already in full screen would overwrite the desktop's with the game's.
  if (!mCurrent.fullScreen) host->GetDesktopSize(&mDesktopWidth, &mDesktopHeight);
  // SDL's mode list has no stretched modes to look for first, so the any-mode
  // flag changes nothing: either way the screen's exact mode at 32 bits is taken.
  if (!host->SetFullScreen(width, height)) return false;
  Trace(str::Printf("Display mode %dx%d, 32 bits per pixel.", width, height));
  return true;
}

bool TMacDisplay::EnterWindowed(int width, int height) {
  host::THost* host = host::GetHost();
  if (!host->SetWindowed(width, height)) return false;
  if (mCurrent.fullScreen)
    Trace(str::Printf("Display mode %dx%d, the desktop's, restored.", mDesktopWidth, mDesktopHeight));
  host->CentreWindow();
  // With this setting on, the window is sized and centred but neither shown nor raised.
  if (!TPlatform::GetSettingBool("nowindow")) {
    host->ShowWindow();
    host->RaiseWindow();
    // Comes after raising the game window, which would otherwise cover the pages laid over it.
    LS50::web::RaiseShownPages();
  }
  return true;
}

void TMacDisplay::SetWindowTitle(const str& title) {
  if (LS50::TKeyInputView* view = LS50::TKeyInputView::getInstance()) view->setWindowTitle(title.c_str());
}

void TMacDisplay::BringToFront() {
  host::THost* host = host::GetHost();
  if (host && host->HasView()) {
    host->ShowWindow();
    host->RaiseWindow();
    LS50::web::RaiseShownPages();
  }
}

void TMacDisplay::SetCursor(const TCursorImage* image, const LS50::TPoint& hotSpot) {
  if (LS50::TKeyInputView* view = LS50::TKeyInputView::getInstance()) {
    view->setCursorTo(image, static_cast<float>(hotSpot.x), static_cast<float>(hotSpot.y));
  }
}

void TMacDisplay::ShowCursor(bool visible) {
  if (LS50::TKeyInputView* view = LS50::TKeyInputView::getInstance()) view->setIsCursorVisible(visible);
}

bool TMacDisplay::IsCursorVisible() {
  LS50::TKeyInputView* view = LS50::TKeyInputView::getInstance();
  return view && view->isCursorVisible();
}

void TMacDisplay::SetCursorPos(const LS50::TPoint& position) {
  if (host::THost* host = host::GetHost()) host->WarpCursor(position.x, position.y);
}

// A movie's page is a window of the web engine's own, laid over the game
// window, not a subview: the stack only records which view is on top.
void TMacDisplay::PushRenderView(TRenderView view) {
  mRenderViews.push_back(view);
  mRedraw = true;
}

TRenderView TMacDisplay::PopRenderView() {
  if (mRenderViews.empty()) return nullptr;
  TRenderView top = mRenderViews.back();
  mRenderViews.pop_back();
  mRedraw = true;
  return top;
}

// Reading clears the request, so several pushes and pops between two calls give a single true.
bool TMacDisplay::TakeRedrawRequest() {
  const bool redraw = mRedraw;
  mRedraw = false;
  return redraw;
}

void TMacDisplay::GetAvailableModes(LS50::TDisplayModeSet* modes) {
  if (!modes) return;
  // The set owns its modes, so pointers taken from an earlier call are invalid after this. Without
  // a host the caller gets an empty set.
  for (LS50::TDisplayMode* mode : *modes) delete mode;
  modes->clear();
  host::THost* host = host::GetHost();
  if (!host) return;
  for (const host::THostDisplayMode& listed : host->GetDisplayModes()) {
    if (listed.bitsPerPixel <= 8) continue;
    LS50::TDisplayMode* mode = new LS50::TDisplayMode{listed.width, listed.height, listed.bitsPerPixel};
    // The host may list the same size and depth more than once. The set refuses the second, which
    // must be freed here because nothing else holds it.
    if (!modes->insert(mode).second) delete mode;
  }
}

// Looks for name anywhere in the renderer string, matching case, and stores the answer in *cache:
// 2 untested, 0 found, 1 not found. Without a host the string is empty, so the chip counts as not
// found and stays so.
bool TMacDisplay::ChipTest(int* cache, const char* name, const char* label) {
  if (*cache == 2) {
    host::THost* host = host::GetHost();
    const std::string renderer = host ? host->GetRendererName() : std::string();
    // Tied to one of the three tests, so that the renderer name is traced once and not three
    // times.
    if (std::strcmp(name, "X1600") == 0) Trace(str::Printf("GL Renderer Name: %s", renderer.c_str()));
    // By the renderer string alone: the ATI X1000 family's renderer identifiers
    // are a Mac driver value that neither SDL nor GL on Linux reports.
    const bool found = renderer.find(name) != std::string::npos;
    Trace(str::Printf("GPU is %s%s", found ? "" : "NOT ", label));
    *cache = found ? 0 : 1;
  }
  return *cache == 0;
}

bool TMacDisplay::NeedsPowerOfTwoTextures() { return ChipTest(&mPowerOfTwoChip, "X1600", "X1600"); }
bool TMacDisplay::PrefersSubImageUpload() { return ChipTest(&mSubImageChip, "GMA 950", "GMA950"); }
bool TMacDisplay::NeedsMinimumTextureSize() {
  return ChipTest(&mSmallTextureChip, "NVIDIA GeForce 7300", "NVidia 7300");
}

int TMacDisplay::GetDisplayID() {
  host::THost* host = host::GetHost();
  return host ? host->GetDisplayIndex() : 0;
}

namespace LS50 {

// Orders by width, then height, then depth: 1024x768 at 16 bits comes before 1024x768 at 32, and
// both before 1280x720. Equal modes compare false both ways, which is how a set recognises
// duplicates. A mode must not be altered while a set ordered this way holds it.
bool ltdisplaymode::operator()(const TDisplayMode* a, const TDisplayMode* b) const {
  if (a->width != b->width) return a->width < b->width;
  if (a->height != b->height) return a->height < b->height;
  return a->bitsPerPixel < b->bitsPerPixel;
}

// Drops the fraction and applies no scaling: 12.9 becomes 12.
TPoint WindowToPoint(float x, float y) { return TPoint(static_cast<int>(x), static_cast<int>(y)); }

namespace {
// All three flags share one atomic value, so a reader on another thread sees a complete set and
// never half of an update.
std::atomic<int> gTextureQuirks{0};
enum { kQuirkPowerOfTwo = 1, kQuirkSubImage = 2, kQuirkMinimumSize = 4 };
}  // namespace

TTextureQuirks GetTextureQuirks() {
  const int bits = gTextureQuirks.load();
  TTextureQuirks quirks;
  quirks.powerOfTwo = (bits & kQuirkPowerOfTwo) != 0;
  quirks.subImage = (bits & kQuirkSubImage) != 0;
  quirks.minimumSize = (bits & kQuirkMinimumSize) != 0;
  return quirks;
}

void SetTextureQuirks(const TTextureQuirks& quirks) {
  // Each quirk has its own bit: powerOfTwo with minimumSize stores 1 | 4 = 5. The store replaces
  // the old set, so a quirk left false is switched off.
  gTextureQuirks.store((quirks.powerOfTwo ? kQuirkPowerOfTwo : 0) | (quirks.subImage ? kQuirkSubImage : 0) |
                       (quirks.minimumSize ? kQuirkMinimumSize : 0));
}

void MakeViewContextCurrent() {
  if (host::THost* host = host::GetHost()) host->MakeViewCurrent();
}

void ClearCurrentContext() {
  if (host::THost* host = host::GetHost()) host->ClearCurrent();
}

namespace {
// Counts the scopes now open; a plain MakeViewContextCurrent call is not counted.
int gViewContextDepth = 0;  // main thread only
}

TViewContextScope::TViewContextScope() {
  // Made current on every entry: a display change may have replaced it.
  MakeViewContextCurrent();
  ++gViewContextDepth;
}

TViewContextScope::~TViewContextScope() {
  // Only the outermost scope releases the context. With two nested scopes the depth goes 1, 2, 1,
  // 0, so the inner one ends with the context still current for the outer.
  if (--gViewContextDepth == 0) ClearCurrentContext();
}

}  // namespace LS50

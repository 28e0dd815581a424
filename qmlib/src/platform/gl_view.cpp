#include "platform/gl_view.h"

#include "core/services/platform.h"
#include "core/base/str.h"
#include "core/base/time_source.h"
#include "platform/application.h"
#include "platform/display.h"
#include "platform/host/host.h"
#include "platform/host/test_hooks.h"
#include "platform/platform_data.h"
#include "platform/screen_fade.h"
#include "render/renderer.h"

namespace LS50 {

namespace {
TGLView* gGLView = nullptr;
}

TGLView::TGLView() {
  gGLView = this;
  host::THost* host = host::GetHost();
  // 1024 by 768 until the display sets the game's mode.
  // Without it the application loop says why and ends.
  mHasContext = host && host->CreateView(1024, 768, 0);
  Trace(str::Printf("RendererID = 0x%08x", static_cast<unsigned>(mRendererID)));
  if (!mHasContext) return;
  host->CreateLoaderContext();
}

TGLView::~TGLView() {
  if (gGLView == this) gGLView = nullptr;
}

TGLView* TGLView::getInstance() { return gGLView; }

void TGLView::viewDidMoveToWindow() {
  TPlatform* platform = TPlatform::GetInstance();
  if (!platform || !mHasContext) return;
  int width, height, samples;
  bool fullScreen, anyMode;
  platform->GetDisplayMode(&width, &height, &fullScreen, &anyMode, &samples);
  if (width != -1) platform->SetDisplayMode(width, height, fullScreen, anyMode, samples);
}

void TGLView::drawRect() {
  host::THost* host = host::GetHost();
  if (!host) return;  // mends a crash: a view drawn after the host went away
  TPlatform* platform = TPlatform::GetInstance();
  // The display fade is drawn over the frame: the desktop offers no display fades to a window.
  if (TRenderer* renderer = TRenderer::GetExisting()) renderer->SetScreenFade(TScreenFade::Get().GetLevel());
  if (platform && platform->GetPlatformData()) {
    platform->GetPlatformData()->Draw();
  } else {
    MakeViewContextCurrent();
    host->ClearView(0, 0, 0, 1);
    host->SwapView();
    host->ClearView(0, 0, 0, 1);
  }
  // A kept frame drew nothing into the back buffer: presenting it would show a stale or undefined frame.
  TRenderer* renderer = TRenderer::GetExisting();
  const bool shown = !(renderer && renderer->TakeFrameKept());
  MakeViewContextCurrent();
  host::OnFrameDrawn(host, shown);
  if (shown) host->SwapView();
  ClearCurrentContext();
}

TGLViewController::TGLViewController(TGLView* view) : mGLView(view) { startFrameTimer(); }

TGLViewController::~TGLViewController() { stopFrameTimer(); }

void TGLViewController::startFrameTimer() {
  if (mRunning) return;
  mRunning = true;
  mTimeOfLastEventInMs = GetEngineTimer();
  mNextFire = mTimeOfLastEventInMs + IntervalMs();
}

void TGLViewController::stopFrameTimer() {
  if (!mRunning) return;
  mRunning = false;
  mTimeOfLastEventInMs = 0;
}

void TGLViewController::FireIfDue(double nowMs) {
  if (!mRunning || nowMs < mNextFire) return;
  const double interval = IntervalMs();
  while (mNextFire <= nowMs) mNextFire += interval;
  frameTimerFired();
}

double TGLViewController::IntervalMs() {
  const double slow = host::GetTestHooks().frameMs;
  return slow > 0 ? slow : kFrameInterval * 1000.0;
}

void TGLViewController::frameTimerFired() {
  const unsigned now = GetEngineTimer();
  TPlatform* platform = TPlatform::GetInstance();
  if (platform && platform->GetPlatformData()) {
    TPlatformData* data = platform->GetPlatformData();
    if (data->IsQuitting()) {
      RequestApplicationTerminate();
    } else {
      // Unsigned difference: a wrap of the millisecond clock still gives a
      // small step.
      data->Update(static_cast<float>(now - mTimeOfLastEventInMs) / 1000.0f);
    }
  }
  mTimeOfLastEventInMs = now;
}

}  // namespace LS50

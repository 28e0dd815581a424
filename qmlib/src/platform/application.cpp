#include "platform/application.h"

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include "core/assets/loader.h"
#include "core/services/platform.h"
#include "core/base/time_source.h"
#include "platform/bootstrapper.h"
#include "platform/display.h"
#include "platform/flash_movie.h"
#include "platform/gl_view.h"
#include "platform/host/host.h"
#include "platform/host/open_url.h"
#include "platform/host/process_guards.h"
#include "platform/host/rasterizer_threads.h"
#include "platform/host/session_bus.h"
#include "platform/host/test_hooks.h"
#include "platform/key_input_view.h"
#include "platform/platform_data.h"
#include "platform/web/web_engine.h"
#include "render/renderer.h"

namespace LS50 {

namespace {

bool gTerminateRequested = false;
int gExitStatus = 0;

bool NoWindow() { return TPlatform::GetSettingBool("nowindow"); }

void RouteHostEvent(const host::THostEvent& event, NsApplicationDelegate* delegate, TKeyInputView* input) {
  switch (event.kind) {
    case host::THostEvent::kFocusGained: delegate->applicationDidBecomeActive(); break;
    case host::THostEvent::kFocusLost:
      // A movie's page that takes the keyboard is a window of the game's
      // own: the application stays active. Mends a fault: any focus loss
      // during a movie was taken for that, and the game never paused.
      if (!web::AnyPageShown() || !web::FocusInGame()) delegate->applicationDidResignActive();
      break;
    // A desktop or terminal quit (SIGINT, SIGTERM, logout) asks the game the
    // way the close box does, so it ends through its own quit path instead
    // of being cancelled for want of the quit flag.
    case host::THostEvent::kCloseRequested:
    case host::THostEvent::kQuitRequested:
      if (TWindowDelegate::windowShouldClose()) RequestApplicationTerminate();
      break;
    case host::THostEvent::kScreenChanged: delegate->applicationDidChangeScreenParameters(); break;
    // The next frame is drawn whole and presented, not left to a display
    // that lost it.
    case host::THostEvent::kExposed:
      if (TRenderer* renderer = TRenderer::GetExisting()) renderer->ForgetShownFrame();
      break;
    default: input->HandleHostEvent(event); break;
  }
}

bool BackgroundLoading() {
  TLoader* loader = TLoader::GetInstance();
  return loader && !loader->HasEnded() && !loader->IsLoaderThread() && loader->IsBusy();
}

}  // namespace

void RequestApplicationTerminate() { gTerminateRequested = true; }

bool ShowPlayerMessage(const str& title, const str& text) {
  const host::TTestHooks& hooks = host::GetTestHooks();
  const bool testRun = hooks.virtualClock || hooks.report || !hooks.events.empty();
  host::THost* host = host::GetHost();
  return !testRun && host && host->ShowMessageBox(title.c_str(), text.c_str());
}

void EndWithError(const str& message, int status) {
  Trace(message);
  gExitStatus = status;
  ShowPlayerMessage(GetBundleDisplayName(), message);
  if (TPlatform* platform = TPlatform::GetInstance()) platform->Quit();
  RequestApplicationTerminate();
}

int GetExitStatus() { return gExitStatus; }

bool TakeTerminateRequest() {
  const bool requested = gTerminateRequested;
  gTerminateRequested = false;
  return requested;
}

int RunApplicationLoop(int, char**) {
  std::unique_ptr<host::THost> ownHost;
  if (!host::GetHost()) {
    // The window manager draws only what changed, a few tiles a frame:
    // fewer rasteriser threads to wake cost less than they would fill. A
    // program that draws whole frames keeps the driver's count.
    host::LimitSoftwareRasterizerThreads();
    host::DoWithoutPrivateSessionBus();
    ownHost = host::CreateSdlHost();
    host::SetHost(ownHost.get());
  }
  host::THost* host = host::GetHost();
  const host::TTestHooks& hooks = host::GetTestHooks();
  host::TVirtualTimeSource virtualTime;
  std::unique_ptr<TScopedTimeSource> timeScope;
  if (hooks.virtualClock) timeScope.reset(new TScopedTimeSource(&virtualTime));
  gTerminateRequested = false;
  gExitStatus = 0;

  unsigned updates = 0, draws = 0;
  {
    // What the main interface file holds, woken in its order: the input
    // view, the game view, the frame timer, then the delegate.
    TKeyInputView input;
    TGLView view;
    if (!view.HasContext() && !NoWindow()) {
      // Running on without a window would leave a game nobody can see.
      Trace(str("cannot open a window: ") + host->GetLastError().c_str());
      if (ownHost) host::SetHost(nullptr);
      return 1;
    }
    host::InstallQuitSignalHandlers();
    TGLViewController controller(&view);
    NsApplicationDelegate delegate;
    delegate.awakeFromNib();
    // A launched application is active; the delegate keeps the news until
    // launching is done.
    delegate.applicationDidBecomeActive();
    delegate.applicationDidFinishLaunching();

    // A test run's snapshot is the screen the close or quit request found,
    // before the game's quit path closes its windows.
    auto route = [&](const host::THostEvent& event) {
      const bool quit =
          event.kind == host::THostEvent::kQuitRequested || event.kind == host::THostEvent::kCloseRequested;
      if (quit && host::TakeFinalFrame()) view.drawRect();
      RouteHostEvent(event, &delegate, &input);
    };
    auto moviePace = std::chrono::steady_clock::now();
    while (true) {
      host::THostEvent event;
      if (const int signal = host::TakeQuitSignal()) {
        Trace(str::Printf("Quit requested by signal %s.", signal == SIGINT ? "SIGINT" : "SIGTERM"));
        event.kind = host::THostEvent::kQuitRequested;
        route(event);
      }
      while (!gTerminateRequested && host->PollEvent(&event)) route(event);
      // The web engine's loop (pages, the Flash player) runs between frames.
      web::Pump();
      // The player went from a movie's page to another application, or came
      // back to it.
      if (web::TakePageFocusChange() && web::AnyPageShown()) {
        if (web::FocusInGame()) delegate.applicationDidBecomeActive();
        else delegate.applicationDidResignActive();
      }
      TFlashMovie::Update();
      if (TPlatform* platform = TPlatform::GetInstance()) platform->GetPlatformData()->ReportFailedOpens();
      if (TakeTerminateRequest() && delegate.applicationShouldTerminate()) break;
      const double now = hooks.virtualClock ? virtualTime.NowMs() : static_cast<double>(GetEngineTimer());
      controller.FireIfDue(now);
      if (TDisplay::GetInstance()->TakeRedrawRequest()) view.drawRect();
      if (gTerminateRequested) continue;
      const double wait = controller.NextFireTime() - now;
      if (hooks.virtualClock) {
        if (BackgroundLoading() || host::OpenersRunning()) {
          // Background loads and the desktop's opener (a link's answer) take
          // no game time in a test run: what a run sees at a given time must
          // not depend on the machine's speed.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          continue;
        }
        // A movie plays on the wall clock in the web engine's own process:
        // the clock stands while it loads (as for background loads), then
        // the game's frames keep the movie's pace.
        if (TFlashMovie::AnyLoading()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          moviePace = std::chrono::steady_clock::now();
          continue;
        }
        // A playing movie sets the pace by its own frames, so that the game's
        // moments meet the same movie frames on a loaded machine, where the
        // player plays slowly.
        double paceLimit = 0;
        if (TFlashMovie::PaceLimitMs(&paceLimit)) {
          if (controller.NextFireTime() > paceLimit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            moviePace = std::chrono::steady_clock::now();
            continue;
          }
        } else if (web::AnyPageShown()) {
          moviePace += std::chrono::microseconds(static_cast<long>((controller.NextFireTime() - now) * 1000));
          const auto realNow = std::chrono::steady_clock::now();
          if (moviePace < realNow - std::chrono::milliseconds(100)) moviePace = realNow;
          std::this_thread::sleep_until(moviePace);
        }
        host::AdvanceVirtualTime(&virtualTime, controller.NextFireTime() + host::TakeSkipMs());
      } else if (wait > 0) {
        host->WaitEvent(static_cast<int>(wait) + 1);
      }
    }
    if (host::TakeFinalFrame()) view.drawRect();
    if (TPlatform* platform = TPlatform::GetInstance()) {
      updates = platform->GetPlatformData()->GetUpdateCount();
      draws = platform->GetPlatformData()->GetDrawCount();
    }
    delegate.applicationWillTerminate();
  }
  host::RemoveQuitSignalHandlers();
  host::FinishTestRun(updates, draws);
  TDisplay::DestroyInstance();
  if (ownHost) host::SetHost(nullptr);
  return gExitStatus;
}

}  // namespace LS50

NsApplicationDelegate::~NsApplicationDelegate() { delete mBootstrapper; }

void NsApplicationDelegate::awakeFromNib() {
  // Cocoa needed one platform thread to enter its threaded mode; nothing
  // here does, so no such thread is started.
  mBootstrapper = new TBootstrapper();
  mDidApplicationFinishLaunching = false;
  mApplicationActive = false;
}

void NsApplicationDelegate::applicationDidFinishLaunching() {
  TBootstrapper::Startup(mBootstrapper);
  if (!LS50::NoWindow()) {
    TDisplay::GetInstance()->PushRenderView(LS50::TGLView::getInstance());
    if (LS50::TGLView* view = LS50::TGLView::getInstance()) view->viewDidMoveToWindow();
  }
  LS50::TPlatform::GetInstance()->GetPlatformData()->StartGame();
  mDidApplicationFinishLaunching = true;
  if (mApplicationActive) applicationDidBecomeActive();
}

void NsApplicationDelegate::applicationWillTerminate() {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  // Mends a crash at the end of a start-up that failed before the platform existed.
  if (platform && platform->GetPlatformData()) platform->GetPlatformData()->Shutdown();
  TBootstrapper::Shutdown(mBootstrapper);
}

bool NsApplicationDelegate::applicationShouldTerminate() {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  // Mends a hang: a start-up that failed before the platform existed has no quit flag to set.
  if (!platform || !platform->GetPlatformData()) return !mDidApplicationFinishLaunching;
  return platform->GetPlatformData()->IsQuitting();
}

void NsApplicationDelegate::applicationDidBecomeActive() {
  mApplicationActive = true;
  if (mDidApplicationFinishLaunching && !LS50::NoWindow()) {
    LS50::TPlatform::GetInstance()->GetPlatformData()->SetActive(true);
    // The movie plays in the web engine's own process, which activation does not reach.
    LS50::TFlashMovie::SetPaused(false);
  }
}

void NsApplicationDelegate::applicationDidResignActive() {
  if (!mDidApplicationFinishLaunching) {
    mApplicationActive = false;
    return;
  }
  if (!mApplicationActive) return;
  mApplicationActive = false;
  if (!LS50::NoWindow()) {
    LS50::TPlatform::GetInstance()->GetPlatformData()->SetActive(false);
    // The movie plays in the web engine's own process, which activation does not reach.
    LS50::TFlashMovie::SetPaused(true);
  }
}

void NsApplicationDelegate::applicationDidChangeScreenParameters() {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  if (!platform) return;
  if (!platform->IsFullScreen() && !platform->AllowWindowed()) platform->SetFullScreen(true);
  if (!platform->IsFullScreen()) {
    if (LS50::host::THost* host = LS50::host::GetHost()) host->CentreWindow();
  }
}

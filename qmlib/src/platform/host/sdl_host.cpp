// THost over SDL2 and OpenGL 2.1 (compatibility profile).

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/host/heap_tuning.h"
#include "platform/host/host.h"
#include "platform/host/sdl_events.h"
#include "platform/host/test_hooks.h"

namespace LS50 {
namespace host {
namespace {

// SDL keeps these attributes globally and applies them to windows and contexts made afterwards.
// The reset also clears the sharing flag, so callers that want sharing set it after this call.
void SetBaseAttributes(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  // 24, not 32: most Linux GL drivers offer no 32-bit depth visual, and the context would fail.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Zero samples ask for no multisample buffer; 4 asks for one buffer with 4 samples.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// The video driver SDL chose when it shows no window and the environment
// did not name it, else null.
const char* WindowlessDriverNotAskedFor() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return nullptr;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // The variable may list several drivers, so a substring is enough: "x11,offscreen" counts as
  // having asked for offscreen.
  return asked && std::strstr(asked, driver) ? nullptr : driver;
}

// Holds up to three pairs of window and context. The view is what the player sees, the loader pair
// lets a second thread fill textures that the view shares, and the windowless pair gives
// MakeViewCurrent something to bind before a view exists. Methods that need video or a view test
// for it and do nothing or return a failure or default value without it, so the object can be used
// even when SDL did not start.
class TSdlHost : public THost {
 public:
  TSdlHost() {
    // Hints are set before video starts, since SDL reads this one while it initialises. Without it
    // SDL would put its own handlers on SIGINT and SIGTERM and turn them into SDL_QUIT.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Otherwise closing the last window would add an SDL_QUIT to the close request, and the engine
    // would be told twice.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      mLastError = SDL_GetError();
      return;
    }
    if (const char* driver = WindowlessDriverNotAskedFor()) {
      // SDL falls back on these when no display answers: the game would
      // run where nobody can see it.
      mLastError = std::string("no display (SDL chose its \"") + driver +
                   "\" video driver, which shows no window; name it in SDL_VIDEODRIVER to run without a screen)";
      // Undoes the successful start above. The destructor will not do it, because mVideo is still
      // false.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return;
    }
    mVideo = true;
    // SDL sends SDL_TEXTINPUT only while text input is on, and kText events come from nothing
    // else.
    SDL_StartTextInput();
  }

  // Contexts go before the windows they were made for, and the video subsystem goes last, as the
  // calls before it still need it.
  ~TSdlHost() override {
    DestroyLoaderContext();
    DestroyWindowless();
    if (mContext) SDL_GL_DeleteContext(mContext);
    if (mWindow) SDL_DestroyWindow(mWindow);
    if (mCursor) SDL_FreeCursor(mCursor);
    if (mVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Makes the view, or replaces it when the sample count changes: multisampling belongs to the
  // window's pixel format, so a new count takes a new window. With the count unchanged an existing
  // view is kept, and width and height are ignored.
  bool CreateView(int width, int height, int samples) override {
    if (!mVideo) return false;
    mLastError.clear();
    if (mWindow && samples == mSamples) return true;
    const bool wasCurrent = mContext && SDL_GL_GetCurrentContext() == mContext;
    SDL_GLContext previous = mContext;
    if (previous) {
      // SDL shares objects with whichever context is current at creation, so the old one is bound
      // first. This keeps textures and buffers alive across the change.
      SDL_GL_MakeCurrent(mWindow, previous);
      SetBaseAttributes(samples);
      SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    } else {
      SetBaseAttributes(samples);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (mWindow) {
      // A replacement takes over place, size, visibility and full-screen state from the old
      // window. Asking for 800 by 600 with 4 samples while the view is 1024 by 768 gives a 1024 by
      // 768 window.
      flags = SDL_GetWindowFlags(mWindow) & (SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_HIDDEN |
                                             SDL_WINDOW_FULLSCREEN);
      SDL_GetWindowPosition(mWindow, &x, &y);
      SDL_GetWindowSize(mWindow, &width, &height);
    }
    SDL_Window* window = SDL_CreateWindow(mTitle.c_str(), x, y, width, height, flags);
    if (!window) {
      mLastError = SDL_GetError();
      return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // The sharing flag would otherwise stay set for contexts made later.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!context) {
      mLastError = SDL_GetError();
      // The members still name the old view here, so a failed change of sample count leaves it in
      // use.
      SDL_DestroyWindow(window);
      if (previous) SDL_GL_MakeCurrent(mWindow, previous);
      return false;
    }
    // The old context goes only after the new one shares its objects.
    if (previous) SDL_GL_DeleteContext(previous);
    if (mWindow) SDL_DestroyWindow(mWindow);
    mWindow = window;
    mContext = context;
    mSamples = samples;
    // Creating a context also binds it. It stays bound only if the view was current before; after
    // a first creation nothing is, and MakeViewCurrent has to come before drawing.
    SDL_GL_MakeCurrent(wasCurrent ? mWindow : nullptr, wasCurrent ? mContext : nullptr);
    return true;
  }

  bool HasView() const override { return mWindow != nullptr; }
  int GetViewSamples() const override { return mSamples; }

  bool SetWindowed(int width, int height) override {
    if (!mWindow) return false;
    if (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN) {
      // Full screen is left before the size changes; if SDL refuses, the size stays as it was.
      if (SDL_SetWindowFullscreen(mWindow, 0) != 0) return false;
    }
    SDL_SetWindowSize(mWindow, width, height);
    return true;
  }

  // Needs a display mode of exactly this size with 4 bytes per pixel and takes the first one
  // listed. Without a match it returns false and leaves the window alone; it does not scale to the
  // desktop's size.
  bool SetFullScreen(int width, int height) override {
    if (!mWindow) return false;
    const int display = GetDisplayIndex();
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode mode;
      if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
      if (mode.w != width || mode.h != height || SDL_BYTESPERPIXEL(mode.format) != 4) continue;
      // The mode is chosen before the switch, because SDL_WINDOW_FULLSCREEN makes SDL enter the
      // mode stored for the window.
      if (SDL_SetWindowDisplayMode(mWindow, &mode) != 0) return false;
      SDL_SetWindowSize(mWindow, width, height);
      return SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN) == 0;
    }
    return false;
  }

  void ShowWindow() override {
    if (mWindow) SDL_ShowWindow(mWindow);
  }
  void RaiseWindow() override {
    if (mWindow) SDL_RaiseWindow(mWindow);
  }
  void MinimizeWindow() override {
    if (mWindow) SDL_MinimizeWindow(mWindow);
  }
  void CentreWindow() override {
    if (mWindow) SDL_SetWindowPosition(mWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  void SetWindowTitle(const std::string& utf8) override {
    mTitle = utf8;
    if (mWindow) SDL_SetWindowTitle(mWindow, utf8.c_str());
  }

  void GetDesktopSize(int* width, int* height) const override {
    SDL_DisplayMode mode;
    if (mVideo && SDL_GetDesktopDisplayMode(GetDisplayIndex(), &mode) == 0) {
      *width = mode.w;
      *height = mode.h;
    } else {
      *width = 1024;
      *height = 768;
    }
  }

  bool GetWindowScreenRect(int* x, int* y, int* width, int* height) const override {
    if (!mWindow) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers have no screen to be placed on. The outputs are left unwritten on false.
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return false;
    SDL_GetWindowPosition(mWindow, x, y);
    SDL_GetWindowSize(mWindow, width, height);
    return true;
  }
  unsigned long GetX11Window() const override {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version to know the layout of the struct and refuses the call without it.
    SDL_VERSION(&info.version);
    if (mWindow && SDL_GetWindowWMInfo(mWindow, &info) && info.subsystem == SDL_SYSWM_X11)
      return static_cast<unsigned long>(info.info.x11.window);
#endif
    return 0;
  }

  void GetWindowBorders(int* left, int* top, int* right, int* bottom) const override {
    *left = *top = *right = *bottom = 0;
    // SDL's order is top, left, bottom, right, which differs from the parameter order of this
    // method.
    if (mWindow) SDL_GetWindowBordersSize(mWindow, top, left, bottom, right);
  }

  int GetDisplayIndex() const override {
    const int index = mWindow ? SDL_GetWindowDisplayIndex(mWindow) : 0;
    // SDL answers an error with a negative index; display 0 then serves, so callers can pass the
    // result straight on.
    return index < 0 ? 0 : index;
  }

  std::vector<THostDisplayMode> GetDisplayModes() const override {
    std::vector<THostDisplayMode> modes;
    if (!mVideo) return modes;
    const int display = GetDisplayIndex();
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode mode;
      if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
      // SDL names 32-bit XRGB formats 24-bit; count the bits stored.
      modes.push_back({mode.w, mode.h, static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8});
    }
    return modes;
  }

  bool MakeViewCurrent() override {
    // Binding the context already bound costs the window system nothing.
    if (mWindow && SDL_GL_GetCurrentContext() == mContext && SDL_GL_GetCurrentWindow() == mWindow) return true;
    if (mWindow) return SDL_GL_MakeCurrent(mWindow, mContext) == 0;
    // Made at the first request without a view and kept until the destructor. It shares no objects
    // with a view created later.
    if (!mWindowlessContext && !CreateWindowless()) return false;
    return SDL_GL_MakeCurrent(mWindowless, mWindowlessContext) == 0;
  }

  // The view's context stays bound to the thread that had it: under X each
  // release and bind of it waits on the display server (a round trip), and
  // the engine makes it current and clears it several times a frame, even
  // in a frame that draws nothing. Nothing else binds it meanwhile.
  void ClearCurrent() override {
    // The test looks at the calling thread's context, so what gets released here is a context
    // other than the view's, such as the windowless one.
    if (!mVideo || (mContext && SDL_GL_GetCurrentContext() == mContext)) return;
    SDL_GL_MakeCurrent(nullptr, nullptr);
  }

  void SwapView() override {
    if (mWindow) SDL_GL_SwapWindow(mWindow);
  }

  // Mesa's software rasterisers present a window under X by copying the
  // back buffer into it (the buffer stays as drawn), and an offscreen view
  // has one buffer only. Other window systems may hand out another buffer.
  bool ViewKeepsContents() override {
    if (!mWindow) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "offscreen") != 0)) return false;
    // The name comes from the context current on this thread, so the view should be bound before
    // this is asked.
    const std::string renderer = GetRendererName();
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("Software Rasterizer") != std::string::npos;
  }

  void SetSwapInterval(int interval) override {
    if (!mWindow) return;
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    SDL_Window* currentWindow = SDL_GL_GetCurrentWindow();
    // The swap interval belongs to the current context, so the view is bound for the call and the
    // caller's binding is put back afterwards.
    SDL_GL_MakeCurrent(mWindow, mContext);
    SDL_GL_SetSwapInterval(interval);
    SDL_GL_MakeCurrent(currentWindow, current);
  }

  // Clears whatever is bound; unlike SetSwapInterval it does not bind the view itself.
  void ClearView(float r, float g, float b, float a) override {
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  void SetMultisample(bool on) override {
    if (!mWindow) return;
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    SDL_Window* currentWindow = SDL_GL_GetCurrentWindow();
    SDL_GL_MakeCurrent(mWindow, mContext);
    if (on) {
      glEnable(GL_MULTISAMPLE);
      glHint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_NICEST);
      // GL keeps an error until it is read. Left pending, this one would make the check in
      // ReadViewPixels fail later.
      glGetError();  // the hint is an extension; drivers without it refuse it
    } else {
      glDisable(GL_MULTISAMPLE);
    }
    SDL_GL_MakeCurrent(currentWindow, current);
  }

  std::string GetRendererName() override {
    const GLubyte* name = glGetString(GL_RENDERER);
    // A std::string must not be built from null, so a missing name becomes an empty one.
    return name ? reinterpret_cast<const char*>(name) : "";
  }

  bool ReadViewPixels(int* width, int* height, std::vector<uint8_t>* rgba) override {
    if (!mWindow) return false;
    SDL_GL_GetDrawableSize(mWindow, width, height);
    if (*width <= 0 || *height <= 0) return false;
    const size_t row = static_cast<size_t>(*width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(*height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the back buffer, so the picture has to be fetched after drawing and before SwapView,
    // which may leave that buffer undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, *width, *height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba->resize(bottomUp.size());
    // GL delivers the bottom row first, the caller gets the top row first. With a height of 3, row
    // 0 comes from row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < *height; ++y) {
      std::memcpy(rgba->data() + row * static_cast<size_t>(y),
                  bottomUp.data() + row * static_cast<size_t>(*height - 1 - y), row);
    }
    // The window is shown opaque; the alpha that blending leaves in the
    // buffer under translucent pictures is no part of what the player sees.
    for (size_t i = 3; i < rgba->size(); i += 4) (*rgba)[i] = 255;
    return true;
  }

  bool CreateLoaderContext() override {
    if (mLoaderContext) return true;
    if (!mWindow) return false;
    // A hidden window of its own: EGL forbids one surface current on two
    // threads, and the loader draws into textures only.
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    SDL_Window* currentWindow = SDL_GL_GetCurrentWindow();
    // The view's context must be current here, as it is the one the loader's context will share
    // with.
    SDL_GL_MakeCurrent(mWindow, mContext);
    SetBaseAttributes(0);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    mLoaderWindow = SDL_CreateWindow("loader", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (mLoaderWindow) mLoaderContext = SDL_GL_CreateContext(mLoaderWindow);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    // Creation bound the new context to this thread. Putting the old binding back frees it, since
    // a context can be current on one thread at a time and the loader thread needs it.
    SDL_GL_MakeCurrent(currentWindow, current);
    if (!mLoaderContext && mLoaderWindow) {
      SDL_DestroyWindow(mLoaderWindow);
      mLoaderWindow = nullptr;
    }
    // Stored after both pointers are final. The release here pairs with the acquire in
    // HasLoaderContext: a thread that reads true also sees the finished window and context.
    mLoaderReady.store(mLoaderContext != nullptr, std::memory_order_release);
    return mLoaderContext != nullptr;
  }

  bool HasLoaderContext() const override { return mLoaderReady.load(std::memory_order_acquire); }

  // Meant for the thread that loads; it has to call ClearLoaderContext before the context can be
  // bound or destroyed elsewhere.
  bool MakeLoaderContextCurrent() override {
    return mLoaderContext && SDL_GL_MakeCurrent(mLoaderWindow, mLoaderContext) == 0;
  }

  void ClearLoaderContext() override {
    if (mLoaderContext) SDL_GL_MakeCurrent(nullptr, nullptr);
  }

  void DestroyLoaderContext() override {
    // The flag falls first, so a thread that asks from now on is told no. Nothing here waits for a
    // loader at work, so it must have let go of the context already. Clearing the pointers below
    // makes a second call harmless.
    mLoaderReady.store(false, std::memory_order_release);
    if (mLoaderContext) SDL_GL_DeleteContext(mLoaderContext);
    if (mLoaderWindow) SDL_DestroyWindow(mLoaderWindow);
    mLoaderContext = nullptr;
    mLoaderWindow = nullptr;
  }

  bool PollEvent(THostEvent* event) override {
    if (!mVideo) return false;
    // Scripted events enter the queue before it is read, so this same call can return them.
    InjectScriptedEvents();
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl)) {
      // Events of the hidden helper windows are not the game's.
      if (sdl.type == SDL_WINDOWEVENT && mWindow && sdl.window.windowID != SDL_GetWindowID(mWindow)) continue;
      // An SDL event the engine has no use for does not end the loop; false from PollEvent means
      // the queue is empty.
      if (TranslateSdlEvent(sdl, event)) return true;
    }
    return false;
  }

  std::string GetLastError() const override { return mLastError; }

  bool ShowMessageBox(const std::string& title, const std::string& text) override {
    // Only over a real screen: the offscreen and dummy drivers have none,
    // and a box must never wait for a person who is not there.
    const char* driver = mVideo ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return false;
    // A full-screen window could cover the box, so it is minimised first.
    if (mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN)) SDL_MinimizeWindow(mWindow);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), mWindow) == 0;
  }

  void WaitEvent(int timeoutMs) override {
    // With a null event SDL leaves what arrived in the queue, where PollEvent finds it. A timeout
    // of 0 or less returns at once.
    if (mVideo && timeoutMs > 0) SDL_WaitEventTimeout(nullptr, timeoutMs);
  }

  void GetMousePosition(float* x, float* y) const override {
    int ix = 0, iy = 0;
    if (mVideo) SDL_GetMouseState(&ix, &iy);
    *x = static_cast<float>(ix);
    *y = static_cast<float>(iy);
  }

  bool IsMouseInWindow() const override { return mWindow && SDL_GetMouseFocus() == mWindow; }

  void SetRelativeMouse(bool on) override {
    if (mVideo) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
  }

  void ShowSystemCursor(bool visible) override {
    if (mVideo) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  }

  void SetColorCursor(const uint8_t* bgra, int width, int height, int hotX, int hotY) override {
    if (!mVideo || !bgra || width <= 0 || height <= 0) return;
    // The surface borrows the caller's pixels without a copy, at width * 4 bytes a row, so it must
    // not outlive bgra. SDL_CreateColorCursor makes its own copy, which is why the surface can go
    // right after.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bgra), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_BGRA32);
    if (!surface) return;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    if (!cursor) return;
    // The new cursor is set before the old one is freed, so the one in use is not pulled away. On
    // the failures above, the old cursor stays.
    SDL_SetCursor(cursor);
    if (mCursor) SDL_FreeCursor(mCursor);
    mCursor = cursor;
  }

  void SetArrowCursor() override {
    if (!mVideo) return;
    SDL_SetCursor(SDL_GetDefaultCursor());
    if (mCursor) SDL_FreeCursor(mCursor);
    mCursor = nullptr;
  }

  void WarpCursor(int x, int y) override {
    // Takes screen coordinates, whereas GetMousePosition reports them relative to the window.
    if (mVideo) SDL_WarpMouseGlobal(x, y);
  }

 private:
  void InjectScriptedEvents() {
    if (GetTestHooks().events.empty()) return;
    const uint32_t windowId = mWindow ? SDL_GetWindowID(mWindow) : 0;
    for (const TScriptedEvent& scripted : TakeDueEvents(GetEngineTimer())) {
      std::vector<SDL_Event> events;
      if (!MakeSdlEvents(scripted, windowId, &mScriptMods, &events)) {
        std::fprintf(stderr, "qmtest: unknown key \"%s\"\n", scripted.arg.c_str());
      }
      // Pushed into SDL's own queue, scripted events pass the same filter and translation as real
      // ones.
      for (SDL_Event& e : events) SDL_PushEvent(&e);
    }
  }

  // SDL needs a window to make a context, so a hidden one of 1 by 1 is used. Either both members
  // are set or, on failure, neither, which lets MakeViewCurrent test the context alone and try
  // again next time.
  bool CreateWindowless() {
    if (!mVideo) return false;
    SetBaseAttributes(0);
    mWindowless = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!mWindowless) {
      std::fprintf(stderr, "Failed to find acceptable pixel format for windowless app!\n");
      return false;
    }
    mWindowlessContext = SDL_GL_CreateContext(mWindowless);
    if (!mWindowlessContext) {
      std::fprintf(stderr, "Failed to create context for given pixel format for windowless app!\n");
      SDL_DestroyWindow(mWindowless);
      mWindowless = nullptr;
      return false;
    }
    return true;
  }

  void DestroyWindowless() {
    if (mWindowlessContext) SDL_GL_DeleteContext(mWindowlessContext);
    if (mWindowless) SDL_DestroyWindow(mWindowless);
    mWindowlessContext = nullptr;
    mWindowless = nullptr;
  }

  // True only once SDL's video runs with an accepted driver; the destructor shuts the subsystem
  // down only then.
  bool mVideo = false;
  SDL_Window* mWindow = nullptr;
  SDL_GLContext mContext = nullptr;
  // The count that was asked for, not what the driver granted; CreateView compares against it.
  int mSamples = 0;
  // Kept apart from the window, so a title set before the view exists, or before it is replaced,
  // reaches the new window.
  std::string mTitle;
  std::string mLastError;
  SDL_Window* mLoaderWindow = nullptr;
  SDL_GLContext mLoaderContext = nullptr;
  SDL_Window* mWindowless = nullptr;
  SDL_GLContext mWindowlessContext = nullptr;
  SDL_Cursor* mCursor = nullptr;
  std::atomic<bool> mLoaderReady{false};
  // Modifier keys a script holds down, carried from one injected event to the next.
  uint16_t mScriptMods = 0;
};

}  // namespace

// The pointer is set even when video could not start; that shows as CreateView returning false and
// in GetLastError.
std::unique_ptr<THost> CreateSdlHost() {
  TuneHeapForDrawing();
  return std::unique_ptr<THost>(new TSdlHost());
}

}  // namespace host
}  // namespace LS50

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The narrow interface between the engine's platform classes and the
// operating system: one window with its OpenGL view context, a second
// context for the loader thread, the event pump, cursor and the
// screen's display modes. THost has two implementations: over SDL2 (the
// real program, and tests under SDL_VIDEODRIVER=offscreen) and headless
// (no window, no OpenGL; unit tests drive it by hand).
//
// Threading: every operation is for the main thread, except
// MakeLoaderContextCurrent and ClearLoaderContext, which the loader thread
// calls on its own context.

namespace LS50 {
namespace host {

// Host modifier mask, carried by key and flag events.
enum : uint32_t {
  kHostShift = 1,
  kHostControl = 2,
  kHostAlt = 4,      // Option
  kHostCommand = 8,  // the Super/Windows key
};

// Key characters as the input code expects them: printable keys give their
// unshifted character, Enter 13, Tab 9, Escape 27, Backspace 127, and the
// other keys the private-use function-key characters below.
enum : uint32_t {
  kKeyUpArrow = 0xF700,
  kKeyDownArrow = 0xF701,
  kKeyLeftArrow = 0xF702,
  kKeyRightArrow = 0xF703,
  kKeyF1 = 0xF704,  // F1..F35 follow one by one
  kKeyInsert = 0xF727,
  kKeyDelete = 0xF728,
  kKeyHome = 0xF729,
  kKeyEnd = 0xF72B,
  kKeyPageUp = 0xF72C,
  kKeyPageDown = 0xF72D,
  kKeyFunctionLast = 0xF747,
};

struct THostEvent {
  enum Kind {
    kNone,
    kMouseDown,      // button, x, y
    kMouseUp,        // button, x, y
    kMouseMove,      // x, y, dx, dy (dragging or not)
    kWheel,          // x, y, dx, dy (positive: right, up)
    kKeyDown,        // key, mods
    kKeyUp,          // key, mods
    kFlagsChanged,   // mods: a modifier key went down or up
    kText,           // text (UTF-8)
    kFocusGained,
    kFocusLost,
    kCloseRequested, // the window's close box
    kQuitRequested,  // the system asks the application to end
    kScreenChanged,  // displays added, removed or changed
    kExposed,        // the window must show its picture again (uncovered, resized)
  };
  Kind kind = kNone;
  int button = 0;  // 1 left, 2 middle, 3 right, 4 and up other buttons
  float x = 0, y = 0;    // window position in game pixels, y down
  float dx = 0, dy = 0;  // motion delta or wheel deltas
  uint32_t key = 0;
  uint32_t mods = 0;
  std::string text;
};

struct THostDisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
};

class THost {
 public:
  virtual ~THost() = default;

  // The game window and its view context. CreateView makes a hidden window
  // of the given content size with the given multisample count (0 none);
  // false when no pixel format fits. Calling it again with another count
  // remakes the window's context sharing objects with the old one.
  virtual bool CreateView(int width, int height, int samples) = 0;
  virtual bool HasView() const = 0;
  virtual int GetViewSamples() const = 0;

  // Window placement. SetWindowed and SetFullScreen answer whether the mode
  // took effect; full screen needs a screen mode of exactly that size.
  virtual bool SetWindowed(int width, int height) = 0;
  virtual bool SetFullScreen(int width, int height) = 0;
  virtual void ShowWindow() = 0;
  virtual void RaiseWindow() = 0;
  // Hides the application's window until the player comes back to it.
  virtual void MinimizeWindow() = 0;
  virtual void CentreWindow() = 0;
  virtual void SetWindowTitle(const std::string& utf8) = 0;
  // Desktop size of the window's screen, and the decoration around content.
  virtual void GetDesktopSize(int* width, int* height) const = 0;
  virtual void GetWindowBorders(int* left, int* top, int* right, int* bottom) const = 0;
  // The window's content rectangle on the screen; false without a window
  // that the screen shows (an offscreen one).
  virtual bool GetWindowScreenRect(int* /*x*/, int* /*y*/, int* /*width*/, int* /*height*/) const { return false; }
  // The window's X11 window id; 0 on another window system or without one.
  virtual unsigned long GetX11Window() const { return 0; }
  virtual int GetDisplayIndex() const = 0;
  virtual std::vector<THostDisplayMode> GetDisplayModes() const = 0;

  // OpenGL. MakeViewCurrent falls back on a windowless context when there
  // is no view; it answers false when there is no context at all.
  // ClearCurrent may leave the view's own context bound to the calling
  // thread, where binding it again costs nothing.
  virtual bool MakeViewCurrent() = 0;
  virtual void ClearCurrent() = 0;
  virtual void SwapView() = 0;
  // Whether the view's back buffer should still hold the frame just
  // presented after SwapView, as where presenting copies it out instead of
  // exchanging buffers; false when the window system does not say.
  virtual bool ViewKeepsContents() { return false; }
  virtual void SetSwapInterval(int interval) = 0;
  // The few GL calls of the view itself (clear, multisample switch, frame
  // read-back); all other drawing belongs to the renderer back end.
  virtual void ClearView(float r, float g, float b, float a) = 0;
  virtual void SetMultisample(bool on) = 0;
  virtual std::string GetRendererName() = 0;
  // Reads the view's back buffer as rows of RGBA, top row first.
  virtual bool ReadViewPixels(int* width, int* height, std::vector<uint8_t>* rgba) = 0;

  // The loader thread's context, sharing objects with the view's. The main
  // thread makes it (CreateLoaderContext); the loader thread makes it
  // current and clears it; DestroyLoaderContext is for the main thread.
  virtual bool CreateLoaderContext() = 0;
  virtual bool HasLoaderContext() const = 0;
  virtual bool MakeLoaderContextCurrent() = 0;
  virtual void ClearLoaderContext() = 0;
  virtual void DestroyLoaderContext() = 0;

  // Input.
  virtual bool PollEvent(THostEvent* event) = 0;
  // Sleeps until an event arrives or the time is up.
  virtual void WaitEvent(int timeoutMs) = 0;
  virtual void GetMousePosition(float* x, float* y) const = 0;
  virtual bool IsMouseInWindow() const = 0;
  virtual void SetRelativeMouse(bool on) = 0;

  // Cursor: the system arrow or a colour image (B, G, R, A bytes per pixel,
  // rows top first) with its hot spot.
  virtual void ShowSystemCursor(bool visible) = 0;
  virtual void SetColorCursor(const uint8_t* bgra, int width, int height, int hotX, int hotY) = 0;
  virtual void SetArrowCursor() = 0;
  virtual void WarpCursor(int x, int y) = 0;

  // Why the window system or the view could not be had ("" when nothing
  // failed).
  virtual std::string GetLastError() const { return std::string(); }
  // A modal message box over the game; false when none can be shown.
  virtual bool ShowMessageBox(const std::string& /*title*/, const std::string& /*text*/) { return false; }
};

// The process's host; null until one is installed. The platform makes the
// SDL host when it starts and finds none; tests install their own.
THost* GetHost();
// Installs a host (the caller keeps ownership); returns the previous one.
THost* SetHost(THost* host);

std::unique_ptr<THost> CreateSdlHost();
std::unique_ptr<THost> CreateHeadlessHost();

}  // namespace host
}  // namespace LS50

#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"

namespace LS50 {

// One entry of the screen's mode list.
struct TDisplayMode {
  int width;
  int height;
  int bitsPerPixel;
};

// Ordering of mode lists: by width, then height, then bits per pixel, so
// that only equal modes count as the same (ordered by area alone, 1280x720
// and 960x960 were one mode and the second vanished from the list).
struct ltdisplaymode {
  bool operator()(const TDisplayMode* a, const TDisplayMode* b) const;
};

typedef std::set<TDisplayMode*, ltdisplaymode> TDisplayModeSet;

// Window position (host coordinates, y down) to game pixels: SDL's window
// positions already grow downwards, so no flip by the mode's height.
TPoint WindowToPoint(float x, float y);

// The chip workarounds of the texture code, as the display's chip tests
// found them once the view exists (all off before). Any thread: the loader
// thread makes textures too.
struct TTextureQuirks {
  bool powerOfTwo = false;   // storage in powers of two
  bool subImage = false;     // uploads as sub-image updates
  bool minimumSize = false;  // storage at least 16 by 16
};
TTextureQuirks GetTextureQuirks();
// The display sets them; tests force them.
void SetTextureQuirks(const TTextureQuirks& quirks);

// Makes the game view's context current on the calling thread (a windowless
// context when there is no view); ClearCurrentContext makes none current.
// No call hands out the context itself: an SDL context is made current
// together with its window, which only the host holds.
void MakeViewContextCurrent();
void ClearCurrentContext();

// The view's context current for the life of the scope and none after the
// outermost one ends, also when an exception passes. Nested scopes (a
// display change made inside a call into the game) leave it current.
class TViewContextScope {
 public:
  TViewContextScope();
  ~TViewContextScope();
  TViewContextScope(const TViewContextScope&) = delete;
  TViewContextScope& operator=(const TViewContextScope&) = delete;
};

}  // namespace LS50

// A display-mode request and the current mode.
struct TDisplaySettings {
  bool fullScreen = false;
  bool anyMode = false;
  int width = -1;   // -1: 1024
  int height = -1;  // -1: 768
  int samples = 0;  // 0, 2, 4 or 6
};

// A colour cursor image: B, G, R, A bytes per pixel, rows top first.
struct TCursorImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgra;
};

// One native view of the game window's view stack.
typedef void* TRenderView;

// The display: mode, full screen, the view stack, cursor and title. One
// instance, made by the first GetInstance. Main thread only.
class TDisplay {
 public:
  static TDisplay* GetInstance();
  // Ends the instance (at exit, and between tests).
  static void DestroyInstance();

  virtual ~TDisplay();
  // Answers whether the mode took effect; the current mode changes only then.
  virtual bool SetDisplayMode(const TDisplaySettings& request) = 0;
  virtual TDisplaySettings GetDisplayMode() = 0;
  virtual bool WindowFitsDesktop() = 0;
  virtual void SetWindowTitle(const LS50::str& title) = 0;
  virtual void BringToFront() = 0;
  // A null image restores the system arrow.
  virtual void SetCursor(const TCursorImage* image, const LS50::TPoint& hotSpot) = 0;
  virtual void ShowCursor(bool visible) = 0;
  virtual bool IsCursorVisible() = 0;
  virtual void SetCursorPos(const LS50::TPoint& position) = 0;
  virtual void PushRenderView(TRenderView view) = 0;
  virtual TRenderView PopRenderView() = 0;
  virtual void Redraw() = 0;
  virtual void GetAvailableModes(LS50::TDisplayModeSet* modes) = 0;
  virtual void Hook() {}
  virtual bool NeedsPowerOfTwoTextures() { return false; }
  virtual bool PrefersSubImageUpload() { return false; }
  virtual bool NeedsMinimumTextureSize() { return false; }

  virtual int GetDisplayID() = 0;
  // True once Redraw asked for a frame; the application loop draws and
  // clears it.
  virtual bool TakeRedrawRequest() = 0;
};

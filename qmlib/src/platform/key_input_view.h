#pragma once

#include <cstdint>

#include "core/base/rect.h"
#include "platform/host/host.h"

struct TCursorImage;

namespace LS50 {

// Turns the host's mouse, key and text input into TEvent records for the
// game (through TPlatformData::DispatchEvent), and owns the cursor's
// visibility and image. Control-click is a right click; Option-Enter
// switches full screen. One instance, made with the game view. Main thread
// only; every handler does nothing before the platform exists.
class TKeyInputView {
 public:
  TKeyInputView();
  ~TKeyInputView();
  TKeyInputView(const TKeyInputView&) = delete;
  TKeyInputView& operator=(const TKeyInputView&) = delete;

  static TKeyInputView* getInstance();

  // Routes one input event to its handler below.
  void HandleHostEvent(const host::THostEvent& event);

  void mouseDown(const host::THostEvent& event);
  void mouseUp(const host::THostEvent& event);
  void rightMouseDown(const host::THostEvent& event);
  void rightMouseUp(const host::THostEvent& event);
  void mouseMoved(const host::THostEvent& event);
  void scrollWheel(const host::THostEvent& event);
  void keyDown(const host::THostEvent& event);
  void keyUp(const host::THostEvent& event);
  void flagsChanged(const host::THostEvent& event);
  void insertText(const host::THostEvent& event);
  // Command-key combinations; true when handled here.
  bool performKeyEquivalent(const host::THostEvent& event);
  // On activation: back to full screen when the game left it for another
  // application.
  void onAppRestore();

  // The pointer in game pixels, read from the host outside the event stream.
  TPoint getMousePosition() const;
  TPoint getMousePositionForMouseEvent(const host::THostEvent& event, bool motion) const;

  void setWindowTitle(const char* utf8);
  void setIsCursorVisible(bool visible);
  bool isCursorVisible() const { return mIsCursorVisible; }
  // A null image takes the system arrow.
  void setCursorTo(const TCursorImage* image, float hotX, float hotY);
  void hideCursor();
  void showCursor();

  // The movie's page is a window of its own that takes or lets through the
  // input itself (web::Show): no event is routed on these flags here.
  void setGrabAllInputEvents(bool grab) { mGrabAllInputEvents = grab; }
  bool grabAllInputEvents() const { return mGrabAllInputEvents; }
  void setGrabFirstResponder(bool grab) { mGrabFirstResponder = grab; }
  bool grabFirstResponder() const { return mGrabFirstResponder; }

  bool IsFullScreenPending() const { return mSetFullscreenOnNextActivate; }

 private:
  void Send(uint32_t type, uint32_t param, const TPoint& point, uint32_t modifiers);
  uint32_t KeyModifiers() const;

  bool mIsCursorVisible = true;
  bool mIgnoreNextEnterKeyUpEvent = false;
  bool mSetFullscreenOnNextActivate = false;
  bool mIgnoreNextEscapeKeyUpEvent = false;
  bool mIgnoreNextTabKeyUpEvent = false;
  bool mIgnoreNextQKeyUpEvent = false;
  bool mIgnoreNextMKeyUpEvent = false;
  bool mIgnoreNextHKeyUpEvent = false;
  uint32_t mLastModifierFlags = 0;
  bool mGrabAllInputEvents = false;
  bool mGrabFirstResponder = true;
  bool mCursorIsHidden = false;
  bool mWasRightMouseDown = false;
};

// The game window's close box and focus changes. Main thread only.
class TWindowDelegate {
 public:
  // True when the window may close (the quit flag is set); otherwise the
  // game gets a quit-request event and decides.
  static bool windowShouldClose();
  static void windowDidBecomeKey();
  static void windowDidResignKey();
};

// Switches between full screen and windowed; true when it switched.
bool ToggleFullScreen();

}  // namespace LS50

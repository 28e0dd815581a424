/*
 * Turns each host input event into game events and tells the engine when the window closes or
 * changes focus. HandleHostEvent picks a handler by event kind, and a key press reaches keyDown
 * only if performKeyEquivalent did not take it. Handlers work out a position and modifiers and
 * pass them to Send, which drops the event while there is no platform data. Some state outlives an
 * event: the modifier mask from flagsChanged, the key releases still to be swallowed, a
 * control-click in progress, and a full screen that onAppRestore has to bring back.
 */
#include "platform/key_input_view.h"

#include "core/services/platform.h"
#include "core/base/utf8.h"
#include "platform/display.h"
#include "platform/event.h"
#include "platform/platform_data.h"
#include "platform/web_view.h"
#include "render/renderer.h"

namespace LS50 {

namespace {

// Not an owner: the constructor points it at the new view and the destructor clears it, so it is
// null when no view exists.
TKeyInputView* gInputView = nullptr;

// Null without a platform, and whenever the platform itself returns null, so callers test the
// result on each use instead of keeping it.
TPlatformData* Data() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->GetPlatformData() : nullptr;
}

// Changes only a to z: 'a' (97) becomes 65, while digits, control codes and accented letters pass
// unchanged. Key events therefore carry the capital whether or not Shift is held.
uint32_t UpperAscii(uint32_t unit) { return (unit >= 'a' && unit <= 'z') ? unit - 32 : unit; }

bool IsFunctionKeyUnit(uint32_t unit) { return unit >= host::kKeyUpArrow && unit <= host::kKeyFunctionLast; }

// Function-key units that still give key events.
bool IsKeptFunctionKey(uint32_t unit) {
  // The first test relies on the four arrow constants being consecutive, from up arrow to right
  // arrow.
  return (unit >= host::kKeyUpArrow && unit <= host::kKeyRightArrow) || unit == host::kKeyDelete ||
         unit == host::kKeyPageUp || unit == host::kKeyPageDown;
}

}  // namespace

TKeyInputView::TKeyInputView() {
  gInputView = this;
  setWindowTitle("");
}

TKeyInputView::~TKeyInputView() {
  // If a newer view has already taken the pointer, it must keep it, so only the registered view
  // clears it.
  if (gInputView == this) gInputView = nullptr;
}

TKeyInputView* TKeyInputView::getInstance() { return gInputView; }

void TKeyInputView::Send(uint32_t type, uint32_t param, const TPoint& point, uint32_t modifiers) {
  TPlatformData* data = Data();
  if (!data) return;
  TEvent event = MakeTEvent(type, param, point, modifiers);
  data->DispatchEvent(event);
}

// Uses the mask stored by the last flagsChanged, not the mods of the event being handled. Shift
// with Alt gives kModShift | kModOption; Command has no bit here, so it is not reported to the
// game.
uint32_t TKeyInputView::KeyModifiers() const {
  uint32_t modifiers = 0;
  if (mLastModifierFlags & host::kHostShift) modifiers |= kModShift;
  if (mLastModifierFlags & host::kHostControl) modifiers |= kModControl;
  if (mLastModifierFlags & host::kHostAlt) modifiers |= kModOption;
  return modifiers;
}

void TKeyInputView::HandleHostEvent(const host::THostEvent& event) {
  switch (event.kind) {
    case host::THostEvent::kMouseDown:
      if (event.button == 1) mouseDown(event);
      else if (event.button == 3) rightMouseDown(event);
      break;
    case host::THostEvent::kMouseUp:
      if (event.button == 1) mouseUp(event);
      else if (event.button == 3) rightMouseUp(event);
      break;
    case host::THostEvent::kMouseMove: mouseMoved(event); break;
    case host::THostEvent::kWheel: scrollWheel(event); break;
    case host::THostEvent::kKeyDown:
      // The combinations come first, so that a Command-Tab is not also sent to the game as a plain
      // Tab press.
      if (!performKeyEquivalent(event)) keyDown(event);
      break;
    case host::THostEvent::kKeyUp: keyUp(event); break;
    case host::THostEvent::kFlagsChanged: flagsChanged(event); break;
    case host::THostEvent::kText: insertText(event); break;
    default: break;
  }
}

// With a relative mouse, only motion yields the deltas; clicks and wheel turns give (0, 0), so a
// receiver that adds up the points does not move on a click. Otherwise the result is a position in
// the window.
TPoint TKeyInputView::getMousePositionForMouseEvent(const host::THostEvent& event, bool motion) const {
  TPlatform* platform = TPlatform::GetInstance();
  if (platform && platform->IsRelativeMouse()) {
    return motion ? TPoint(static_cast<int>(event.dx), static_cast<int>(event.dy)) : TPoint(0, 0);
  }
  const bool hasPosition = event.kind == host::THostEvent::kMouseDown || event.kind == host::THostEvent::kMouseUp ||
                           event.kind == host::THostEvent::kMouseMove || event.kind == host::THostEvent::kWheel;
  // A queued pointer event keeps its own position (the pointer may have moved
  // on since); other events are placed at the pointer.
  return hasPosition ? WindowToPoint(event.x, event.y) : getMousePosition();
}

TPoint TKeyInputView::getMousePosition() const {
  float x = 0, y = 0;
  if (host::THost* host = host::GetHost()) host->GetMousePosition(&x, &y);
  return WindowToPoint(x, y);
}

void TKeyInputView::mouseDown(const host::THostEvent& event) {
  if (!Data()) return;
  if (mLastModifierFlags & host::kHostControl) {
    rightMouseDown(event);
    // Remembers that this press went out as a right press. Its release arrives as button 1,
    // perhaps after Control was let go, and must still be sent as a right release.
    mWasRightMouseDown = true;
    return;
  }
  Send(kEventLeftMouseDown, 0, getMousePositionForMouseEvent(event, false), 0);
}

void TKeyInputView::mouseUp(const host::THostEvent& event) {
  if (!Data()) return;
  // Tests the remembered press and not the Control key, so that press and release match.
  // rightMouseUp clears the flag.
  if (mWasRightMouseDown) {
    rightMouseUp(event);
    return;
  }
  Send(kEventLeftMouseUp, 0, getMousePositionForMouseEvent(event, false), 0);
}

void TKeyInputView::rightMouseDown(const host::THostEvent& event) {
  if (!Data()) return;
  Send(kEventOtherMouse, kMouseParamRightDown, getMousePositionForMouseEvent(event, false), 0);
}

void TKeyInputView::rightMouseUp(const host::THostEvent& event) {
  if (!Data()) return;
  mWasRightMouseDown = false;
  Send(kEventOtherMouse, kMouseParamRightUp, getMousePositionForMouseEvent(event, false), 0);
}

void TKeyInputView::mouseMoved(const host::THostEvent& event) {
  if (!Data()) return;
  Send(kEventMouseMove, 0, getMousePositionForMouseEvent(event, true), 0);
}

void TKeyInputView::scrollWheel(const host::THostEvent& event) {
  if (!Data()) return;
  const TPoint point = getMousePositionForMouseEvent(event, false);
  // Only the sign counts, not the distance: dx 0 with dy -3 sends one kMouseParamWheelDown. An
  // event with both axes sends two game events, the horizontal one first.
  if (event.dx != 0) Send(kEventOtherMouse, event.dx < 0 ? kMouseParamWheelLeft : kMouseParamWheelRight, point, 0);
  if (event.dy != 0) Send(kEventOtherMouse, event.dy < 0 ? kMouseParamWheelDown : kMouseParamWheelUp, point, 0);
}

void TKeyInputView::flagsChanged(const host::THostEvent& event) { mLastModifierFlags = event.mods; }

void TKeyInputView::keyDown(const host::THostEvent& event) {
  if (!Data()) return;
  const uint32_t unit = event.key;
  if (event.mods & host::kHostAlt) {
    if (unit == kKeyEnter) {
      const bool switched = ToggleFullScreen();
      Send(kEventFullScreen, switched ? 1 : 0, getMousePositionForMouseEvent(event, false), 0);
      // The game got no press of this Enter, so keyUp must swallow its release.
      mIgnoreNextEnterKeyUpEvent = true;
      return;
    }
    // Option-F1 switches the renderer's statistics overlay.
    if (unit == host::kKeyF1) {
      if (TRenderer* renderer = TRenderer::GetExisting()) renderer->ToggleDebugOverlay();
      return;
    }
  }
  // F1 alone is the application menu's About item of this platform; the
  // game never sees function keys.
  if (unit == host::kKeyF1 && !(event.mods & (host::kHostControl | host::kHostCommand))) {
    TAboutWindow::ShowForApplication();
    return;
  }
  // keyUp applies the same filter, so a dropped press has no stray release.
  if (IsFunctionKeyUnit(unit) && !IsKeptFunctionKey(unit)) return;
  // The key event goes out before any character: Enter gives kEventKeyDown and then kEventChar
  // with the same unit.
  Send(kEventKeyDown, UpperAscii(unit), TPoint(0, 0), KeyModifiers());
  // Arrows, Delete and the page keys stop here with a key event and no character.
  if (IsKeptFunctionKey(unit)) return;
  // Keys that type no text of the host's own (Enter, Tab, Escape,
  // Backspace) still type their character; the rest arrive as text events.
  if (unit < 32 || unit == 127) Send(kEventChar, unit, TPoint(0, 0), KeyModifiers());
}

void TKeyInputView::insertText(const host::THostEvent& event) {
  if (!Data()) return;
  // Reading stops at the first zero byte, so empty text sends nothing.
  const char* p = event.text.c_str();
  while (*p) {
    unsigned int code = DecodeUTF8(p);
    if (code == 0) {  // a broken character: skip its byte
      ++p;
      continue;
    }
    // Steps over the whole character, by the width its lead byte gives; it is reached only after a
    // successful decode.
    p += UTF8LeadWidth(static_cast<unsigned char>(*p));
    // A character event carries one UTF-16 unit, so larger codes go out as a surrogate pair, high
    // half first. For 0x1F600 the remainder is 0xF600, which gives 0xD83D and then 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      Send(kEventChar, 0xD800 + (code >> 10), TPoint(0, 0), KeyModifiers());
      Send(kEventChar, 0xDC00 + (code & 0x3FF), TPoint(0, 0), KeyModifiers());
    } else {
      Send(kEventChar, code, TPoint(0, 0), KeyModifiers());
    }
  }
}

void TKeyInputView::keyUp(const host::THostEvent& event) {
  if (!Data()) return;
  const uint32_t unit = event.key;
  // Selects the flag belonging to this key, if it has one. The comparisons use lower-case letters
  // because UpperAscii is applied only when sending.
  bool* ignore = nullptr;
  if (unit == kKeyEnter) ignore = &mIgnoreNextEnterKeyUpEvent;
  else if (unit == kKeyTab) ignore = &mIgnoreNextTabKeyUpEvent;
  else if (unit == kKeyEscape) ignore = &mIgnoreNextEscapeKeyUpEvent;
  else if (unit == 'q') ignore = &mIgnoreNextQKeyUpEvent;
  else if (unit == 'm') ignore = &mIgnoreNextMKeyUpEvent;
  else if (unit == 'h') ignore = &mIgnoreNextHKeyUpEvent;
  // Each flag works once: it swallows one release and is cleared, so the next press and release of
  // that key pass normally.
  if (ignore && *ignore) {
    *ignore = false;
    return;
  }
  if (IsFunctionKeyUnit(unit) && !IsKeptFunctionKey(unit)) return;
  Send(kEventKeyUp, UpperAscii(unit), TPoint(0, 0), KeyModifiers());
}

// Returns true for a combination it consumes, and sets that key's ignore flag so that the release
// is dropped as well.
bool TKeyInputView::performKeyEquivalent(const host::THostEvent& event) {
  const uint32_t unit = event.key;
  // The key's own modifiers: mends a stale mask when a modifier changed while
  // another window had the keyboard (the change never reached this view).
  const bool command = (event.mods & host::kHostCommand) != 0;
  const bool option = (event.mods & host::kHostAlt) != 0;
  // Takes Command-Tab, Command-Escape and Option-Escape. In a window they only disappear; in full
  // screen they also leave it and minimise the game.
  if ((command && unit == kKeyTab) || ((command || option) && unit == kKeyEscape)) {
    TPlatform* platform = TPlatform::GetInstance();
    if (platform && platform->IsFullScreen()) {
      // Set before the switch, because TMacDisplay waives its window size checks while this flag
      // is up. It stays set until onAppRestore runs.
      mSetFullscreenOnNextActivate = true;
      platform->SetFullScreen(false);
      Send(kEventFullScreen, 0, TPoint(0, 0), 0);
      // A Linux desktop has no hiding of an application: its window is minimised.
      if (host::THost* host = host::GetHost()) host->MinimizeWindow();
    }
    if (unit == kKeyEscape) mIgnoreNextEscapeKeyUpEvent = true;
    else mIgnoreNextTabKeyUpEvent = true;
    return true;
  }
  // Command-M and Command-H are withheld from the game, both press and release.
  if (command && (unit == 'm' || unit == 'h')) {
    if (unit == 'm') mIgnoreNextMKeyUpEvent = true;
    else mIgnoreNextHKeyUpEvent = true;
    return true;
  }
  return false;
}

void TKeyInputView::onAppRestore() {
  if (!mSetFullscreenOnNextActivate) return;
  // Cleared at once, so one departure causes one return; activations without such a departure end
  // at the test above.
  mSetFullscreenOnNextActivate = false;
  if (TPlatform* platform = TPlatform::GetInstance()) platform->SetFullScreen(true);
  Send(kEventFullScreen, 1, TPoint(0, 0), 0);
}

void TKeyInputView::setWindowTitle(const char* utf8) {
  if (host::THost* host = host::GetHost()) host->SetWindowTitle(utf8 ? utf8 : "");
}

void TKeyInputView::hideCursor() {
  // The host is told only when the state changes, so repeated calls are harmless.
  if (mCursorIsHidden) return;
  mCursorIsHidden = true;
  if (host::THost* host = host::GetHost()) host->ShowSystemCursor(false);
}

void TKeyInputView::showCursor() {
  if (!mCursorIsHidden) return;
  mCursorIsHidden = false;
  if (host::THost* host = host::GetHost()) host->ShowSystemCursor(true);
}

void TKeyInputView::setIsCursorVisible(bool visible) {
  // Holds what the game asked for, while mCursorIsHidden holds what the host was last told.
  // Calling hideCursor or showCursor directly changes only the latter.
  mIsCursorVisible = visible;
  // The host hides the pointer over the game window only, so outside it
  // stays visible as it should.
  if (visible) showCursor();
  else hideCursor();
}

void TKeyInputView::setCursorTo(const TCursorImage* image, float hotX, float hotY) {
  host::THost* host = host::GetHost();
  if (!host) return;
  // An image without pixels is treated like no image, so the host is not handed an empty buffer.
  if (!image || image->bgra.empty()) {
    host->SetArrowCursor();
    return;
  }
  host->SetColorCursor(image->bgra.data(), image->width, image->height, static_cast<int>(hotX),
                       static_cast<int>(hotY));
}

bool TWindowDelegate::windowShouldClose() {
  // Three outcomes: no engine or a quit under way lets the window close, while otherwise the
  // script movie is closed, the game is asked, and the window stays open for now.
  TPlatformData* data = Data();
  // Mends a close box that did nothing before the engine existed (no game to ask).
  if (!data) return true;
  if (data->IsQuitting()) return true;
  data->CloseScriptMovie();
  TEvent event = MakeTEvent(kEventQuitRequest, 0, TPoint(0, 0), 0);
  data->DispatchEvent(event);
  return false;
}

void TWindowDelegate::windowDidBecomeKey() {
  if (TPlatformData* data = Data()) data->SetActive(true);
}

void TWindowDelegate::windowDidResignKey() {
  if (TPlatformData* data = Data()) data->SetActive(false);
}

bool ToggleFullScreen() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform && platform->SetFullScreen(!platform->IsFullScreen());
}

TEvent MakeTEvent(uint32_t type, uint32_t param, const TPoint& point, uint32_t modifiers) {
  TEvent event;
  event.type = type;
  event.param = param;
  event.point = point;
  event.modifiers = modifiers;
  return event;
}

}  // namespace LS50

/*
 * Translates in two directions: SDL events into the engine's host events, and scripted test events
 * into SDL events. Scripted input thus takes the same path as real input once it is in SDL's
 * queue. The translation keeps no state of its own; the modifier keys a script holds down live in
 * a mask that the caller passes to MakeSdlEvents again and again.
 */
#include "platform/host/sdl_events.h"

#include <csignal>

namespace LS50 {
namespace host {

// The KMOD masks tested here join the left and right key, so either side sets the host flag:
// KMOD_LCTRL with KMOD_RSHIFT gives kHostControl | kHostShift. Lock states such as Caps Lock have
// no host flag and drop out.
uint32_t TranslateSdlMods(uint16_t mods) {
  uint32_t result = 0;
  if (mods & KMOD_SHIFT) result |= kHostShift;
  if (mods & KMOD_CTRL) result |= kHostControl;
  if (mods & KMOD_ALT) result |= kHostAlt;
  if (mods & KMOD_GUI) result |= kHostCommand;
  return result;
}

bool IsModifierKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL:
    case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI:
    case SDLK_MODE: case SDLK_CAPSLOCK:
      return true;
    default:
      return false;
  }
}

uint32_t TranslateSdlKey(SDL_Keycode key) {
  if (key >= SDLK_F1 && key <= SDLK_F12) return kKeyF1 + static_cast<uint32_t>(key - SDLK_F1);
  // SDL's codes for F13 to F24 do not follow on from F12, so this run is counted from its own
  // start: F14 gives kKeyF1 + 12 + 1.
  if (key >= SDLK_F13 && key <= SDLK_F24) return kKeyF1 + 12 + static_cast<uint32_t>(key - SDLK_F13);
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_RETURN2: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_TAB: return 9;
    // Backspace gives 127, although 127 is SDL's own code for Delete. Delete has its own case, so
    // the two stay apart.
    case SDLK_BACKSPACE: return 127;
    case SDLK_DELETE: return kKeyDelete;
    case SDLK_UP: return kKeyUpArrow;
    case SDLK_DOWN: return kKeyDownArrow;
    case SDLK_LEFT: return kKeyLeftArrow;
    case SDLK_RIGHT: return kKeyRightArrow;
    case SDLK_INSERT: return kKeyInsert;
    case SDLK_HOME: return kKeyHome;
    case SDLK_END: return kKeyEnd;
    case SDLK_PAGEUP: return kKeyPageUp;
    case SDLK_PAGEDOWN: return kKeyPageDown;
    default: break;
  }
  if (IsModifierKey(key)) return 0;
  // Other keys with a character give it; SDL keycodes of printable keys are
  // their unshifted Unicode character.
  if ((key & SDLK_SCANCODE_MASK) == 0 && key >= 32 && key != 127) return static_cast<uint32_t>(key);
  // Keys without a character end here, among them the keypad digits, whose SDL codes carry the
  // scancode bit. TranslateSdlEvent drops a key event with 0; what such a key types can still
  // arrive as SDL_TEXTINPUT.
  return 0;
}

namespace {

int TranslateButton(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_RIGHT: return 3;
    // The side buttons share one number, so the engine cannot tell them apart.
    default: return 4;
  }
}

}  // namespace

// Clears the event first, so no field survives from an earlier call. A false result can leave it
// partly filled, as a wheel event without movement does; use it only after true.
bool TranslateSdlEvent(const SDL_Event& sdl, THostEvent* event) {
  *event = THostEvent();
  switch (sdl.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports touches as mouse events under this id; they are left out here and for
      // motion below.
      if (sdl.button.which == SDL_TOUCH_MOUSEID) return false;
      event->kind = sdl.type == SDL_MOUSEBUTTONDOWN ? THostEvent::kMouseDown : THostEvent::kMouseUp;
      event->button = TranslateButton(sdl.button.button);
      event->x = static_cast<float>(sdl.button.x);
      event->y = static_cast<float>(sdl.button.y);
      return true;
    case SDL_MOUSEMOTION:
      if (sdl.motion.which == SDL_TOUCH_MOUSEID) return false;
      event->kind = THostEvent::kMouseMove;
      event->x = static_cast<float>(sdl.motion.x);
      event->y = static_cast<float>(sdl.motion.y);
      event->dx = static_cast<float>(sdl.motion.xrel);
      event->dy = static_cast<float>(sdl.motion.yrel);
      return true;
    case SDL_MOUSEWHEEL: {
      event->kind = THostEvent::kWheel;
      // With a flipped wheel direction SDL hands over negated deltas. Multiplying by -1 undoes
      // that: a flipped y of -1 becomes 1.
      const float flip = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      // Synthetic events may fill only the integer deltas.
      float dx = sdl.wheel.preciseX != 0 ? sdl.wheel.preciseX : static_cast<float>(sdl.wheel.x);
      float dy = sdl.wheel.preciseY != 0 ? sdl.wheel.preciseY : static_cast<float>(sdl.wheel.y);
      event->dx = dx * flip;
      event->dy = dy * flip;
      event->x = static_cast<float>(sdl.wheel.mouseX);
      event->y = static_cast<float>(sdl.wheel.mouseY);
      return event->dx != 0 || event->dy != 0;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode key = sdl.key.keysym.sym;
      event->mods = TranslateSdlMods(sdl.key.keysym.mod);
      // Press and release of a modifier give the same kind, with no key; mods tells what is held.
      // This must come before TranslateSdlKey, whose 0 for modifiers would drop the event.
      if (IsModifierKey(key)) {
        event->kind = THostEvent::kFlagsChanged;
        return true;
      }
      event->kind = sdl.type == SDL_KEYDOWN ? THostEvent::kKeyDown : THostEvent::kKeyUp;
      event->key = TranslateSdlKey(key);
      return event->key != 0;
    }
    case SDL_TEXTINPUT:
      event->kind = THostEvent::kText;
      event->text = sdl.text.text;
      return !event->text.empty();
    case SDL_WINDOWEVENT:
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: event->kind = THostEvent::kFocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: event->kind = THostEvent::kFocusLost; return true;
        case SDL_WINDOWEVENT_CLOSE: event->kind = THostEvent::kCloseRequested; return true;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: event->kind = THostEvent::kScreenChanged; return true;
        // These three share one kind, since after each of them the window's content has to be
        // drawn again.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: event->kind = THostEvent::kExposed; return true;
        default: return false;
      }
    case SDL_DISPLAYEVENT:
      event->kind = THostEvent::kScreenChanged;
      return true;
    case SDL_QUIT:
      event->kind = THostEvent::kQuitRequested;
      return true;
    default:
      return false;
  }
}

namespace {

// Caps Lock and the mode key have no bit here, so a script that presses them leaves its modifier
// mask unchanged.
uint16_t ModifierOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT: return KMOD_LSHIFT;
    case SDLK_RSHIFT: return KMOD_RSHIFT;
    case SDLK_LCTRL: return KMOD_LCTRL;
    case SDLK_RCTRL: return KMOD_RCTRL;
    case SDLK_LALT: return KMOD_LALT;
    case SDLK_RALT: return KMOD_RALT;
    case SDLK_LGUI: return KMOD_LGUI;
    case SDLK_RGUI: return KMOD_RGUI;
    default: return 0;
  }
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, uint32_t windowId, uint16_t mods) {
  SDL_Event event;
  // Zeroing covers the fields not set below, among them repeat, so a scripted key does not count
  // as an auto-repeat.
  SDL_zero(event);
  event.type = type;
  event.key.windowID = windowId;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.mod = mods;
  return event;
}

}  // namespace

// Appends to events and leaves what is there. An unknown key or kind returns false with nothing
// appended and *mods unchanged.
bool MakeSdlEvents(const TScriptedEvent& scripted, uint32_t windowId, uint16_t* mods,
                   std::vector<SDL_Event>* events) {
  SDL_Event event;
  SDL_zero(event);
  const std::string& kind = scripted.kind;
  // The casts cut off the fraction: 10.7 becomes 10. The wheel keeps it in its precise deltas.
  const Sint32 x = static_cast<Sint32>(scripted.x), y = static_cast<Sint32>(scripted.y);
  if (kind == "move") {
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = x;
    event.motion.y = y;
  } else if (kind == "down" || kind == "up") {
    event.type = kind == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    // An arg other than "right" or "middle", an empty one included, means the left button.
    event.button.button = scripted.arg == "right" ? SDL_BUTTON_RIGHT
                          : scripted.arg == "middle" ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
    event.button.state = kind == "down" ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
  } else if (kind == "wheel") {
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.x = x;
    event.wheel.y = y;
    // A scroll of 0.5 leaves the integer delta at 0; TranslateSdlEvent then takes the 0.5 from
    // here.
    event.wheel.preciseX = scripted.x;
    event.wheel.preciseY = scripted.y;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  } else if (kind == "keydown" || kind == "keyup" || kind == "key") {
    const SDL_Keycode key = SDL_GetKeyFromName(scripted.arg.c_str());
    if (key == SDLK_UNKNOWN) return false;
    // "key" runs both this block and the next, a press and then a release. The modifier bit is set
    // before its own press and cleared before its own release. After "keydown" of Left Shift, a
    // "key" of A gives two events that both carry KMOD_LSHIFT, until "keyup" of Left Shift clears
    // it.
    if (kind != "keyup") {
      *mods = static_cast<uint16_t>(*mods | ModifierOf(key));
      events->push_back(KeyEvent(SDL_KEYDOWN, key, windowId, *mods));
    }
    if (kind != "keydown") {
      *mods = static_cast<uint16_t>(*mods & ~ModifierOf(key));
      events->push_back(KeyEvent(SDL_KEYUP, key, windowId, *mods));
    }
    return true;
  } else if (kind == "text") {
    event.type = SDL_TEXTINPUT;
    event.text.windowID = windowId;
    // SDL's text field is an array of fixed size, so longer text is cut to fit with its closing
    // null.
    SDL_strlcpy(event.text.text, scripted.arg.c_str(), sizeof(event.text.text));
  } else if (kind == "focus" || kind == "blur" || kind == "close") {
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = kind == "focus"  ? SDL_WINDOWEVENT_FOCUS_GAINED
                         : kind == "blur" ? SDL_WINDOWEVENT_FOCUS_LOST
                                          : SDL_WINDOWEVENT_CLOSE;
  } else if (kind == "quit") {
    event.type = SDL_QUIT;
  } else if (kind == "signal") {
    // What a terminal's Ctrl-C or a kill does, through the real handler;
    // KILL ends the process at once, as a power cut would.
    std::raise(scripted.arg == "INT" ? SIGINT : scripted.arg == "KILL" ? SIGKILL : SIGTERM);
    // True with nothing appended: the signal reaches the process directly, not through SDL's
    // queue.
    return true;
  } else {
    return false;
  }
  events->push_back(event);
  return true;
}

}  // namespace host
}  // namespace LS50

#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/base/rect.h"

namespace LS50 {

// Event types of TEvent.
enum : uint32_t {
  kEventQuitRequest = 0,
  kEventLeftMouseDown = 1,
  kEventOtherMouse = 2,  // param: kMouseParam...
  kEventLeftMouseUp = 3,
  kEventMouseMove = 4,
  kEventKeyDown = 7,  // param: engine key code
  kEventKeyUp = 8,
  kEventChar = 9,  // param: one UTF-16 code unit
  kEventActivate = 12,  // param: 1 active, 0 inactive
  kEventFullScreen = 13,  // param: 1 full screen (or switched), 0 left (or refused)
};

// Params of kEventOtherMouse. The wheel codes: 4/5 horizontal, 6/7 vertical.
enum : uint32_t {
  kMouseParamRightUp = 0,
  kMouseParamRightDown = 1,
  kMouseParamWheelRight = 4,  // horizontal, positive delta
  kMouseParamWheelLeft = 5,   // horizontal, negative delta
  kMouseParamWheelUp = 6,     // vertical, positive delta
  kMouseParamWheelDown = 7,   // vertical, negative delta
};

// Modifier bits of TEvent.
enum : uint32_t {
  kModShift = 1,
  kModControl = 2,
  kModOption = 4,
};

// Engine key codes. Printable keys give their character, ASCII letters
// upper-cased. The function keys' codes exist for key names and hot keys;
// the platform's input never produces them.
enum : int {
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEscape = 27,
  kKeyBackspace = 127,
  kKeyUp = 0xF700,
  kKeyDown = 0xF701,
  kKeyLeft = 0xF702,
  kKeyRight = 0xF703,
  kKeyDelete = 0xF728,
  kKeyPageUp = 0xF72C,
  kKeyPageDown = 0xF72D,
  kKeyShift = 0xF748,
  kKeyAlt = 0xF749,
  kKeyControl = 0xF74A,
  kKeyPaste = 0xFFFF,
  kKeyF1 = -100,
  kKeyF12 = -89,
};

// One input event, copied by value.
struct TEvent {
  uint32_t type = 0xFFFFFFFFu;
  uint32_t param = 0;
  TPoint point = TPoint(0, 0);
  uint32_t modifiers = 0;
  boost::shared_ptr<void> payload;
};

TEvent MakeTEvent(uint32_t type, uint32_t param, const TPoint& point, uint32_t modifiers);

}  // namespace LS50

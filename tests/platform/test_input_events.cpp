// Synthetic SDL events through the host translation and the input view, as
// the game's event callback sees them.

#include <SDL.h>

#include "platform/host/sdl_events.h"
#include "platform_fixture.h"

namespace {

using LS50::TEvent;

// Builds SDL events by hand, runs them through TranslateSdlEvent into a THostEvent, hands that to
// input->HandleHostEvent and compares what gathers in Events() with plain numbers. The builders
// zero the whole SDL_Event first, so a field that a test leaves out reads as 0. The table test
// runs its rows in order on one platform, so whatever input and platform remember carries over
// from row to row. The tests after it cover the pointer position, full screen, relative mouse,
// activation and a deleted platform.
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event Down(int x, int y, Uint8 button = SDL_BUTTON_LEFT) { return Mouse(SDL_MOUSEBUTTONDOWN, button, x, y); }
SDL_Event Up(int x, int y, Uint8 button = SDL_BUTTON_LEFT) { return Mouse(SDL_MOUSEBUTTONUP, button, x, y); }

// xrel and yrel stay 0 here; RelativeMouseCarriesDeltas sets them itself on the returned event.
SDL_Event Move(int x, int y) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// The scroll amounts go into wheel.x and wheel.y and the pointer position into mouseX and mouseY,
// so mixing up the pairs still compiles. The zeroed direction field is SDL_MOUSEWHEEL_NORMAL:
// positive dx is right and positive dy is up.
SDL_Event Wheel(int dx, int dy, int x, int y) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.x = dx;
  e.wheel.y = dy;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  return e;
}

// mod is the modifier state that this one event carries, and it is not worked out from key. A test
// must pass it on each event for which the modifier counts as held, and leave it out on the
// modifier's own release.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}
SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) { return Key(SDL_KEYDOWN, key, mod); }
SDL_Event KeyUp(SDL_Keycode key, Uint16 mod = KMOD_NONE) { return Key(SDL_KEYUP, key, mod); }

SDL_Event Text(const char* text) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_TEXTINPUT;
  // The text is copied into a fixed array inside the event. A longer string would be cut, possibly
  // in the middle of a UTF-8 sequence, so keep the test strings short.
  SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
  return e;
}

// The meaning of param depends on type. For 7 and 8 it is the key, for 9 one UTF-16 unit. For 2 it
// is 1 on a right press, 0 on its release, and 4, 5, 6 or 7 for the wheel going right, left, up or
// down.
struct Expected {
  uint32_t type, param;
  int x, y;
  uint32_t modifiers;
};

// output is the complete list in order, so an empty one states that the input must deliver
// nothing.
struct Case {
  const char* name;
  std::vector<SDL_Event> input;
  std::vector<Expected> output;
};

class InputEvents : public PlatformFixture {};

// A press made as a control-click is released as a right button too, even though Control is
// already up by then. Wheel(-2, 3) gives one event per axis, whatever the amount. Key events carry
// the capital letter (65) while the text event carries what was typed (97). Tab, enter, escape and
// backspace get their type 9 event without any text event. The bytes F0 9F 98 80 are U+1F600,
// which becomes the pair 0xD83D, 0xDE00.
TEST_F(InputEvents, SdlEventsBecomeGameEvents) {
  // Expected on both key-down and key-up of the left arrow, with no type 9 event between them.
  const uint32_t kLeft = 0xF702;
  const std::vector<Case> cases = {
      {"left click", {Down(10, 20), Up(11, 21)}, {{1, 0, 10, 20, 0}, {3, 0, 11, 21, 0}}},
      {"right button", {Down(5, 6, SDL_BUTTON_RIGHT), Up(5, 6, SDL_BUTTON_RIGHT)},
       {{2, 1, 5, 6, 0}, {2, 0, 5, 6, 0}}},
      {"control-click is a right click",
       {KeyDown(SDLK_LCTRL, KMOD_LCTRL), Down(7, 8), KeyUp(SDLK_LCTRL), Up(7, 8)},
       {{2, 1, 7, 8, 0}, {2, 0, 7, 8, 0}}},
      {"middle button gives nothing", {Down(1, 1, SDL_BUTTON_MIDDLE), Up(1, 1, SDL_BUTTON_MIDDLE)}, {}},
      {"move", {Move(1023, 767)}, {{4, 0, 1023, 767, 0}}},
      {"wheel: horizontal first, then vertical", {Wheel(1, -1, 30, 40)}, {{2, 4, 30, 40, 0}, {2, 7, 30, 40, 0}}},
      {"wheel left and up", {Wheel(-2, 3, 0, 0)}, {{2, 5, 0, 0, 0}, {2, 6, 0, 0, 0}}},
      {"letter and its text", {KeyDown(SDLK_a), Text("a"), KeyUp(SDLK_a)},
       {{7, 65, 0, 0, 0}, {9, 97, 0, 0, 0}, {8, 65, 0, 0, 0}}},
      {"shifted letter",
       {KeyDown(SDLK_LSHIFT, KMOD_LSHIFT), KeyDown(SDLK_a, KMOD_LSHIFT), Text("A"), KeyUp(SDLK_a, KMOD_LSHIFT),
        KeyUp(SDLK_LSHIFT)},
       {{7, 65, 0, 0, 1}, {9, 65, 0, 0, 1}, {8, 65, 0, 0, 1}}},
      {"control and option modifiers",
       {KeyDown(SDLK_LCTRL, KMOD_LCTRL | KMOD_LALT), KeyDown(SDLK_TAB, KMOD_LCTRL | KMOD_LALT), KeyUp(SDLK_LCTRL)},
       {{7, 9, 0, 0, 6}, {9, 9, 0, 0, 6}}},
      {"function key gives nothing", {KeyDown(SDLK_F5), KeyUp(SDLK_F5)}, {}},
      {"home gives nothing", {KeyDown(SDLK_HOME), KeyUp(SDLK_HOME)}, {}},
      {"arrow: key events, no character", {KeyDown(SDLK_LEFT), KeyUp(SDLK_LEFT)},
       {{7, kLeft, 0, 0, 0}, {8, kLeft, 0, 0, 0}}},
      {"forward delete and page keys", {KeyDown(SDLK_DELETE), KeyDown(SDLK_PAGEUP), KeyDown(SDLK_PAGEDOWN)},
       {{7, 0xF728, 0, 0, 0}, {7, 0xF72C, 0, 0, 0}, {7, 0xF72D, 0, 0, 0}}},
      {"enter", {KeyDown(SDLK_RETURN), KeyUp(SDLK_RETURN)}, {{7, 13, 0, 0, 0}, {9, 13, 0, 0, 0}, {8, 13, 0, 0, 0}}},
      {"escape", {KeyDown(SDLK_ESCAPE)}, {{7, 27, 0, 0, 0}, {9, 27, 0, 0, 0}}},
      {"backspace", {KeyDown(SDLK_BACKSPACE)}, {{7, 127, 0, 0, 0}, {9, 127, 0, 0, 0}}},
      {"alt-enter switches to full screen, its key-up is swallowed",
       {KeyDown(SDLK_LALT, KMOD_LALT), KeyDown(SDLK_RETURN, KMOD_LALT), KeyUp(SDLK_RETURN, KMOD_LALT),
        KeyUp(SDLK_LALT)},
       {{13, 1, 0, 0, 0}}},
      {"typed text beyond ASCII, as UTF-16 units", {Text("\xC3\xA9\xF0\x9F\x98\x80")},
       {{9, 0xE9, 0, 0, 0}, {9, 0xD83D, 0, 0, 0}, {9, 0xDE00, 0, 0, 0}}},
      {"command-m is swallowed with its key-up", {KeyDown(SDLK_m, KMOD_LGUI), KeyUp(SDLK_m)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Events().clear();
    for (const SDL_Event& sdl : c.input) {
      LS50::host::THostEvent event;
      // An event can be dropped at either stage: by the translation returning false, or by the
      // input view keeping it to itself. The table does not tell the two apart.
      if (LS50::host::TranslateSdlEvent(sdl, &event)) input->HandleHostEvent(event);
    }
    // This has to be an ASSERT: with fewer events than expected, the loop below would index past
    // the end of Events().
    ASSERT_EQ(c.output.size(), Events().size());
    for (size_t i = 0; i < c.output.size(); ++i) {
      SCOPED_TRACE(i);
      const TEvent& got = Events()[i];
      EXPECT_EQ(c.output[i].type, got.type);
      EXPECT_EQ(c.output[i].param, got.param);
      EXPECT_EQ(c.output[i].x, got.point.x);
      EXPECT_EQ(c.output[i].y, got.point.y);
      EXPECT_EQ(c.output[i].modifiers, got.modifiers);
      EXPECT_FALSE(got.payload);
    }
    // The alt-enter row leaves the platform in full screen, and the rows after it expect a window.
    // Events raised by switching back are dropped by the clear at the start of the next row.
    if (platform->IsFullScreen()) platform->SetFullScreen(false);
  }
}

TEST_F(InputEvents, AltEnterIsReportedAtThePointer) {
  // A key event has no position of its own, so the point must come from the host's pointer. 300.6
  // tells cutting off (300) from rounding (301).
  host.mouseX = 300.6f;
  host.mouseY = 200.2f;
  LS50::host::THostEvent event;
  ASSERT_TRUE(LS50::host::TranslateSdlEvent(KeyDown(SDLK_RETURN, KMOD_LALT), &event));
  input->HandleHostEvent(event);
  ASSERT_EQ(1u, Events().size());
  EXPECT_EQ(13u, Events()[0].type);
  EXPECT_EQ(300, Events()[0].point.x);
  EXPECT_EQ(200, Events()[0].point.y);
  EXPECT_EQ(0u, Events()[0].modifiers);
}

TEST_F(InputEvents, AltEnterRefusedWithoutAFullScreenMode) {
  // With only this mode on offer the switch fails. A type 13 event still goes out, with param 0
  // because the window stays as it was.
  host.modes = {{800, 600, 32}};
  for (const SDL_Event& sdl : {KeyDown(SDLK_RETURN, KMOD_LALT)}) {
    LS50::host::THostEvent event;
    ASSERT_TRUE(LS50::host::TranslateSdlEvent(sdl, &event));
    input->HandleHostEvent(event);
  }
  ASSERT_EQ(1u, Events().size());
  EXPECT_EQ(13u, Events()[0].type);
  EXPECT_EQ(0u, Events()[0].param);
  EXPECT_FALSE(platform->IsFullScreen());
  EXPECT_FALSE(host.fullScreen);
}

TEST_F(InputEvents, CommandTabLeavesFullScreenUntilTheNextActivation) {
  // Activation is sent only when it changes, so the window has to be active first for the later
  // resign to count.
  LS50::TWindowDelegate::windowDidBecomeKey();
  ASSERT_TRUE(platform->SetFullScreen(true));
  Events().clear();
  for (const SDL_Event& sdl : {KeyDown(SDLK_TAB, KMOD_LGUI), KeyUp(SDLK_TAB, KMOD_LGUI)}) {
    LS50::host::THostEvent event;
    // Both key events pass the translation; it is HandleHostEvent that keeps them from the game,
    // as no type 7 or 8 shows up below.
    ASSERT_TRUE(LS50::host::TranslateSdlEvent(sdl, &event));
    input->HandleHostEvent(event);
  }
  EXPECT_FALSE(platform->IsFullScreen());
  EXPECT_TRUE(host.minimized);
  LS50::TWindowDelegate::windowDidResignKey();
  LS50::TWindowDelegate::windowDidBecomeKey();
  EXPECT_TRUE(platform->IsFullScreen());
  std::vector<std::pair<uint32_t, uint32_t>> got;
  for (const TEvent& e : Events()) got.push_back({e.type, e.param});
  // 13 with 0 is command-tab leaving full screen, and 12 with 0 the resign. On return the
  // activation (12, 1) comes before the full-screen report (13, 1).
  EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{13, 0}, {12, 0}, {12, 1}, {13, 1}}), got);
}

TEST_F(InputEvents, RelativeMouseCarriesDeltas) {
  data->SetRelativeMouse(true);
  SDL_Event move = Move(500, 400);
  move.motion.xrel = -3;
  move.motion.yrel = 4;
  // In relative mode the move reports its deltas instead of 500, 400, and the press, which has no
  // delta, reports 0, 0.
  for (const SDL_Event& sdl : {move, Down(500, 400)}) {
    LS50::host::THostEvent event;
    ASSERT_TRUE(LS50::host::TranslateSdlEvent(sdl, &event));
    input->HandleHostEvent(event);
  }
  ASSERT_EQ(2u, Events().size());
  EXPECT_EQ(-3, Events()[0].point.x);
  EXPECT_EQ(4, Events()[0].point.y);
  EXPECT_EQ(0, Events()[1].point.x);
  EXPECT_EQ(0, Events()[1].point.y);
}

TEST_F(InputEvents, CloseBoxAsksTheGameAndActivationIsSentOnce) {
  EXPECT_FALSE(LS50::TWindowDelegate::windowShouldClose());
  LS50::TWindowDelegate::windowDidBecomeKey();
  LS50::TWindowDelegate::windowDidBecomeKey();
  LS50::TWindowDelegate::windowDidResignKey();
  ASSERT_EQ(3u, Events().size());
  EXPECT_EQ(0u, Events()[0].type);
  EXPECT_EQ(12u, Events()[1].type);
  EXPECT_EQ(1u, Events()[1].param);
  EXPECT_EQ(12u, Events()[2].type);
  EXPECT_EQ(0u, Events()[2].param);
  platform->Quit();
  // Once the quit flag is set the window may close, and the game is not asked again: the count
  // stays at 3.
  EXPECT_TRUE(LS50::TWindowDelegate::windowShouldClose());
  EXPECT_EQ(3u, Events().size());
}

TEST_F(InputEvents, NothingBeforeThePlatformExists) {
  delete platform;
  // Deleting a null pointer later does nothing, whereas deleting the old one again would be
  // undefined.
  platform = nullptr;
  LS50::host::THostEvent event;
  // Translation works without a platform; it is the delivery that must drop the event.
  ASSERT_TRUE(LS50::host::TranslateSdlEvent(Down(1, 1), &event));
  input->HandleHostEvent(event);
  EXPECT_TRUE(Events().empty());
}

}  // namespace

// Input routing through the window manager, hot keys and default buttons,
// destruction inside a handler, and which layers a frame draws.
#include <gtest/gtest.h>

#include "ui/button.h"
#include "ui/window_renderer.h"
#include "window_test_util.h"

using namespace LS50;

namespace {
// Event codes for the first argument of bed.Send. For key events the fourth argument is the key or
// character and the fifth, where given, the modifier bits.
enum { kEvDown = 1, kEvUp = 3, kEvMove = 4, kEvKeyDown = 7, kEvChar = 9 };
}

TEST(MouseRoute, DeepestWindowFirstThenParentWhenUnhandled) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TModalWindow* modal = bed.Push("m");
  TProbeWindow* outer = new TProbeWindow(&log, "outer");
  Place(modal, outer, 100, 100, 200, 200);
  TProbeWindow* inner = new TProbeWindow(&log, "inner");
  Place(outer, inner, 10, 20, 50, 50);
  outer->mHandleMouse = true;
  // The inner window's corner lies at 100 + 10, 100 + 20 on the screen, so the point 115,125 is
  // 5,5 for it and 15,25 for the outer one.
  bed.Send(kEvDown, 115, 125);
  // Points arrive in each window's own coordinates.
  std::vector<std::string> want = {"inner:down@5,5", "outer:down@15,25"};
  EXPECT_EQ(log, want);
  // The hovered window is the deepest one under the pointer, even though its parent handled the
  // event.
  EXPECT_EQ(bed.manager->GetHovered(), inner);
}

TEST(MouseRoute, UnhandledEventFallsToTheSiblingBelow) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TModalWindow* modal = bed.Push("m");
  TProbeWindow* below = new TProbeWindow(&log, "below");
  Place(modal, below, 0, 0, 100, 100);
  TProbeWindow* deep = new TProbeWindow(&log, "deep");
  Place(below, deep, 40, 40, 20, 20);
  TProbeWindow* top = new TProbeWindow(&log, "top");  // added last: in front
  Place(modal, top, 0, 0, 100, 100);
  deep->mHandleMouse = true;
  // The front window declines and has no children, so the event goes to the sibling behind it,
  // again deepest first. The child at 40,40 sees 50,50 as 10,10 and handles it, which is why its
  // parent, "below", is missing from the log.
  bed.Send(kEvDown, 50, 50);
  std::vector<std::string> want = {"top:down@50,50", "deep:down@10,10"};
  EXPECT_EQ(log, want);
}

// A stack of overlapping siblings that all pass the event on: each is
// offered it once, front to back (hidden ones and ones off the point
// skipped, children before their parent), then the dialog. A sibling
// removed by a handler on the way is not offered it.
TEST(MouseRoute, EventFallsThroughAStackOfSiblingsInOrder) {
  for (bool removeOne : {false, true}) {
    TWindowTestBed bed;
    std::vector<std::string> log;
    TModalWindow* modal = bed.Push("m");
    std::vector<TProbeWindow*> stack;
    const char* names[] = {"s5", "s4", "s3", "s2", "s1", "s0"};  // s0 ends in front
    for (const char* name : names) {
      stack.push_back(new TProbeWindow(&log, name));
      Place(modal, stack.back(), 0, 0, 100, 100);
    }
    // The index runs against the names: stack[0] is s5, stack[3] is s2 and stack[4] is s1.
    stack[1]->SetPosition(200, 200);  // s4 is not under the point
    stack[2]->ClearFlags(kWindowVisible);  // s3 is hidden
    TProbeWindow* child = new TProbeWindow(&log, "s2child");
    Place(stack[3], child, 40, 40, 20, 20);
    // Being static, the pointer can be used in the handler below without a capture. It is set anew
    // in each round, and null there means that nothing is removed.
    static TProbeWindow* sRemoved;
    sRemoved = removeOne ? stack[3] : nullptr;
    stack[4]->mOnEvent = [](TProbeWindow* self) {  // s1 removes s2
      if (sRemoved) self->GetParent()->RemoveChild(sRemoved);
    };
    bed.Send(kEvDown, 50, 50);
    std::vector<std::string> want = {"s0:down@50,50", "s1:down@50,50"};
    if (!removeOne) {
      want.push_back("s2child:down@10,10");
      want.push_back("s2:down@50,50");
    }
    want.push_back("s5:down@50,50");
    EXPECT_EQ(log, want) << (removeOne ? "with s2 removed" : "all in place");
    // RemoveChild took the window out of the tree without deleting it, so the test has to delete
    // it itself.
    if (removeOne) delete stack[3];
  }
}

TEST(MouseRoute, TrackingWindowGetsEventsFirstAndKeepsThemOutside) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TModalWindow* modal = bed.Push("m");
  TProbeWindow* tracker = new TProbeWindow(&log, "tracker");
  Place(modal, tracker, 0, 0, 10, 10);
  TProbeWindow* other = new TProbeWindow(&log, "other");
  Place(modal, other, 500, 500, 10, 10);
  tracker->mHandleMouse = true;
  tracker->SetMouseTracking(true);
  // The point lies inside "other" and far outside the 10 by 10 tracker. Since the tracker handles
  // the move, "other" is not offered it and leaves no entry.
  bed.Send(kEvMove, 505, 505);
  // One leave, then the move anyway (it stays in the list: a drag capture).
  std::vector<std::string> want = {"tracker:leave", "tracker:move@505,505"};
  EXPECT_EQ(log, want);
}

TEST(MouseRoute, UnhandledReleasePostsMouseUp) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  bed.manager->PushModal(new TProbeModal(&log));
  bed.Send(kEvDown, 10, 10);
  // An unhandled press posts nothing; the release does. The log is read without an Update in
  // between, unlike in ClickThroughTheRouterPostsButtonPress, where a tracking window takes the
  // event.
  EXPECT_TRUE(log.empty());
  bed.Send(kEvUp, 10, 10);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "modal:msg4:mouse:up");
}

TEST(KeyRoute, KeysGoToTheFocusWindow) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TProbeModal* modal = new TProbeModal(&log);
  bed.manager->PushModal(modal);
  TProbeWindow* edit = new TProbeWindow(&log, "edit");
  Place(modal, edit, 0, 0, 10, 10);
  TProbeWindow* other = new TProbeWindow(&log, "other");
  Place(modal, other, 20, 0, 10, 10);
  edit->mHandleKeys = true;
  bed.manager->SetFocus(edit);
  // The pointer position given with the key lies inside "other", yet the key goes to the focus
  // window: focus decides, not position. 'A' is logged as its code, 65.
  bed.Send(kEvKeyDown, 25, 5, 'A');
  std::vector<std::string> want = {"edit:key65"};
  EXPECT_EQ(log, want);
}

TEST(KeyRoute, UnhandledKeyDownPostsItsName) {
  struct Case {
    int key;
    const char* name;
  };
  // Character keys, the carriage return among them, are posted as "raw:" with the character
  // itself, while the negative code is posted as "key:" with a name.
  const Case cases[] = {{'a', "raw:a"}, {13, "raw:\r"}, {-100, "key:F1"}};
  for (const Case& c : cases) {
    TWindowTestBed bed;
    std::vector<std::string> log;
    TProbeModal* modal = new TProbeModal(&log);
    bed.manager->PushModal(modal);
    TProbeWindow* focus = new TProbeWindow(&log, "focus");
    Place(modal, focus, 0, 0, 10, 10);
    bed.manager->SetFocus(focus);
    // The cast makes the negative key fit the unsigned argument: -100 travels as 4294967196 and
    // must still be recognised as F1.
    bed.Send(kEvKeyDown, 0, 0, static_cast<uint32_t>(c.key));
    ASSERT_EQ(log.size(), 3u) << c.key;  // focus, its parent, then the posted message
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and whatever follows the key's name is ignored.
    EXPECT_EQ(log[2].rfind(std::string("modal:msg4:") + c.name, 0), 0u) << c.key;
  }
}

TEST(KeyRoute, WithoutFocusTheTopModalGetsTheKeyAndNoMessage) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  bed.manager->PushModal(new TProbeModal(&log));
  // Pushing a layer gives it the focus, so the focus has to be taken away again. With one, an
  // unhandled key posts a message, as in UnhandledKeyDownPostsItsName; here the log must stay
  // empty.
  bed.manager->SetFocus(nullptr);
  bed.Send(kEvKeyDown, 0, 0, 'Q');
  EXPECT_TRUE(log.empty());
}

TEST(Destruction, WindowDestroyedInItsOwnHandlerGoesOneFrameLater) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TModalWindow* modal = bed.Push("m");
  int destroyed = 0;
  TProbeWindow* self = new TProbeWindow(&log, "self");
  self->mDestroyed = &destroyed;
  // The handler runs on the very window it gives up. Deleting it on the spot would leave the rest
  // of its event handling working on freed memory, so the manager puts the delete off until the
  // next update.
  self->mOnEvent = [](TProbeWindow* w) {
    w->GetParent()->RemoveChild(w);
    TWindowManager::GetInstance()->SafeDestroyWindow(w);
  };
  Place(modal, self, 0, 0, 10, 10);
  bed.Send(kEvDown, 5, 5);
  EXPECT_EQ(destroyed, 0);
  // The window still exists here, but the manager must already have let go of it as hovered, or
  // the pointer would dangle after the update.
  EXPECT_EQ(bed.manager->GetHovered(), nullptr);
  bed.manager->Update();
  EXPECT_EQ(destroyed, 1);
  bed.Send(kEvDown, 5, 5);  // nothing left there to touch
  EXPECT_EQ(log.size(), 1u);
}

namespace {
// A button that counts its presses.
struct TCountingAction : TButton::Action {
  // The count belongs to the test, which keeps no pointer to the action once the button has it, so
  // presses are read through the test's own variable.
  explicit TCountingAction(int* count) : mCount(count) {}
  void Do(TButton*) override { ++*mCount; }
  int* mCount;
};

// Builds a named button with a counting action. Each one starts as a 10 by 10 box at its parent's
// corner, so buttons made in the same parent overlap; a test that clicks one by position moves it
// first. Hot keys find a button by the name given here.
TButton* MakeButton(TWindow* parent, const char* name, int* count, uint32_t flags = 0) {
  TButton* b = new TButton;
  b->SetName(name);
  b->SetAction(new TCountingAction(count));
  Place(parent, b, 0, 0, 10, 10);
  b->AddFlags(flags);
  return b;
}
}  // namespace

TEST(HotKeys, CanonicalText) {
  // Modifiers come out in a fixed order, shift before ctrl, "Control" is shortened to "ctrl", and
  // a single letter becomes a capital. The name "f4" keeps its case, and a lone "@" stays as it
  // is.
  const std::pair<const char*, const char*> cases[] = {
      {"ctrl-shift-s", "shift-ctrl-S"}, {"Control-S", "ctrl-S"}, {"@x", "@X"},
      {"alt-f4", "alt-f4"},             {"q", "Q"},              {"@", "@"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(TModalWindow::NormalizeHotKey(c.first).c_str(), c.second) << c.first;
  }
}

TEST(HotKeys, PressTheirButtonAndSwallowTheCharacter) {
  TWindowTestBed bed;
  TModalWindow* modal = bed.Push("m");
  int presses = 0;
  MakeButton(modal, "save", &presses);
  str key = "Control-S";
  // SetHotKey writes the canonical text back into its argument, which is why a str variable is
  // passed and not a literal.
  modal->SetHotKey(key, "save");
  EXPECT_STREQ(key.c_str(), "ctrl-S");
  str any = "@q";
  modal->SetHotKey(any, "save");
  // Modifier bit 2 stands for ctrl, so this matches "ctrl-S". The same key sent further down with
  // no modifiers must not press the button, as a hot key without "@" needs its exact modifiers.
  bed.Send(kEvKeyDown, 0, 0, 'S', 2);
  EXPECT_EQ(presses, 1);
  // A key press is followed by its character. Once the key has been used as a hot key, that
  // character must not arrive as typed text as well.
  bed.Send(kEvChar, 0, 0, 's', 2);  // swallowed
  bed.Send(kEvKeyDown, 0, 0, 'Q', 1 | 4);  // "@" keys ignore modifiers
  EXPECT_EQ(presses, 2);
  bed.Send(kEvKeyDown, 0, 0, 'S', 0);
  EXPECT_EQ(presses, 2);
  // A named key registered with "@" fires with any modifiers too.
  str escape = "@Escape";
  modal->SetHotKey(escape, "save");
  bed.Send(kEvKeyDown, 0, 0, 27, 2);
  EXPECT_EQ(presses, 3);
  // The flag is static and outlives the bed. The last hot key was not followed by a character, so
  // the flag would otherwise carry over and swallow the first character of a later test.
  TWindow::sSwallowNextChar = false;
}

TEST(HotKeys, MissingButtonLogsAndStillCounts) {
  TWindowTestBed bed;
  TModalWindow* modal = bed.Push("m");
  str key = "x";
  modal->SetHotKey(key, "nobody");
  testing::internal::CaptureStderr();
  // The key counts as handled although no button has that name, so the mistake shows in the log
  // and not in the result. The key was registered as "x" and matches 'X' because registering it
  // made it a capital.
  EXPECT_TRUE(modal->OnKeyDown('X', 0));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Hot key button not found. Button:'nobody'"),
            std::string::npos);
  TWindow::sSwallowNextChar = false;
}

TEST(DefaultButton, EnterAndEscapePressDefaultAndCancel) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TProbeModal* modal = new TProbeModal(&log);
  bed.manager->PushModal(modal);
  int ok = 0, cancel = 0;
  MakeButton(modal, "ok", &ok, kWindowDefaultButton);
  MakeButton(modal, "cancel", &cancel, kWindowCancelButton);
  // Enter and Escape are sent here as characters 13 and 27, not as key-down events. Two separate
  // counters show that each character pressed its own button and not the other's.
  bed.Send(kEvChar, 0, 0, 13);
  bed.Send(kEvChar, 0, 0, 27);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 1);
}

TEST(DefaultButton, HiddenDefaultSendsDefaultAction) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TProbeModal* modal = new TProbeModal(&log);
  bed.manager->PushModal(modal);
  int ok = 0;
  TButton* b = MakeButton(modal, "ok", &ok, kWindowDefaultButton);
  // A hidden default button is not pressed. The dialog gets message 2 with an empty name in its
  // place, so Enter still reaches it.
  b->ClearFlags(kWindowVisible);
  bed.Send(kEvChar, 0, 0, 13);
  EXPECT_EQ(ok, 0);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "modal:msg2:");
}

TEST(Buttons, ClickThroughTheRouterPostsButtonPress) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TProbeModal* modal = new TProbeModal(&log);
  bed.manager->PushModal(modal);
  int presses = 0;
  TButton* b = MakeButton(modal, "go", &presses);
  // The button now covers 100 to 110 both ways, so 105,105 is inside it and the later release at
  // 300,300 is well outside.
  b->SetPosition(100, 100);
  bed.Send(kEvDown, 105, 105);
  bed.Send(kEvUp, 105, 105);
  EXPECT_EQ(presses, 1);
  bed.manager->Update();  // a tracking window's event ends the route: delivery comes next
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "modal:msg3:go");
  // Released outside: no click.
  bed.Send(kEvDown, 105, 105);
  bed.Send(kEvUp, 300, 300);
  EXPECT_EQ(presses, 1);
}

TEST(Buttons, CloseButtonPopsItsDialog) {
  TWindowTestBed bed;
  TModalWindow* dialog = bed.Push("dialog");
  TButton* close = new TButton;
  close->SetName("close");
  Place(dialog, close, 10, 10, 20, 20);
  // The button has no action of its own, so closing the dialog comes from this flag alone.
  close->AddFlags(kWindowCloseButton);
  bed.Send(kEvDown, 15, 15);
  bed.Send(kEvUp, 15, 15);
  testing::internal::CaptureStderr();  // its press message finds no script
  bed.manager->Update();
  testing::internal::GetCapturedStderr();
  // The press is handled in the update, after which the screen is the top layer again. The further
  // update below gives the popped dialog's put-off destruction a pass before the bed goes.
  EXPECT_EQ(bed.manager->GetTopModal(), bed.screen);
  bed.manager->Update();
}

namespace {
// Installs a renderer that draws nothing but records its fills, for as long as the object lives.
// Tests declare it before the bed, so that it is destroyed after the bed and its windows.
struct TDrawCount {
  THeadlessWindowRenderer renderer;
  TDrawCount() {
    TWindowRenderer::Install(&renderer);
    renderer.mRecordFills = true;
  }
  // The renderer is a member and goes away with this object, so the global pointer to it has to be
  // cleared first.
  ~TDrawCount() { TWindowRenderer::Install(nullptr); }
};
// Makes one fill per draw, so the number of recorded fills tells how many of these windows were
// drawn.
struct TFillWindow : TWindow {
  void Draw() override { TWindowRenderer::Get()->FillRect(GetClientRect(), TColor(1, 0, 0, 1)); }
};
}  // namespace

TEST(DrawFrame, LayersBelowAnOpaqueFullScreenLayerAreSkipped) {
  TDrawCount draw;
  TWindowTestBed bed;
  // This window lies in the bottom layer. If that layer were drawn in spite of the cover, its fill
  // would raise the count below from 2 to 3.
  Place(bed.screen, new TFillWindow, 0, 0, 10, 10);
  TModalWindow* game = bed.Push("game");
  TWindow* cover = new TFillWindow;
  cover->AddFlags(kWindowOpaque);
  Place(game, cover, 0, 0, 1024, 768);
  TModalWindow* dialog = bed.Push("dialog");
  dialog->SetSize(100, 100);
  Place(dialog, new TFillWindow, 5, 5, 10, 10);
  bed.manager->DrawFrame();
  ASSERT_EQ(draw.renderer.mFills.size(), 2u);  // the cover and the dialog's window
  // Layers are drawn from the bottom up, so the cover's fill has index 0 and the dialog's window,
  // placed at 5,5, has index 1.
  EXPECT_EQ(draw.renderer.mFills[1].rect.left, 5);
  // Subtrees outside the clip rectangle are skipped.
  draw.renderer.mFills.clear();
  // At x 2000 the window is outside both the 100 wide dialog and the 1024 wide screen, so the next
  // frame must again give 2 fills.
  Place(dialog, new TFillWindow, 2000, 0, 10, 10);
  bed.manager->DrawFrame();
  EXPECT_EQ(draw.renderer.mFills.size(), 2u);
}

TEST(DrawFrame, PopDuringDrawStopsTheRemainingLayers) {
  TDrawCount draw;
  TWindowTestBed bed;
  struct TPopper : TWindow {
    // The screen's layer is drawn before the dialog's, so this pop changes the stack while the
    // frame is still walking it. The walk must not go on to the layer that has just been taken
    // off.
    void Draw() override { TWindowManager::GetInstance()->PopModal(); }
  };
  Place(bed.screen, new TPopper, 0, 0, 10, 10);
  TModalWindow* dialog = bed.Push("dialog");
  Place(dialog, new TFillWindow, 0, 0, 10, 10);
  bed.manager->DrawFrame();
  // Only the screen's own clearing fill: the dialog is not drawn.
  ASSERT_EQ(draw.renderer.mFills.size(), 1u);
  EXPECT_EQ(draw.renderer.mFills[0].rect, TRect(0, 0, 1024, 768));
  // The update carries out the dialog's destruction, which the pop had put off.
  bed.manager->Update();
}

TEST(DrawFrame, ActivationEventChangesNothing) {
  TWindowTestBed bed;
  TModalWindow* m = bed.Push("m");
  bed.Send(12, 0, 0, 1);
  EXPECT_EQ(bed.manager->GetTopModal(), m);
  EXPECT_EQ(bed.manager->GetFocus(), m);
}

TEST(MouseRoute, WalkResumesAtTheSameWindowWhenTheListChanges) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TModalWindow* modal = bed.Push("m");
  // The first tracker leaves the list while it handles the event; the walk
  // then goes on with the window that took its place.
  TProbeWindow* first = new TProbeWindow(&log, "first");
  first->mOnEvent = [](TProbeWindow* w) { w->SetMouseTracking(false); };
  TProbeWindow* second = new TProbeWindow(&log, "second");
  second->mHandleMouse = true;
  Place(modal, first, 0, 0, 100, 100);
  Place(modal, second, 0, 0, 100, 100);
  first->SetMouseTracking(true);
  second->SetMouseTracking(true);
  // Had the walk simply stepped on by index, it would have missed a window: once the first tracker
  // leaves, the second moves from place 1 to place 0. The second handles the move, so it appears
  // once and is not offered the event again by position.
  bed.Send(kEvMove, 10, 10);
  std::vector<std::string> want = {"first:move@10,10", "second:move@10,10"};
  EXPECT_EQ(log, want);
}

TEST(MouseRoute, HidingATrackedWindowTellsItThePointerLeft) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TModalWindow* modal = bed.Push("m");
  TProbeWindow* w = new TProbeWindow(&log, "w");
  Place(modal, w, 0, 0, 10, 10);
  w->SetMouseTracking(true);
  // No event is sent in this test: clearing the flag is itself what tells the window. Once hidden
  // it is passed over by the routing and might otherwise keep showing its hover.
  w->ClearFlags(kWindowVisible);
  std::vector<std::string> want = {"w:leave"};
  EXPECT_EQ(log, want);
}

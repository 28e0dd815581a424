// The window manager's modal stack, messages and deferred destruction.
#include <gtest/gtest.h>

#include <algorithm>

#include "script_bed.h"
#include "window_test_util.h"

using namespace LS50;

TEST(ModalStack, PopByHexIdTakesThatLayerAndEverythingAbove) {
  TWindowTestBed bed;
  TModalWindow* a = bed.Push("a");
  TModalWindow* b = bed.Push("b");
  bed.Push("c");
  EXPECT_EQ(bed.manager->GetModalStack().size(), 4u);
  EXPECT_EQ(b->GetParent(), a);  // each layer is a child of the one below
  bed.manager->DoPopModal(b->GetHexId());
  EXPECT_EQ(bed.manager->GetTopModal(), a);
  EXPECT_EQ(bed.manager->GetFocus(), a);
  // By name, and a name that matches nothing pops nothing.
  bed.manager->DoPopModal("nothing");
  EXPECT_EQ(bed.manager->GetTopModal(), a);
  bed.manager->DoPopModal("a");
  EXPECT_EQ(bed.manager->GetTopModal(), bed.screen);
}

TEST(ModalStack, ClocksPauseUnderAnotherLayer) {
  TWindowTestBed bed;
  TModalWindow* a = bed.Push("a");
  EXPECT_FALSE(a->GetModalClock()->IsPaused());
  TModalWindow* b = bed.Push("b");
  EXPECT_TRUE(a->GetModalClock()->IsPaused());
  bed.manager->DoPopModal(b->GetHexId());
  EXPECT_FALSE(a->GetModalClock()->IsPaused());
}

// A layer raised over two pushed after it: it is on top with the focus and
// a running clock, the other two keep their order under it, and popping it
// leaves them as they were pushed.
TEST(ModalStack, ARaisedLayerComesOverTheLayersPushedAfterIt) {
  TWindowTestBed bed;
  TModalWindow* notice = bed.Push("notice");
  TModalWindow* b = bed.Push("b");
  TModalWindow* c = bed.Push("c");
  bed.manager->RaiseModal(notice);
  const std::list<TModalWindow*> order = {notice, c, b, bed.screen};
  EXPECT_EQ(bed.manager->GetModalStack(), order);
  EXPECT_EQ(notice->GetParent(), c);
  EXPECT_EQ(c->GetParent(), b);
  EXPECT_EQ(b->GetParent(), bed.screen);
  EXPECT_EQ(bed.manager->GetFocus(), notice);
  EXPECT_FALSE(notice->GetModalClock()->IsPaused());
  EXPECT_TRUE(c->GetModalClock()->IsPaused());
  bed.manager->RaiseModal(notice);  // on top already: nothing changes
  EXPECT_EQ(bed.manager->GetModalStack(), order);
  bed.manager->DoPopModal(notice->GetHexId());
  EXPECT_EQ(bed.manager->GetTopModal(), c);
  EXPECT_FALSE(c->GetModalClock()->IsPaused());
  bed.manager->DoPopModal("b");
  EXPECT_EQ(bed.manager->GetTopModal(), bed.screen);
}

// The main script's current window follows the top layer when a layer is
// raised, as after a push or a pop: a script's window calls must reach the
// layer the player sees, not the one it now covers.
TEST(ModalStack, ARaisedLayerIsTheScriptsCurrentWindow) {
  TScriptDialogBed bed;
  auto push = [&](const char* name) {
    TModalWindow* modal = new TModalWindow;
    modal->SetName(name);
    bed.manager->PushModal(modal);
    return modal;
  };
  TModalWindow* notice = push("notice");
  push("b");
  EXPECT_NE(bed.script->GetCurrentWindow(), notice);
  bed.manager->RaiseModal(notice);
  EXPECT_EQ(bed.manager->GetTopModal(), notice);
  EXPECT_EQ(bed.script->GetCurrentWindow(), notice);
}

// A layer pushed without a width takes the size of the layer it goes on;
// one with a width keeps its own. The layer below is not the screen's
// size, so that a fixed default could not pass for it.
TEST(ModalStack, ALayerWithoutWidthTakesItsParentsSize) {
  TWindowTestBed bed;
  TModalWindow* below = bed.Push("below");
  below->SetSize(400, 300);
  TModalWindow* open = bed.Push("open");
  EXPECT_EQ(open->GetWidth(), 400);
  EXPECT_EQ(open->GetHeight(), 300);
  TModalWindow* sized = new TModalWindow;
  sized->SetSize(200, 100);
  bed.manager->PushModal(sized);
  EXPECT_EQ(sized->GetWidth(), 200);
  EXPECT_EQ(sized->GetHeight(), 100);
}

// A layer opened over windows that showed a hover without tracking the
// pointer (a move they left unhandled passes on to the windows below) takes
// the pointer: each window under it is told it is left, the others not.
TEST(ModalStack, ALayerPushedOverThePointerLeavesTheWindowsUnderIt) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TModalWindow* menu = bed.Push("menu");
  Place(menu, new TProbeWindow(&log, "below"), 0, 0, 400, 300);
  Place(menu, new TProbeWindow(&log, "above"), 50, 50, 100, 100);
  Place(menu, new TProbeWindow(&log, "elsewhere"), 500, 500, 100, 100);
  const uint32_t move = 4;
  bed.Send(move, 80, 80);
  log.clear();
  bed.Push("question");
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{"above:leave", "below:leave"}));
  // Without a pointer seen yet, nothing is left.
  TWindowTestBed fresh;
  std::vector<std::string> none;
  TModalWindow* first = fresh.Push("first");
  Place(first, new TProbeWindow(&none, "window"), 0, 0, 1024, 768);
  fresh.Push("second");
  EXPECT_TRUE(none.empty());
}

TEST(ModalStack, DestroyedModalPostsOneClosedMessage) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TProbeModal* host = new TProbeModal(&log, "host");
  bed.manager->PushModal(host);
  TModalWindow* dialog = bed.Push("dialog");
  str id = dialog->GetHexId();
  bed.manager->PopModal();
  bed.manager->Update();  // deletes the dialog, which posts kModalClosed
  bed.manager->Update();
  int closed = 0;
  for (const std::string& entry : log) {
    if (entry == "host:msg6:" + std::string(id.c_str())) ++closed;
  }
  EXPECT_EQ(closed, 1);
}

TEST(Messages, DeliveredOnTheNextUpdateToTargetFocusOrTopModal) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TProbeModal* modal = new TProbeModal(&log);
  bed.manager->PushModal(modal);
  TProbeWindow* target = new TProbeWindow(&log, "target");
  target->mTakeMessages = true;
  Place(modal, target, 0, 0, 10, 10);
  TProbeWindow* focus = new TProbeWindow(&log, "focus");
  focus->mTakeMessages = true;
  Place(modal, focus, 0, 0, 10, 10);

  bed.manager->PostMessage(new TMessage(TMessage::kUserMessageBase, "first", target));
  bed.manager->PostMessage(new TMessage(TMessage::kUserMessageBase, "second", nullptr));
  EXPECT_TRUE(log.empty());  // nothing before the update
  bed.manager->SetFocus(focus);
  bed.manager->PostMessage(new TMessage(TMessage::kUserMessageBase, "third", nullptr));
  bed.manager->Update();
  std::vector<std::string> want = {"target:msg:first", "focus:msg:second", "focus:msg:third"};
  EXPECT_EQ(log, want);
}

TEST(Messages, PostedDuringDeliveryArriveInTheSamePass) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TProbeModal* modal = new TProbeModal(&log);
  bed.manager->PushModal(modal);
  struct TRelay : TWindow {
    bool OnMessage(TMessage* m) override {
      if (m->mName == str("ping")) {
        TWindowManager::GetInstance()->PostMessage(new TMessage(0, "pong", nullptr));
        return true;
      }
      return false;
    }
  };
  TRelay* relay = new TRelay;
  Place(modal, relay, 0, 0, 1, 1);
  bed.manager->PostMessage(new TMessage(0, "ping", relay));
  bed.manager->Update();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "modal:msg0:pong");
}

TEST(Messages, TargetDestroyedBeforeDeliveryFallsBackToFocus) {
  TWindowTestBed bed;
  std::vector<std::string> log;
  TProbeModal* modal = new TProbeModal(&log);
  bed.manager->PushModal(modal);
  TWindow* doomed = Place(modal, new TWindow, 0, 0, 1, 1);
  TWindow* child = Place(doomed, new TWindow, 0, 0, 1, 1);
  bed.manager->PostMessage(new TMessage(0, "to-child", child));
  modal->RemoveChild(doomed);
  bed.manager->SafeDestroyWindow(doomed);
  bed.manager->Update();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "modal:msg0:to-child");  // the focus window is the modal
}

TEST(Destruction, TwiceWarnsAndDeletesOnce) {
  TWindowTestBed bed;
  int destroyed = 0;
  TProbeWindow* w = new TProbeWindow;
  w->mDestroyed = &destroyed;
  testing::internal::CaptureStderr();
  bed.manager->SafeDestroyWindow(w);
  bed.manager->SafeDestroyWindow(w);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Calling SafeDestroyWindow twice"), std::string::npos);
  EXPECT_EQ(destroyed, 0);
  bed.manager->Update();
  EXPECT_EQ(destroyed, 1);
}

TEST(Destruction, LastPopLeavesNothingToDraw) {
  TWindowTestBed bed;
  bed.manager->PopModal();
  bed.manager->Update();
  EXPECT_EQ(bed.manager->GetTopModal(), nullptr);
  EXPECT_EQ(bed.manager->GetScreen(), nullptr);
  bed.manager->DrawFrame();  // nothing to draw, nothing to crash on
}

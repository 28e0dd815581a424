/*
 * Lets a test follow events and messages through a window tree by reading back plain strings. Send
 * passes an event to the manager, and each probe it reaches appends an entry to the caller's
 * vector, then answers from its flags. Probes that share one vector show the order in which they
 * were reached. The probes hold bare pointers to the vector, so it must outlive them.
 */
#pragma once
// Probe windows and a fresh window manager with a screen for window tests.

#include <memory>
#include <string>
#include <vector>

#include "core/script/message.h"
#include "ui/modal_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace LS50 {

// Records what reaches it; answers as configured.
class TProbeWindow : public TWindow {
 public:
  explicit TProbeWindow(std::vector<std::string>* log = nullptr, const char* name = "probe")
      : mLog(log) {
    SetName(name);
  }
  // The counter belongs to the test and must outlive the window.
  ~TProbeWindow() override {
    if (mDestroyed) ++*mDestroyed;
  }
  bool OnMouseDown(TPoint p) override { return Record("down", p, mHandleMouse); }
  bool OnMouseUp(TPoint p) override { return Record("up", p, mHandleMouse); }
  bool OnMouseMove(TPoint p) override { return Record("move", p, mHandleMouse); }
  // Answers true whatever the flags say; the empty point is not logged.
  bool OnMouseLeave() override { return Record("leave", TPoint(), true); }
  bool OnKeyDown(int key, int) override { return Record("key" + std::to_string(key), TPoint(), mHandleKeys); }
  bool OnChar(str c) override { return Record(std::string("char:") + c.c_str(), TPoint(), mHandleKeys); }
  // Does not go through Record, so mOnEvent is not called for messages.
  bool OnMessage(TMessage* m) override {
    if (mLog) mLog->push_back(std::string(GetName().c_str()) + ":msg:" + m->mName.c_str());
    return mTakeMessages;
  }
  void Draw() override {
    if (mLog && mLogDraw) mLog->push_back(std::string(GetName().c_str()) + ":draw");
  }

  // A press at (5, 7) logs "probe:down@5,7". The answer is fixed before the callback runs, so a
  // flag changed there counts from the next event on, and no member is read afterwards.
  bool Record(const std::string& what, TPoint p, bool answer) {
    if (mLog) {
      std::string entry = std::string(GetName().c_str()) + ":" + what;
      if (what == "down" || what == "up" || what == "move") {
        entry += "@" + std::to_string(p.x) + "," + std::to_string(p.y);
      }
      mLog->push_back(entry);
    }
    if (mOnEvent) mOnEvent(this);
    return answer;
  }

  std::vector<std::string>* mLog;
  bool mHandleMouse = false;
  bool mHandleKeys = false;
  bool mTakeMessages = false;
  bool mLogDraw = false;
  int* mDestroyed = nullptr;
  void (*mOnEvent)(TProbeWindow*) = nullptr;
};

// The position is relative to the parent. The child is attached first, so its moves and resizes
// happen inside the tree.
inline TWindow* Place(TWindow* parent, TWindow* child, int x, int y, int w, int h) {
  parent->AddChild(child, false);
  child->SetPosition(x, y);
  child->SetSize(w, h);
  return child;
}

// A window manager with a 1024 by 768 screen window.
struct TWindowTestBed {
  TWindowTestBed() : manager(new TWindowManager), screen(new TScreen) {
    manager->SetScreen(screen);
  }
  // The screen was handed to the manager and is not deleted here.
  ~TWindowTestBed() { delete manager; }
  TModalWindow* Push(const char* name) {
    TModalWindow* modal = new TModalWindow;
    modal->SetName(name);
    manager->PushModal(modal);
    return modal;
  }
  void Send(uint32_t type, int x, int y, uint32_t param = 0, uint32_t modifiers = 0) {
    manager->HandleEvent(MakeTEvent(type, param, TPoint(x, y), modifiers));
  }
  TWindowManager* manager;
  TScreen* screen;
};

}  // namespace LS50

namespace LS50 {

// A modal window that logs the messages it is offered before handling them.
class TProbeModal : public TModalWindow {
 public:
  // Unlike TProbeWindow, this needs a real vector, as OnMessage uses it without a null check.
  explicit TProbeModal(std::vector<std::string>* log, const char* name = "modal") : mLog(log) {
    SetName(name);
  }
  bool OnMessage(TMessage* m) override {
    mLog->push_back(std::string(GetName().c_str()) + ":msg" + std::to_string(m->mType) + ":" +
                    m->mName.c_str());
    return TModalWindow::OnMessage(m);
  }
  std::vector<std::string>* mLog;
};

}  // namespace LS50

// TWindowManager: the modal stack, focus, messages, deferred destruction,
// overlay windows and the per-frame update. Input routing and the frame draw
// are in window_manager_input.cpp.
#include "ui/window_manager.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "core/base/clock.h"
#include "core/script/lua_value.h"
#include "core/script/message.h"
#include "core/services/platform.h"
#include "core/script/window_script.h"
#include "ui/modal_window.h"
#include "ui/window.h"
#include "ui/window_renderer.h"
#include "ui/xsell_window.h"

namespace LS50 {

namespace {
TWindowManager* gWindowManager = nullptr;

void CollectSubtree(TWindow* window, std::unordered_set<const void*>& out) {
  out.insert(window);
  for (TWindow* child : window->GetChildren()) CollectSubtree(child, out);
}
// The shown windows below window whose rectangle holds the screen point.
void CollectUnderPointer(TWindow* window, TPoint point, std::vector<TWindow*>& out) {
  for (TWindow* child : window->GetChildren()) {
    if (!child->IsShown()) continue;
    const TRect r = child->GetScreenRect();
    if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) continue;
    out.push_back(child);
    CollectUnderPointer(child, point, out);
  }
}

}  // namespace

TWindowManager::TWindowManager()
    : mModalStack(new std::list<TModalWindow*>()),
      mPending(new TQmLinkList<TWindow*>()),
      mOverlays(new TQmLinkList<TWindow*>()) {
  gWindowManager = this;
}

TWindowManager::~TWindowManager() {
  Shutdown();
  // The script may outlive the manager: its binding must not reach it.
  if (mScript) mScript->SetGlobalNil("SetTopModalOnly");
  if (gWindowManager == this) gWindowManager = nullptr;
  delete mOverlays;
  delete mPending;
  delete mModalStack;
  mOverlaySprite.reset();
}

// Kept here, not asked of the platform: benches and tests run a manager
// without a platform, and their windows would find none.
TWindowManager* TWindowManager::GetInstance() { return gWindowManager; }

// ---- script ----

void TWindowManager::SetScript(TWindowScript* script) {
  mScript = script;
  if (!script) return;  // clearing the script: nothing to register on a null one
  script->RegisterWindowClass("XSellWindow", TXSellWindow::ClassId());
  if (TModalWindow* top = GetTopModal()) script->PushWindow(top);
  script->BindWindowManager(this);
  if (TPlatform* platform = TPlatform::GetInstance()) platform->AddTask(script);
}

bool TWindowManager::SetTextLookup(bool on) {
  return mScript ? mScript->SetTranslateLabels(on) : false;
}

void TWindowManager::SetScriptReturnValue(const str& value) {
  if (mScript) mScript->SetGlobalString("gReturnValue", value);
}

void TWindowManager::RegisterWindowClass(const str& className, TClassId classId) {
  if (mScript) mScript->RegisterWindowClass(className, classId);
}

int TWindowManager::RunModal(TWindow* window, const str& scriptName) {
  if (!mScript) return 0;  // no script to run it on: a null script would crash here
  mScript->PushWindow(window);
  mScript->RunScript(scriptName);
  return mScript->PopWindow();
}

// ---- focus and stack ----

bool TWindowManager::SetFocus(TWindow* window) {
  TWindow* previous = mFocus;
  mFocus = window;
  if (window) window->OnFocusGained(previous);
  return mFocus != previous;
}

TModalWindow* TWindowManager::GetTopModal() const {
  return Stack().empty() ? nullptr : Stack().front();
}

void TWindowManager::SetScreen(TScreen* screen) {
  mScreen = screen;
  PushModal(screen);
  TRect view = TWindowRenderer::Get()->GetViewport();
  screen->SetSize(view.right - view.left, view.bottom - view.top);
  screen->Refresh();
}

void TWindowManager::LeaveLayer(TModalWindow* top) {
  std::list<TWindow*> tracking = top->GetMouseOverList();
  for (TWindow* w : tracking) {
    if (w->GetParentModal()) w->OnMouseLeave();
  }
  // The new layer takes the pointer: the windows under it that did not
  // track it are left too, else a hover they show (an unhandled move passes
  // on to the windows below) would stay lit under the new layer.
  if (bHasPointer) {
    std::vector<TWindow*> under;
    CollectUnderPointer(top, mPointer, under);
    for (TWindow* w : under) {
      if (std::find(tracking.begin(), tracking.end(), w) == tracking.end()) w->OnMouseLeave();
      if (GetTopModal() != top) break;
    }
  }
}

void TWindowManager::PushModal(TModalWindow* modal) {
  mHovered = nullptr;
  TModalWindow* top = GetTopModal();
  if (top) LeaveLayer(top);
  Stack().push_front(modal);
  if (top) {
    top->AddChild(modal, false);
    top->GetModalClock()->Pause();
  }
  SetFocus(modal);
  if (mScript) mScript->SetWindow(modal);
  modal->Refresh();
  if (modal->GetWidth() == 0 && modal->GetParent()) {
    modal->SetSize(modal->GetParent()->GetWidth(), modal->GetParent()->GetHeight());
  }
  mRedraw = true;
}

void TWindowManager::PopModal() {
  TModalWindow* top = GetTopModal();
  if (!top) return;  // popping an empty stack would dereference null
  if (TWindow* parent = top->GetParent()) parent->RemoveChild(top);
  SafeDestroyWindow(top);
  Stack().pop_front();
  top->ClearTasks();
  if (TModalWindow* next = GetTopModal()) {
    if (mScript) mScript->SetWindow(next);
    SetFocus(next);
  } else if (mScript) {
    mScript->SetWindow(nullptr);
  }
  TModalPoppedSpider spider;
  top->ApplySpider(spider);
  mRedraw = true;
  mDrawAborted = true;
}

void TWindowManager::DoPopModal(const str& name) {
  mHovered = nullptr;
  TWindow* found = nullptr;
  for (TWindow* w = GetTopModal(); w; w = w->GetParent()) {
    if (w->GetName() == name || w->GetHexId() == name) {
      found = w;
      break;
    }
  }
  if (found) {
    while (TModalWindow* top = GetTopModal()) {
      PopModal();
      if (top == found) break;
    }
  }
  if (TModalWindow* top = GetTopModal()) top->GetModalClock()->Resume();
}

void TWindowManager::RaiseModal(TModalWindow* modal) {
  const auto at = std::find(Stack().begin(), Stack().end(), modal);
  TWindow* below = modal ? modal->GetParent() : nullptr;
  if (at == Stack().end() || at == Stack().begin() || !below) return;
  mHovered = nullptr;
  TModalWindow* top = GetTopModal();
  LeaveLayer(top);
  // Each layer is a child of the one under it: the layer pushed right after
  // this one now stands on the one below it, and this one on the top.
  TModalWindow* above = *std::prev(at);
  modal->RemoveChild(above);
  below->AddChild(above, false);
  below->RemoveChild(modal);
  top->AddChild(modal, false);
  Stack().erase(at);
  Stack().push_front(modal);
  top->GetModalClock()->Pause();
  modal->GetModalClock()->Resume();
  SetFocus(modal);
  if (mScript) mScript->SetWindow(modal);
  mRedraw = true;
}

// ---- destruction ----

void TWindowManager::SafeDestroyWindow(TWindow* window) {
  if (!window) return;  // a null window would be queued and deleted as one
  mHovered = nullptr;
  if (IsPendingDestruction(window)) {
    Trace(str::Printf("Warning:: Calling SafeDestroyWindow twice on the same window[%p:%s]",
                      static_cast<void*>(window), window->GetName().c_str()));
  } else {
    Pending().push_back(window);
  }
  if (!mQueue.empty()) {
    std::unordered_set<const void*> subtree;
    CollectSubtree(window, subtree);
    for (TMessage* message : mQueue) {
      if (message->mData && subtree.count(message->mData)) message->mData = nullptr;
    }
  }
  RemoveFromMouseOverLists(window);
}

bool TWindowManager::IsPendingDestruction(TWindow* window) const {
  return std::find(Pending().begin(), Pending().end(), window) != Pending().end();
}

void TWindowManager::DestroyPendingWindows() {
  if (Pending().empty()) return;
  mHovered = nullptr;
  while (!Pending().empty()) {
    TWindow* window = Pending().front();
    Pending().pop_front();
    delete window;
  }
  mRedraw = true;
}

void TWindowManager::ForgetWindow(TWindow* window) {
  mHovered = nullptr;
  if (mFocus == window) mFocus = nullptr;
  if (mScreen == window) mScreen = nullptr;  // else the drawing would use a deleted screen
  RemoveFromMouseOverLists(window);
  for (TModalWindow* modal : Stack()) {
    if (modal->GetDefaultFocus() == window) modal->SetDefaultFocus(nullptr);
  }
  // An overlay window deleted by its owner must not be drawn afterwards.
  Overlays().remove(window);
  // Else the script's window stack and globals would name a deleted window (a crash on the next use).
  if (mScript) mScript->ForgetWindow(window);
}

void TWindowManager::RemoveFromMouseOverLists(TWindow* window) {
  for (TModalWindow* modal : Stack()) modal->RemoveMouseOverWindow(window);
}

// ---- messages ----

void TWindowManager::PostMessage(TMessage* message) {
  if (message) mQueue.push_back(message);  // a null message would crash its delivery
}

void TWindowManager::DeliverMessages() {
  while (!mQueue.empty()) {
    TMessage* message = mQueue.front();
    mQueue.pop_front();
    DispatchMessage(message);
  }
}

void TWindowManager::DispatchMessage(TMessage* message) {
  if (message->mType == TMessage::kQuitNow) {
    delete message;
    // Headless tools and tests run without a platform: quitting it would crash.
    if (TPlatform* platform = TPlatform::GetInstance()) platform->Quit();
    return;
  }
  TWindow* target = static_cast<TWindow*>(message->mData);
  if (!target) target = mFocus;
  if (!target) target = GetTopModal();
  if (target) target->SendWindowMessage(message);
  else delete message;
}

void TWindowManager::OnScriptMessage(TMessage* message, TLuaFunction* command) {
  if (mScript) {
    mScript->PostMessageToScript(message, command);
    return;
  }
  Trace(str::Printf("TWindowManager::OnScriptMessage dumps message[%p] command[%p] without "
                    "processing [no script]",
                    static_cast<void*>(message), static_cast<void*>(command)));
  delete message;
}

// ---- overlay windows ----

bool TWindowManager::AddOverlayWindow(TWindow* window) {
  Overlays().push_front(window);
  return window->Refresh();
}

bool TWindowManager::RemoveOverlayWindow(TWindow* window) {
  auto it = std::find(Overlays().begin(), Overlays().end(), window);
  if (it == Overlays().end()) return false;
  Overlays().erase(it);
  return true;
}

// ---- per frame ----

bool TWindowManager::Update() {
  // The platform's update step has just run its task list (pass 0) before
  // calling the game's update, which calls this: running it again would
  // step every per-frame task, every waiting script among them, twice a
  // frame. Without the platform (headless tools and tests) the tree still
  // updates.
  TPlatform* platform = TPlatform::GetInstance();
  DeliverMessages();
  if (TModalWindow* top = GetTopModal()) top->RunTasks(0);
  DestroyPendingWindows();
  return platform != nullptr;
}

void TWindowManager::Shutdown() {
  while (!Stack().empty()) PopModal();
  DestroyPendingWindows();
  while (!Overlays().empty()) {
    TWindow* overlay = Overlays().front();
    Overlays().pop_front();
    delete overlay;
  }
  while (!mQueue.empty()) {
    TMessage* message = mQueue.front();
    mQueue.pop_front();
    delete message;
  }
}

}  // namespace LS50

// TWindow's part of drawing and input: the frame draw of a subtree, hit
// testing, event delivery with bubbling and message delivery up the tree.
#include <algorithm>

#include "core/script/lua_message.h"
#include "core/script/message.h"
#include "ui/modal_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/window_renderer.h"

namespace LS50 {

namespace {

bool IsMouseEvent(uint32_t type) {
  return type == 1 || type == 2 || type == 3 || type == 4 || type == 6;
}

}  // namespace

bool TWindow::DrawWindow(int pass) {
  if (!(mFlags & kWindowVisible)) return false;
  TWindowRenderer* renderer = TWindowRenderer::Get();
  TRect screen = GetScreenRect();
  TRect clip = screen.Intersect(renderer->GetClipRect());
  if (clip.IsEmpty()) return true;
  renderer->PushViewport(screen);
  renderer->PushClipRect(clip);
  Draw();
  // Back to front, so the front child ends on top; modal children are layers
  // of their own. The walk steps from the node just drawn, which stays valid
  // when another child leaves the list meanwhile.
  for (auto it = Children().end(); it != Children().begin();) {
    --it;
    TWindow* child = *it;
    if (!(child->mFlags & kWindowModal)) child->DrawWindow(pass);
  }
  PostDraw();
  renderer->PopClipRect();
  renderer->PopViewport();
  return true;
}

void TWindow::CheckInitCalled() {
  if (mFlags & kWindowInitPending) {
    Trace(str::Printf("ERROR: %s[%s][%p] being used before TWindow::Init() was called in the base "
                      "class. Are you forgetting to call the base class?",
                      GetClassName().c_str(), mName.c_str(), static_cast<void*>(this)));
    mFlags &= ~kWindowInitPending;
  }
  if (mFlags & kWindowPostInitPending) {
    Trace(str::Printf("ERROR: %s[%s][%p] being used before TWindow::PostChildrenInit() was called "
                      "in the base class. Are you forgetting to call the base class?",
                      GetClassName().c_str(), mName.c_str(), static_cast<void*>(this)));
    mFlags &= ~kWindowPostInitPending;
  }
}

TWindow* TWindow::FindChildAt(TPoint point, bool overlayRule) {
  TWindow* window = this;
  for (;;) {
    window->CheckInitCalled();
    TWindow* hit = nullptr;
    for (TWindow* child : window->Children()) {
      if (child->mRect.Contains(point) && child->IsShownFrom(overlayRule)) {
        hit = child;
        break;
      }
    }
    if (!hit) return window;
    point = hit->ScreenToClient(point);
    window = hit;
  }
}

// The hit rule: a chain that ends at a parentless, non-modal root (an
// overlay) counts as shown when that root carries both bits.
TWindow* TWindow::HitTest(TPoint point) { return FindChildAt(point, true); }

bool TWindow::Dispatch(const TEvent& event) {
  TPoint p = event.point;
  switch (event.type) {
    case 1: return OnMouseDown(p);
    case 2: return OnExtendedMouseEvent(p, static_cast<int>(event.param));
    case 3: return OnMouseUp(p);
    case 4: return OnMouseMove(p);
    case 6: return OnCustomMouseEvent(p);
    case 7: return OnKeyDown(static_cast<int>(event.param), static_cast<int>(event.modifiers));
    case 8: return OnKeyUp(static_cast<int>(event.param));
    case 9:
      if (sSwallowNextChar) {
        sSwallowNextChar = false;
        return true;
      }
      return OnChar(str(static_cast<unsigned int>(event.param)));
    default: return false;
  }
}

bool TWindow::HandleEvent(const TEvent& event, bool skipFocus) {
  return Deliver(event, skipFocus, nullptr, nullptr) == kDeliveryHandled;
}

// Offers the event to this window, then to whoever it falls to. stopAt is
// a window on the way up that must not pass the event on itself: when it
// leaves the event unhandled, the call returns kDeliveryPassedOn with the
// event as stopAt received it in *passed, and the caller goes on from there.
int TWindow::Deliver(const TEvent& event, bool skipFocus, const TWindow* stopAt, TEvent* passed) {
  bool handled = Dispatch(event);
  if (event.type == 1 && !skipFocus) {
    TWindow* focusTaker = nullptr;
    for (TWindow* w = this; w; w = w->mParent) {
      if ((w->mFlags & kWindowFocusOnClick) && w->IsShown()) {
        focusTaker = w;
        break;
      }
    }
    TWindowManager* manager = TWindowManager::GetInstance();
    if (focusTaker && manager && manager->GetFocus() != focusTaker &&
        manager->SetFocus(focusTaker)) {
      return kDeliveryHandled;
    }
  }
  if (handled || (mFlags & kWindowModal) || !mParent) return handled ? kDeliveryHandled : kDeliveryUnhandled;
  if (this == stopAt) {
    *passed = event;
    return kDeliveryPassedOn;
  }
  return PassOn(event, skipFocus, stopAt, passed);
}

// An unhandled event goes on: a mouse event falls through to the shown
// sibling below under the point, a key event (or a mouse event that no
// sibling below takes) rises to the parent. The siblings are walked once
// from here down, however many of them pass the event on in turn.
int TWindow::PassOn(const TEvent& event, bool skipFocus, const TWindow* stopAt, TEvent* passed) {
  TEvent copy = event;
  const bool mouse = IsMouseEvent(event.type);
  if (mouse) copy.point = ClientToScreen(event.point);
  TWindow* parent = mParent;
  if (mouse) {
    TChildList& list = parent->Children();
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) ++it;
    while (it != list.end()) {
      TWindow* sibling = *it;
      if (!(sibling->mRect.Contains(copy.point) && sibling->IsShown())) {
        ++it;
        continue;
      }
      TPoint inSibling = sibling->ScreenToClient(copy.point);
      TWindow* target = sibling->HitTest(inSibling);
      TEvent offered = copy;
      offered.point = target->ScreenToLocal(parent->LocalToScreen(copy.point));
      const uint32_t version = parent->mChildListVersion;
      TEvent fromSibling;
      const int result = target->Deliver(offered, skipFocus, sibling, &fromSibling);
      if (result != kDeliveryPassedOn) return result;
      // The sibling left it unhandled: it goes on below the sibling, as the
      // sibling itself would send it. If the child list changed meanwhile,
      // the sibling looks for its own place again.
      if (parent->mChildListVersion != version || sibling->mParent != parent)
        return sibling->PassOn(fromSibling, skipFocus, stopAt, passed);
      copy = fromSibling;
      copy.point = sibling->ClientToScreen(fromSibling.point);
      ++it;
    }
  }
  return parent->Deliver(copy, skipFocus, stopAt, passed);
}

void TWindow::SendWindowMessage(TMessage* message) {
  TWindowManager* manager = TWindowManager::GetInstance();
  for (TWindow* w = this; w; w = w->mParent) {
    if (w->OnMessage(message)) {
      delete message;
      return;
    }
    if (w->mFlags & kWindowModal) {
      TWindow* focus = static_cast<TModalWindow*>(w)->GetDefaultFocus();
      // A script's message travels wrapped; the window is offered the
      // script's own message.
      TMessage* offered = message;
      if (TLuaMessageWrapper* wrapper = TLuaMessageWrapper::FromMessage(message)) {
        if (TMessage* inner = wrapper->mLuaMessage.GetMessage()) offered = inner;
      }
      if (focus && focus->OnMessage(offered)) {
        delete message;
        return;
      }
      if (manager) manager->OnScriptMessage(message, nullptr);
      else delete message;
      return;
    }
  }
  // Nobody took it and no modal window passed it on to the scripts: deleted
  // here, which mends a message leaked at every such walk.
  delete message;
}

}  // namespace LS50

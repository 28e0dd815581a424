// TWindow's part of drawing and input: the frame draw of a subtree, hit
// testing, event delivery with bubbling and message delivery up the tree.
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

bool Contains(const TRect& r, TPoint p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool IsEmpty(const TRect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

bool TWindow::DrawWindow(int pass) {
  if (!(mFlags & kWindowVisible)) return false;
  TWindowRenderer* renderer = TWindowRenderer::Get();
  TRect screen = GetScreenRect();
  TRect clip = screen.Intersect(renderer->GetClipRect());
  if (IsEmpty(clip)) return true;
  renderer->PushViewport(screen);
  renderer->PushClipRect(clip);
  Draw();
  // Back to front, so the front child ends on top; modal children are layers
  // of their own. The walk steps from the node just drawn, which stays valid
  // when another child leaves the list meanwhile.
  for (auto it = mChildren.end(); it != mChildren.begin();) {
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
    for (TWindow* child : window->mChildren) {
      if (Contains(child->mRect, point) && child->IsShownFrom(overlayRule)) {
        hit = child;
        break;
      }
    }
    if (!hit) return window;
    point = hit->ScreenToClient(point);
    window = hit;
  }
}

TWindow* TWindow::HitTest(TPoint point) { return FindChildAt(point, false); }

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
      return true;
    }
  }
  if (handled || (mFlags & kWindowModal) || !mParent) return handled;

  TEvent copy = event;
  bool mouse = IsMouseEvent(event.type);
  if (mouse) copy.point = ClientToScreen(event.point);
  // Mouse events fall through to the shown sibling below under the point;
  // key events rise straight to the parent.
  if (mouse) {
    bool below = false;
    for (TWindow* sibling : mParent->mChildren) {
      if (sibling == this) {
        below = true;
        continue;
      }
      if (below && Contains(sibling->mRect, copy.point) && sibling->IsShown()) {
        TPoint inSibling = sibling->ScreenToClient(copy.point);
        TWindow* target = sibling->HitTest(inSibling);
        copy.point = target->ScreenToLocal(mParent->LocalToScreen(copy.point));
        return target->HandleEvent(copy, skipFocus);
      }
    }
  }
  return mParent->HandleEvent(copy, skipFocus);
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
  // Nobody took it and no modal window passed it on to the scripts.
  delete message;
}

}  // namespace LS50

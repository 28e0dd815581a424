// TWindowManager: routing of one event into the window tree, and the frame
// draw of the modal layers, the overlay windows and the debug frame.
#include <vector>

#include "core/assets/asset_manager.h"
#include "core/script/message.h"
#include "core/services/platform.h"
#include "core/script/window_script.h"
#include "ui/modal_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/window_renderer.h"

namespace LS50 {

namespace {

bool IsRelativeMouse() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform && platform->IsRelativeMouse();
}

// Resumes a walk over a copied list after the list changed: from the same
// window when it is still there, else from the same position.
size_t ResumeIndex(const std::vector<TWindow*>& list, TWindow* current, size_t index) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == current) return i + 1;
  }
  return index;
}

}  // namespace

void TWindowManager::HandleEvent(const TEvent& event) {
  if (TAssetManager* assets = TAssetManager::GetInstance()) assets->Update();
  DeliverMessages();
  if (event.type == 11) mOverlaySprite.reset();
  if (event.type == 0 && mScript && mScript->IsReady(0)) mScript->Run();
  DestroyPendingWindows();
  if (Stack().empty()) return;
  TModalWindow* top = GetTopModal();
  if (!top) {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->Quit();
    return;
  }
  switch (event.type) {
    case 1: case 2: case 3: case 4: case 6:
      RouteMouse(event);
      break;
    case 5:
      LeaveAll(top);
      DeliverMessages();
      break;
    case 7: case 8: case 9:
      RouteKey(event);
      break;
    case 0: case 10: case 11:
      DeliverMessages();
      // The layer on top after the messages: they may have popped the one
      // taken above, which would get an event it can no longer act on.
      if (TModalWindow* current = GetTopModal()) current->HandleEvent(event, false);
      break;
    default:
      break;
  }
}

void TWindowManager::LeaveAll(TModalWindow* top) {
  std::vector<TWindow*> list(top->GetMouseOverList().begin(), top->GetMouseOverList().end());
  for (size_t i = 0; i < list.size();) {
    TWindow* w = list[i];
    top->mMouseOverChanged = false;
    w->OnMouseLeave();
    if (GetTopModal() != top) return;
    if (top->mMouseOverChanged) {
      list.assign(top->GetMouseOverList().begin(), top->GetMouseOverList().end());
      i = ResumeIndex(list, w, i);
    } else {
      ++i;
    }
  }
}

bool TWindowManager::OfferToTracker(TWindow* w, const TEvent& event, TModalWindow* top) {
  TEvent copy = event;
  bool keepPoint = IsRelativeMouse() && event.type == 4;
  if (!keepPoint) copy.point = w->ScreenToLocal(event.point);
  bool handled = w->HandleEvent(copy, false);
  return handled || GetTopModal() != top;
}

bool TWindowManager::RouteMouse(const TEvent& event) {
  TModalWindow* top = GetTopModal();
  bool relative = IsRelativeMouse();
  if (!relative) {
    mPointer = event.point;
    bHasPointer = true;
  }

  // 1. Windows that track the mouse in the top modal window.
  std::vector<TWindow*> list(top->GetMouseOverList().begin(), top->GetMouseOverList().end());
  for (size_t i = 0; i < list.size();) {
    TWindow* w = list[i];
    top->mMouseOverChanged = false;
    bool offer = true;
    if (!relative && !w->GetScreenRect().Contains(event.point)) {
      w->OnMouseLeave();
      if (!top->IsMouseOverWindow(w)) {
        offer = false;
        if (GetTopModal() != top) break;
      }
    }
    if (offer && OfferToTracker(w, event, top)) return true;
    if (top->mMouseOverChanged) {
      list.assign(top->GetMouseOverList().begin(), top->GetMouseOverList().end());
      i = ResumeIndex(list, w, i);
    } else {
      ++i;
    }
  }

  // 2. Relative moves go only to the trackers.
  if (event.type == 4 && relative) return false;
  top = GetTopModal();
  if (!top) return false;

  // 3. Overlay windows.
  std::vector<TWindow*> overlays(Overlays().begin(), Overlays().end());
  for (TWindow* overlay : overlays) {
    if ((overlay->GetFlags() & kWindowShownMask) != kWindowShownMask) continue;
    TWindow* hit = overlay->HitTest(overlay->ScreenToLocal(event.point));
    TEvent copy = event;
    copy.point = hit->ScreenToLocal(event.point);
    if (hit->HandleEvent(copy, false)) {
      mHovered = hit;
      if (mDebugFrame) Invalidate();
      DeliverMessages();
      return true;
    }
  }

  // 4. The deepest shown window under the pointer in the top modal window.
  TWindow* target = top->HitTest(top->ScreenToLocal(event.point));
  mHovered = target;
  if (mDebugFrame) Invalidate();
  TEvent copy = event;
  copy.point = target->ScreenToLocal(event.point);
  bool handled = target->HandleEvent(copy, false);

  // 5. An unhandled release counts as "any key" for scripts.
  if (!handled && event.type == 3) {
    PostMessage(new TMessage(TMessage::kPressAnyKey, "mouse:up", nullptr));
  }
  DeliverMessages();
  return handled;
}

void TWindowManager::RouteKey(const TEvent& event) {
  if (!mFocus) {
    GetTopModal()->HandleEvent(event, false);
    DeliverMessages();
    return;
  }
  if (mFocus->HandleEvent(event, false)) {
    DeliverMessages();
    return;
  }
  if (event.type == 7) {
    int code = static_cast<int32_t>(event.param);
    str name = code < 0 ? str("key:") + TPlatform::GetKeyName(code)
                        : str("raw:") + str(static_cast<unsigned int>(code));
    PostMessage(new TMessage(TMessage::kPressAnyKey, name, nullptr));
  }
  DeliverMessages();
}

// ---- drawing ----

void TWindowManager::DrawFrame() {
  mDrawAborted = false;
  TPlatform* platform = TPlatform::GetInstance();
  mFrameTime = platform ? static_cast<int32_t>(platform->GetTimer()) : 0;
  TModalWindow* top = GetTopModal();
  if (!top) return;
  if (platform) platform->GetTaskList()->DoAll(1);
  top->RunTasks(1);
  mDrawAborted = false;
  TWindowRenderer* renderer = TWindowRenderer::Get();
  // A frame drawn by parts runs the tree's drawing once more when its
  // first pass found changes: without a GPU, Mesa rasterising every whole
  // frame on the CPU kept a quiet game busy (see TRenderer::BeginDraw).
  do {
    if (!renderer->BeginDraw()) return;
    renderer->Clear(0);
    mRedraw = false;
    mDrawAborted = false;
    DrawModalLayers(0);
    std::vector<TWindow*> overlays(Overlays().begin(), Overlays().end());
    for (TWindow* overlay : overlays) overlay->DrawWindow(0);
    DrawDebugFrame();
    renderer->EndDraw(true);
  } while (renderer->DrawsAgain());
}

void TWindowManager::DrawModalLayers(int pass) {
  // No platform check: headless tools and tests have none, and their frames
  // would come out blank although the layers need nothing of it to draw.
  if (mDrawAborted || Stack().empty()) return;
  TModalWindow* top = GetTopModal();
  if (pass == 2 || mTopModalOnly) {
    top->DrawWindow(pass);
    return;
  }
  // Layers under a layer that an opaque child covers completely are hidden.
  std::vector<TModalWindow*> layers(Stack().begin(), Stack().end());  // top first
  size_t start = layers.size() - 1;
  TRect screen = mScreen ? mScreen->GetScreenRect() : layers.back()->GetScreenRect();
  for (size_t i = 0; i < layers.size(); ++i) {
    TModalWindow* layer = layers[i];
    TRect r = layer->GetScreenRect();
    if ((layer->GetFlags() & kWindowOpaque) && r.left <= screen.left && r.top <= screen.top &&
        r.right >= screen.right && r.bottom >= screen.bottom) {
      start = i;
      break;
    }
  }
  for (size_t i = start + 1; i-- > 0;) {
    if (pass != 0 && layers[i] == top) continue;
    layers[i]->DrawWindow(pass);
    if (mDrawAborted) return;
  }
}

void TWindowManager::DrawDebugFrame() {
  if (!mDebugFrame || !mHovered || !mScreen) return;
  TWindowRenderer* renderer = TWindowRenderer::Get();
  TRect screen = mScreen->GetScreenRect();
  renderer->PushViewport(screen);
  renderer->PushClipRect(screen);
  TRect r = mHovered->GetScreenRect();
  r = TRect(r.left - screen.left, r.top - screen.top, r.right - screen.left,
            r.bottom - screen.top);
  const TColor yellow(1, 1, 0, 1);
  renderer->FillRect(TRect(r.left, r.top, r.right, r.top + 2), yellow);
  renderer->FillRect(TRect(r.right - 2, r.top, r.right, r.bottom), yellow);
  renderer->FillRect(TRect(r.left, r.bottom - 2, r.right, r.bottom), yellow);
  renderer->FillRect(TRect(r.left, r.top, r.left + 2, r.bottom), yellow);
  renderer->PopClipRect();
  renderer->PopViewport();
}

}  // namespace LS50

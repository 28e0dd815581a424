/*
 * Maintains a tree of windows whose rectangles are relative to their parents. The nearest modal
 * ancestor is told which windows cover it and which are under the mouse, so much of the code needs
 * the parent links intact while it runs. Walks over children go through ApplySpider, which hands
 * them one by one to a spider's Visit. Timers also depend on a modal window, which supplies their
 * clock and runs their task.
 */
#include "ui/window.h"

#include <algorithm>

#include "core/base/clock.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

namespace LS50 {

namespace {
int32_t gNextWindowId = 0;

void RequestRedraw() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
}
}  // namespace

bool TWindow::sSwallowNextChar = false;

// ---- timer task ----

TWindowAnim::TWindowAnim(TWindow* window, boost::shared_ptr<TClock> clock)
    : TAnimTask(clock), mWindow(window) {}

TWindowAnim::~TWindowAnim() {
  // The link runs both ways: a task that dies first tells its window, while a window that goes
  // first calls ClearWindow.
  if (mWindow) mWindow->AnimGone();
}

bool TWindowAnim::Animate() { return mWindow ? mWindow->OnTimer() : false; }

// ---- construction ----

TWindow::TWindow() : mChildren(new TQmLinkList<TWindow*>()), mRect(0, 0, 0, 0), mId(gNextWindowId++) {
  // The low eight bits of the id fill the top byte of the flags: id 0x1234 puts 0x34 there.
  mFlags = kWindowShownMask | ((uint32_t(mId) & 0xFF) << 24);
}

TWindow::~TWindow() {
  // The task may still be in the modal window's list, so it must lose its pointer before this
  // window is gone.
  if (mAnim) mAnim->ClearWindow();
  mAnim = nullptr;
  RequestRedraw();
  if (TModalWindow* modal = GetParentModal()) modal->SetCoveringWindow(this, false);
  // The children must not reach this window through their parent pointer: the
  // parts of its subclasses are already gone.
  TChildList children;
  // The list is emptied before the first child is deleted, so nothing that runs meanwhile can find
  // a half-deleted child through Children().
  children.swap(Children());
  ++mChildListVersion;
  for (TWindow* child : children) child->mParent = nullptr;
  for (TWindow* child : children) delete child;
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->ForgetWindow(this);
  delete mChildren;
  mChildren = nullptr;
}

// The cast to TWindow* must come before the one to void*, because CreateFromClassId casts the
// void* straight back to TWindow*.
void* TWindow::Create() { return static_cast<TWindow*>(new TWindow); }

TWindow* TWindow::CreateFromClassId(TClassId id) {
  if (!id) return nullptr;  // a null id would be called: no class, no window
  void* made = id();
  // A function that hands back its own address has made no window, so its result must not be cast
  // to one.
  if (made == reinterpret_cast<void*>(id)) return nullptr;
  return static_cast<TWindow*>(made);
}

// ---- tree ----

bool TWindow::AddChild(TWindow* child, bool refresh) {
  if (!child) return false;  // a null child would be dereferenced below
  TChildList& children = Children();
  // A child already in the list is not added twice, but it is still sized and refreshed below.
  if (std::find(children.begin(), children.end(), child) == children.end()) {
    children.push_front(child);
    ++mChildListVersion;
    child->mParent = this;
  }
  // Same size again, for the side effects: now that the parent is set, SetSize can report to the
  // modal window whether the child covers it.
  child->SetSize(child->GetWidth(), child->GetHeight());
  if (refresh && !child->Refresh()) {
    // Refresh may have put other children in front, in which case the list has to be searched.
    if (!children.empty() && children.front() == child) children.pop_front();
    else children.remove(child);
    ++mChildListVersion;
    child->mParent = nullptr;
    // Without a window manager (tools, tests) nobody would free the refused child.
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SafeDestroyWindow(child);
    else delete child;
    // The child has been deleted or handed over for destruction, so the caller must not use it
    // again.
    return false;
  }
  return true;
}

// Unlinks without deleting: the window is the caller's afterwards. A window that is not a child is
// ignored.
void TWindow::RemoveChild(TWindow* child) {
  TChildList& children = Children();
  auto it = std::find(children.begin(), children.end(), child);
  if (it == children.end()) return;
  RequestRedraw();
  // The modal window is found through the child's parent pointer, so this must come before that
  // pointer is cleared.
  if (TModalWindow* modal = child->GetParentModal()) {
    modal->RemoveMouseOverWindow(child);
    modal->SetCoveringWindow(child, false);
  }
  child->mParent = nullptr;
  children.erase(it);
  ++mChildListVersion;
}

// Depth 0 looks at this window alone, 1 adds its children; a negative depth counts away from 0 and
// so sets no limit. A parent is tested before its children, and the first match wins.
TWindow* TWindow::FindChildWindow(const str& name, int depth) {
  if (mName == name) return this;
  if (depth == 0) return nullptr;
  for (TWindow* child : Children()) {
    if (TWindow* found = child->FindChildWindow(name, depth - 1)) return found;
  }
  return nullptr;
}

// Visits direct children only; a spider that wants the whole subtree calls ApplySpider again from
// its Visit. A false from Visit ends the walk at this level.
void TWindow::ApplySpider(TWindowSpider& spider, bool reverse) {
  if (!reverse) {
    for (auto it = Children().begin(); it != Children().end();) {
      // The iterator moves on before the visit, because ChildrenDelete takes the visited child out
      // of this list.
      TWindow* child = *it++;
      if (!spider.Visit(child)) return;
    }
  } else {
    for (auto it = Children().rbegin(); it != Children().rend();) {
      TWindow* child = *it++;
      if (!spider.Visit(child)) return;
    }
  }
}

void TWindow::DeleteChildren() {
  ChildrenDelete spider(this);
  ApplySpider(spider);
}

void TWindow::FitToChildren() {
  GetLargest spider(GetWidth(), GetHeight());
  ApplySpider(spider);
  // Child rectangles are relative to this window, so their far edges serve as a size: a child at x
  // 10 and 50 wide needs a width of 60.
  SetSize(spider.mRight, spider.mBottom);
}

TModalWindow* TWindow::GetParentModal() const {
  // Starts at the parent, so a modal window does not find itself. The cast relies on kWindowModal
  // being set on TModalWindow objects only.
  for (TWindow* w = mParent; w; w = w->mParent) {
    if (w->mFlags & kWindowModal) return static_cast<TModalWindow*>(w);
  }
  return nullptr;
}

// ---- geometry ----

void TWindow::SetPosition(int x, int y) {
  int w = GetWidth(), h = GetHeight();
  mRect = TRect(x, y, x + w, y + h);
  RequestRedraw();
}

void TWindow::SetSize(int width, int height) {
  mRect.right = mRect.left + width;
  mRect.bottom = mRect.top + height;
  RequestRedraw();
  UpdateCovering();
}

void TWindow::UpdateCovering() {
  TModalWindow* modal = GetParentModal();
  if (!modal) return;
  bool covers = false;
  if (mFlags & kWindowOpaque) {
    // The clipped rectangle counts: a window cut off by its parent does not cover. Against a modal
    // window of 0,0 to 800,600, one visible down to 599 fails.
    TRect visible = GetVisibleRect();
    TRect target = modal->GetScreenRect();
    covers = visible.left <= target.left && visible.top <= target.top &&
             visible.right >= target.right && visible.bottom >= target.bottom;
  }
  // Reported when false too, which withdraws an earlier entry.
  modal->SetCoveringWindow(this, covers);
}

TRect TWindow::GetScreenRect() const {
  // Left edges add up along the parents: 5 inside 20 inside 100 gives 125.
  TRect r = mRect;
  for (TWindow* w = mParent; w; w = w->mParent) {
    r.left += w->mRect.left;
    r.right += w->mRect.left;
    r.top += w->mRect.top;
    r.bottom += w->mRect.top;
  }
  return r;
}

TRect TWindow::GetVisibleRect() const {
  TRect screen = GetScreenRect();
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindow* root = manager ? manager->GetScreen() : nullptr;
  // Ends the recursion: the screen window has nothing above it to be clipped by and would
  // otherwise ask itself.
  if (root == this) return screen;
  TRect bound;
  // A modal window is clipped to the screen window and not to its parent.
  if (mParent && !(mFlags & kWindowModal)) {
    bound = mParent->GetVisibleRect();
  } else if (root) {
    bound = root->GetVisibleRect();
  } else {
    bound = screen;  // no screen window yet: nothing to clip against
  }
  TRect r = screen.Intersect(bound);
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  return r;
}

TPoint TWindow::LocalToScreen(TPoint p) const {
  TRect r = GetScreenRect();
  return TPoint(p.x + r.left, p.y + r.top);
}

TPoint TWindow::ScreenToLocal(TPoint p) const {
  TRect r = GetScreenRect();
  return TPoint(p.x - r.left, p.y - r.top);
}

// ---- flags ----

void TWindow::SetFlags(uint32_t flags) {
  uint32_t ignored = (flags ^ mFlags) & kWindowFixedFlags;
  if (ignored) {
    Trace(str::Printf("Warning: SetFlags[%p:%s] will ignore your attempt to change these "
                      "unchangeable flags: %08x",
                      static_cast<void*>(this), mName.c_str(), ignored));
  }
  // Taken before the flags change, so that the end of the method can tell a window just hidden
  // from one that was hidden already.
  bool wasShown = IsShown();
  uint32_t old = mFlags;
  // Fixed bits come from the old value, the changeable ones from the argument.
  mFlags = (flags & kWindowChangeableFlags) | (old & kWindowFixedFlags);
  if (mFlags != old) OnFlagsChanged();
  if ((mFlags ^ old) & kWindowVisible) RequestRedraw();
  UpdateCovering();
  if (wasShown && !IsShown()) {
    TModalWindow* modal = GetParentModal();
    // A window that was shown without a modal parent is itself modal, as IsShown demands one on
    // the way up; the top modal window is asked instead.
    if (!modal) {
      TWindowManager* manager = TWindowManager::GetInstance();
      modal = manager ? manager->GetTopModal() : nullptr;
    }
    if (modal) {
      TLeaveSpider spider(modal);
      // ApplySpider reaches the descendants but not the window it starts from, so this window gets
      // its own check afterwards.
      ApplySpider(spider);
      if (modal->IsMouseOverWindow(this)) OnMouseLeave();
    }
  }
}

bool TWindow::IsShownFrom(bool overlayRule) const {
  // Each window up to the nearest modal one must have all the shown bits; what lies above that one
  // does not matter. overlayRule is the answer for a tree that ends without a modal window.
  for (const TWindow* w = this; w; w = w->mParent) {
    if ((w->mFlags & kWindowShownMask) != kWindowShownMask) return false;
    if (w->mFlags & kWindowModal) return true;
    if (!w->mParent) return overlayRule;
  }
  return false;
}

bool TWindow::IsShown() const { return IsShownFrom(false); }

str TWindow::GetHexId() const { return str::Printf("%8x", static_cast<unsigned>(mId)); }

void TWindow::SetMouseTracking(bool on) {
  TModalWindow* modal = GetParentModal();
  if (!modal) return;
  if (on) modal->AddMouseOverWindow(this);
  else modal->RemoveMouseOverWindow(this);
}

// ---- timer ----

TWindowAnim* TWindow::GetWindowAnim() {
  // Made on first use, so a window that never asks for a timer or clock adds no task.
  if (mAnim) return mAnim;
  TModalWindow* modal =
      (mFlags & kWindowModal) ? static_cast<TModalWindow*>(this) : GetParentModal();
  // A window outside any modal layer has no task list to run a timer: log it
  // instead of crashing on the missing modal window.
  if (!modal) {
    Trace(str::Printf("TWindow[%p:%s] has no modal window for its timer",
                      static_cast<void*>(this), mName.c_str()));
    return nullptr;
  }
  mAnim = new TWindowAnim(this, modal->GetModalClock());
  modal->AddTask(mAnim);
  return mAnim;
}

void TWindow::SetTimer(int periodMs, int mode) {
  if (TWindowAnim* anim = GetWindowAnim()) anim->SetTimer(periodMs, mode);
}

// Asking for the clock creates the timer task if there is none; without a modal window the pointer
// is empty.
boost::shared_ptr<TClock> TWindow::GetClock() {
  TWindowAnim* anim = GetWindowAnim();
  return anim ? anim->GetClock() : boost::shared_ptr<TClock>();
}

void TWindow::DetachAnim() {
  if (!mAnim) return;
  mAnim->ClearWindow();
  mAnim = nullptr;
}

// ---- spiders ----

bool TLeaveSpider::Visit(TWindow* window) {
  // OnMouseLeave may take the window out of the modal window's set, as TText does, so each window
  // is looked up afresh.
  if (mModal->IsMouseOverWindow(window)) window->OnMouseLeave();
  window->ApplySpider(*this);
  return true;
}

bool GetLargest::Visit(TWindow* window) {
  mRight = std::max(mRight, window->GetRect().right);
  mBottom = std::max(mBottom, window->GetRect().bottom);
  return true;
}

bool ChildrenDelete::Visit(TWindow* window) {
  // Unlinked before it is destroyed, so the parent's list never holds a dead pointer.
  mParent->RemoveChild(window);
  // Without a window manager (tools, tests) the child would never be freed.
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SafeDestroyWindow(window);
  else delete window;
  return true;
}

bool TModalPoppedSpider::Visit(TWindow* window) {
  // Children hear of it before their parent.
  window->ApplySpider(*this);
  window->OnModalPopped();
  return true;
}

bool TWindowClearFlags::Visit(TWindow* window) {
  // A mask that lacks a fixed bit the window has does not clear it: SetFlags keeps the bit and
  // logs a warning.
  window->SetFlags(window->GetFlags() & mMask);
  if (mRecursive) window->ApplySpider(*this);
  return true;
}

}  // namespace LS50

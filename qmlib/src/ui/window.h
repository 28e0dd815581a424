#pragma once
// The base of every window: a node of the window tree with a rectangle in its
// parent's coordinates, a name, a flag word and the owned child windows.
//
// Ownership: a window owns its children and deletes them in its destructor.
// Windows leave the tree through RemoveChild and are deleted by the window
// manager one update later (TWindowManager::SafeDestroyWindow), so code that
// runs inside a window's own handler may remove and destroy that window.
// Main thread only; nothing here is locked.

#include <cstdint>
#include <list>

#include <boost/shared_ptr.hpp>

#include "core/base/class_id.h"
#include "core/base/colour.h"
#include "core/base/qm_link_list.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/task.h"
#include "platform/event.h"

namespace LS50 {

class TClock;
class TMessage;
class TModalWindow;
class TWindow;
class TWindowStyle;

// Window flag bits.
enum : uint32_t {
  kWindowModal = 0x1,
  kWindowFocusOnClick = 0x2,
  kWindowOwnDraw = 0x4,
  kWindowBeginGroup = 0x8,
  kWindowLive = 0x100,
  kWindowVisible = 0x200,
  kWindowShownMask = 0x300,
  kWindowOpaque = 0x1000,
  kWindowInitPending = 0x2000,
  kWindowPostInitPending = 0x4000,
  kWindowSendToParent = 0x10000,
  kWindowCloseButton = 0x20000,
  kWindowDefaultButton = 0x40000,
  kWindowCancelButton = 0x80000,
  kWindowChangeableFlags = 0x00FFFF08,
  kWindowFixedFlags = 0xFF0000F7,
};

// Layout values relative to the parent, for style positions and sizes.
enum : int { kCenter = 80000, kMax = 160000 };

// Alignment bits of the style key "align".
enum : int { kHAlignCenter = 1, kHAlignRight = 2, kVAlignCenter = 4, kVAlignBottom = 8 };

// Visitor over a window's children; Visit answers false to stop the walk.
class TWindowSpider {
 public:
  virtual ~TWindowSpider() {}
  virtual bool Visit(TWindow* window) = 0;
};

// The window's timer task; it lives in its modal window's task list. The
// window and the task clear each other's pointer when either goes first.
class TWindowAnim : public TAnimTask {
 public:
  TWindowAnim(TWindow* window, boost::shared_ptr<TClock> clock);
  ~TWindowAnim() override;
  bool Animate() override;
  void ClearWindow() { mWindow = nullptr; }

 private:
  TWindow* mWindow;
};

class TWindow {
 public:
  typedef std::list<TWindow*> TChildList;

  TWindow();

  // The thirty virtual operations, in this order; subclasses append theirs.
  virtual str GetClassName() const { return "TWindow"; }
  virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
  virtual bool IsType(TClassId id) const { return IsKindOf(id); }
  virtual ~TWindow();
  virtual bool Refresh() { return true; }
  virtual void Init(TWindowStyle& style);
  virtual void PostChildrenInit(TWindowStyle& style);
  virtual void Draw() {}
  virtual void PostDraw() {}
  virtual bool AddChild(TWindow* child, bool refresh);
  virtual void RemoveChild(TWindow* child);
  virtual void OnModalPopped() {}
  virtual void FitLines(float) {}
  virtual bool OnMessage(TMessage*) { return false; }
  virtual bool OnTimer() { return false; }
  virtual void SetMouseTracking(bool on);
  virtual bool OnMouseDown(TPoint) { return false; }
  virtual bool OnExtendedMouseEvent(TPoint, int) { return false; }
  virtual bool OnMouseUp(TPoint) { return false; }
  virtual bool OnMouseMove(TPoint) { return false; }
  virtual bool OnMouseLeave() { return false; }
  virtual bool Reserved() { return false; }
  virtual bool OnChar(str) { return false; }
  virtual bool OnKeyDown(int, int) { return false; }
  virtual bool OnKeyUp(int) { return false; }
  virtual bool OnCustomMouseEvent(TPoint) { return false; }
  virtual void OnFocusGained(TWindow*) {}
  virtual void OnFocusLost() {}
  virtual void OnFlagsChanged() {}

  // Class identity: the creator of a new TWindow.
  static void* Create();
  static TClassId ClassId() { return &Create; }
  // Calls the id; null when the class cannot be created by name.
  static TWindow* CreateFromClassId(TClassId id);

  // Tree.
  TWindow* GetParent() const { return mParent; }
  const TChildList& GetChildren() const { return mChildren->GetList(); }
  TWindow* FindChildWindow(const str& name, int depth = -1);
  void ApplySpider(TWindowSpider& spider, bool reverse = false);
  void DeleteChildren();
  void FitToChildren();
  TModalWindow* GetParentModal() const;

  // Geometry.
  const TRect& GetRect() const { return mRect; }
  int GetWidth() const { return mRect.right - mRect.left; }
  int GetHeight() const { return mRect.bottom - mRect.top; }
  void SetPosition(int x, int y);
  void SetSize(int width, int height);
  TRect GetClientRect() const { return TRect(0, 0, GetWidth(), GetHeight()); }
  TRect GetScreenRect() const;
  TRect GetVisibleRect() const;
  TPoint ClientToScreen(TPoint p) const { return TPoint(p.x + mRect.left, p.y + mRect.top); }
  TPoint ScreenToClient(TPoint p) const { return TPoint(p.x - mRect.left, p.y - mRect.top); }
  TPoint LocalToScreen(TPoint p) const;
  TPoint ScreenToLocal(TPoint p) const;

  // Layout from a style (see window_layout.cpp).
  void Layout(TWindowStyle& style, int pass);
  void LayoutX(TWindowStyle& style, int pass);
  void LayoutY(TWindowStyle& style, int pass);
  // Resolves one axis; false when it cannot be placed yet. hasParent false
  // leaves encoded values in place.
  static bool ResolveAxis(int& pos, int& size, bool alignCentre, bool alignFar, bool hasParent,
                          int parentExtent);

  // Flags.
  uint32_t GetFlags() const { return mFlags; }
  void SetFlags(uint32_t flags);
  void AddFlags(uint32_t mask) { SetFlags(mFlags | mask); }
  void ClearFlags(uint32_t mask) { SetFlags(mFlags & ~mask); }
  bool IsShown() const;

  // Identity and name.
  int GetId() const { return mId; }
  str GetHexId() const;
  const str& GetName() const { return mName; }
  void SetName(const str& name) { mName = name; }

  // Timer: the task is created on first use in the modal window's task list.
  TWindowAnim* GetWindowAnim();
  void SetTimer(int periodMs, int mode);
  boost::shared_ptr<TClock> GetClock();
  void DetachAnim();
  void AnimGone() { mAnim = nullptr; }

  // Drawing and input, called by the window manager.
  bool DrawWindow(int pass);
  TWindow* HitTest(TPoint point);
  TWindow* FindChildAt(TPoint point, bool overlayRule);
  bool HandleEvent(const TEvent& event, bool skipFocus);
  void SendWindowMessage(TMessage* message);

  // Set by a modal window when a hot key fired: the next character event is
  // dropped.
  static bool sSwallowNextChar;

 protected:
  // Constructors of subclasses set their fixed flag bits with this.
  void SetFlagsAtConstruction(uint32_t bits) { mFlags |= bits; }

 private:
  enum { kDeliveryUnhandled, kDeliveryHandled, kDeliveryPassedOn };
  bool IsShownFrom(bool overlayRule) const;
  bool Dispatch(const TEvent& event);
  int Deliver(const TEvent& event, bool skipFocus, const TWindow* stopAt, TEvent* passed);
  int PassOn(const TEvent& event, bool skipFocus, const TWindow* stopAt, TEvent* passed);
  void UpdateCovering();
  void CheckInitCalled();
  TChildList& Children() { return mChildren->GetList(); }

  TWindow* mParent = nullptr;
  TQmLinkList<TWindow*>* mChildren;  // owned; front: the topmost child
  uint32_t mChildListVersion = 0;  // bumped on change: stale child iterators would crash delivery
  TRect mRect;
  str mName;
  uint32_t mFlags;
  int32_t mId;
  TWindowAnim* mAnim = nullptr;

  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;
};

// A window of the target class, or null.
template <class T>
T* WindowCast(TWindow* window) {
  return (window && window->IsKindOf(T::ClassId())) ? static_cast<T*>(window) : nullptr;
}

// Spiders of the base class.
class TLeaveSpider : public TWindowSpider {
 public:
  explicit TLeaveSpider(TModalWindow* modal) : mModal(modal) {}
  bool Visit(TWindow* window) override;

 private:
  TModalWindow* mModal;
};

class GetLargest : public TWindowSpider {
 public:
  GetLargest(int right, int bottom) : mRight(right), mBottom(bottom) {}
  bool Visit(TWindow* window) override;
  int mRight;
  int mBottom;
};

class ChildrenDelete : public TWindowSpider {
 public:
  explicit ChildrenDelete(TWindow* parent) : mParent(parent) {}
  bool Visit(TWindow* window) override;

 private:
  TWindow* mParent;
};

class TModalPoppedSpider : public TWindowSpider {
 public:
  bool Visit(TWindow* window) override;
};

class TWindowClearFlags : public TWindowSpider {
 public:
  TWindowClearFlags(uint32_t mask, bool recursive) : mMask(mask), mRecursive(recursive) {}
  bool Visit(TWindow* window) override;

 private:
  uint32_t mMask;
  bool mRecursive;
};

}  // namespace LS50

#pragma once
// The engine singleton that owns the window tree and its modal layers: the
// stack of modal windows (the screen window at the bottom), the focus window,
// the queue of messages, the windows waiting to be destroyed, the overlay
// windows drawn above every layer, and the main window script through which
// window classes are registered by name and script messages reach Lua.
//
// Ownership: the manager owns the modal stack's windows through the tree,
// queued messages, pending windows and overlay windows. Windows handed to
// SafeDestroyWindow are deleted by the next Update (or the next event).
// Main thread only; nothing is locked.

#include <cstdint>
#include <list>

#include <boost/shared_ptr.hpp>

#include "core/base/class_id.h"
#include "core/base/qm_link_list.h"
#include "core/base/str.h"
#include "platform/event.h"

namespace LS50 {

class TMessage;
class TModalWindow;
class TScreen;
class TSprite;
class TLuaFunction;
class TWindow;
class TWindowScript;

class TWindowManager {
 public:
  TWindowManager();
  virtual ~TWindowManager();

  // The manager the platform holds (the one constructed last).
  static TWindowManager* GetInstance();

  // Main window script (not owned: the platform start-up makes it).
  TWindowScript* GetScript() const { return mScript; }
  void SetScript(TWindowScript* script);
  void SetTopModalOnly(bool on) { mTopModalOnly = on; }
  bool SetTextLookup(bool on);
  // Sets the script's gReturnValue (a close button's name).
  void SetScriptReturnValue(const str& value);

  void Invalidate() { mRedraw = true; }
  bool NeedsRedraw() const { return mRedraw; }
  // Answers whether the focus window changed; the new one is told even when
  // it had the focus already.
  bool SetFocus(TWindow* window);
  TWindow* GetFocus() const { return mFocus; }
  TWindow* GetHovered() const { return mHovered; }
  TModalWindow* GetTopModal() const;
  TScreen* GetScreen() const { return mScreen; }
  int RunModal(TWindow* window, const str& scriptName);

  // Modal stack.
  void SetScreen(TScreen* screen);
  void PushModal(TModalWindow* modal);
  void PopModal();
  // Pops down to and including the window of that name or hex id.
  void DoPopModal(const str& name);
  // Puts a layer of the stack back on top, over the layers pushed after it,
  // which keep their order below it (a notice that a new screen covered).
  void RaiseModal(TModalWindow* modal);
  const std::list<TModalWindow*>& GetModalStack() const { return *mModalStack; }

  // Destruction one update later; the caller detaches the window first.
  void SafeDestroyWindow(TWindow* window);
  void DestroyPendingWindows();
  bool IsPendingDestruction(TWindow* window) const;
  // Called by every window's destructor.
  void ForgetWindow(TWindow* window);
  void RemoveFromMouseOverLists(TWindow* window);

  // Messages: the queue owns posted messages.
  void PostMessage(TMessage* message);
  void DeliverMessages();
  void DispatchMessage(TMessage* message);
  // Hands a message and/or a command to the main script. The message is
  // taken; the command stays with its owner (a button action).
  void OnScriptMessage(TMessage* message, TLuaFunction* command);

  // Class registry, through the main window script.
  void RegisterWindowClass(const str& className, TClassId classId);

  // Overlay windows: parentless, drawn after every layer, hit first.
  bool AddOverlayWindow(TWindow* window);
  bool RemoveOverlayWindow(TWindow* window);

  // Per frame: platform tasks, messages, top modal tasks, pending windows.
  bool Update();
  void Shutdown();

  // Input routing and the frame draw (window_manager_input.cpp).
  void HandleEvent(const TEvent& event);
  void DrawFrame();
  void DrawModalLayers(int pass);
  void SetDebugFrame(bool on) { mDebugFrame = on; }
  int32_t GetFrameTime() const { return mFrameTime; }

 private:
  bool RouteMouse(const TEvent& event);
  void RouteKey(const TEvent& event);
  // Offers an event to one window of the mouse-over list; true when consumed.
  bool OfferToTracker(TWindow* window, const TEvent& event, TModalWindow* top);
  void LeaveAll(TModalWindow* top);
  // The windows of the top layer that show the pointer leave it: a layer
  // comes over them.
  void LeaveLayer(TModalWindow* top);
  void DrawDebugFrame();
  std::list<TModalWindow*>& Stack() const { return *mModalStack; }
  std::list<TWindow*>& Pending() const { return mPending->GetList(); }
  std::list<TWindow*>& Overlays() const { return mOverlays->GetList(); }

  boost::shared_ptr<TSprite> mOverlaySprite;
  TScreen* mScreen = nullptr;
  bool mDrawAborted = false;
  int32_t mFrameTime = 0;
  std::list<TModalWindow*>* mModalStack;  // owned; front = top
  TQmLinkList<TWindow*>* mPending;        // owned
  TQmLinkList<TWindow*>* mOverlays;       // owned
  bool mTopModalOnly = false;
  bool mRedraw = true;
  bool mDebugFrame = false;
  TWindow* mHovered = nullptr;
  TWindow* mFocus = nullptr;
  TWindowScript* mScript = nullptr;
  std::list<TMessage*> mQueue;
  // Where the last mouse event put the pointer (screen pixels).
  TPoint mPointer;
  bool bHasPointer = false;
};

}  // namespace LS50

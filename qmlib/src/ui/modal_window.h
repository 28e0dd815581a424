#pragma once
// A window that forms one layer of the modal stack: dialogs, menu screens,
// the gameplay screen and the root screen window (render/screen.h). It owns the windows that
// track the mouse, a task list that runs while it is the top layer, a clock
// that pauses while another layer covers it, and hot keys that press buttons.
// Main thread only.

#include <list>
#include <map>
#include <set>

#include <boost/shared_ptr.hpp>

#include "core/base/qm_link_list.h"
#include "core/base/task.h"
#include "core/base/task_list.h"
#include "ui/window.h"

namespace LS50 {

class TModalWindow : public TWindow {
 public:
  TModalWindow();
  ~TModalWindow() override;

  str GetClassName() const override { return "TModalWindow"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  bool Refresh() override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnMessage(TMessage* message) override;
  bool OnMouseDown(TPoint point) override;
  bool OnChar(str character) override;
  bool OnKeyDown(int key, int modifiers) override;
  void OnFocusGained(TWindow* previous) override;
  // Appended after the thirty of TWindow.
  virtual void SetHotKey(str& key, str buttonName);

  static void* Identity() { return reinterpret_cast<void*>(&Identity); }
  static TClassId ClassId() { return &Identity; }

  // Tasks of the layer: run by the window manager while this is the top layer.
  void AddTask(TTask* task) { mTasks->AddTask(task); }
  bool RemoveTask(TTask* task) { return mTasks->RemoveTask(task); }
  void RunTasks(int pass) { mTasks->DoAll(pass); }
  void ClearTasks() { mTasks->Clear(); }
  boost::shared_ptr<TClock> GetModalClock() const { return mClock; }

  // Windows that are told when the pointer leaves them.
  void AddMouseOverWindow(TWindow* window);
  void RemoveMouseOverWindow(TWindow* window);
  bool IsMouseOverWindow(TWindow* window) const;
  const std::list<TWindow*>& GetMouseOverList() const { return mMouseOver->GetList(); }

  void SetCoveringWindow(TWindow* window, bool covering);
  bool IsCovered() const { return !mCovering.empty(); }

  void SetDefaultFocus(TWindow* window);
  TWindow* GetDefaultFocus() const { return mDefaultFocus; }

  bool PressHotKeyButton(const str& buttonName);
  // "ctrl-shift-s" becomes "shift-ctrl-S", "@x" becomes "@X".
  static str NormalizeHotKey(const str& text);
  const std::map<str, str>& GetHotKeys() const { return mHotKeys; }

 private:
  TQmLinkList<TWindow*>* mMouseOver;  // owned

 public:
  // Set whenever a window leaves the mouse-over list; the router clears it.
  bool mMouseOverChanged = false;

 private:
  TTaskList* mTasks;
  TWindow* mDefaultFocus = nullptr;
  std::set<TWindow*> mCovering;
  boost::shared_ptr<TClock> mClock;
  std::map<str, str> mHotKeys;
};

}  // namespace LS50

// The root screen window derives from the modal window; users of either get both.
#include "render/screen.h"

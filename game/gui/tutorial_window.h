#pragma once
// The shared half of the in-game tip boxes and the tutorial switch dialog:
// a game task that shows itself through a full-screen window added to the
// top modal window. Task and window are two objects, not one: the task
// manager deletes its tasks and a closing window deletes its children, so a
// single object would be freed twice when the modal window closes under a
// running tip. Whichever goes first unlinks the other: the tip then simply
// stops drawing, and a tip that ends takes its window away.
// Both draw the framed panel "menu_3" with a title and a paragraph of
// localised text, fade with mAlpha and label their buttons through baked
// textures. Main thread only.

#include <memory>

#include "base/texture_refresh_task.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/sprite.h"
#include "tasks/task_base.h"
#include "ui/window.h"
#include "ui/window_parts.h"

class TTutorialWindow;
namespace LS50 {
class TTextGraphic;
}

class TTutorialTask : public TTask_base_listener, public TTextureRefreshListenerInterface {
 public:
  static constexpr float kFadeSpeed = 3.0f;  // alpha per second

  TTutorialTask();
  ~TTutorialTask() override;

  void OnStart() override { SetupWindow(); }
  // The set-up of a fresh task; Resume does the same and reads the saved
  // progress.
  virtual void SetupWindow() = 0;

  // The window half's operations.
  virtual void Draw() = 0;
  virtual bool OnMouseDown(LS50::TPoint point) = 0;
  virtual bool OnMouseUp(LS50::TPoint point) = 0;
  virtual bool OnMouseMove(LS50::TPoint point) = 0;
  virtual bool OnExtendedMouseEvent(int) { return false; }
  virtual bool OnMouseLeave() { return false; }
  // The name its panel goes by in the window tree's description (empty:
  // not described).
  virtual LS50::str PartName() const { return LS50::str(); }
  // The words its panel shows there, if the description gives them.
  virtual LS50::str PartWords() const { return LS50::str(); }

  void WindowGone() { mWindow = nullptr; }
  TTutorialWindow* GetWindow() const { return mWindow; }
  float GetAlpha() const { return mAlpha; }
  const LS50::TSpritePtr& GetPanel() const { return mPanel; }
  const LS50::TVec2& GetPanelPosition() const { return mPanelPosition; }
  LS50::TTextGraphic* GetText() const { return mText.get(); }
  LS50::TTextGraphic* GetTitle() const { return mTitle.get(); }

  // The string table's text (with its first parameter); "Not_String.XML_"
  // + label when it has none.
  static LS50::str DialogText(const LS50::str& label, const LS50::str& p1 = LS50::str());
  // The string table's text for a title ("tip_dialog_label" when empty).
  static LS50::str TitleText(const LS50::str& label);

 protected:
  // Makes the window and adds it to the top modal window.
  void MakeWindow();
  // The title's box is the tips' 153 by 26 unless given.
  void MakeTexts(const LS50::str& text, const LS50::str& title, int titleWidth = 153, int titleHeight = 26);
  void MakePanel(const LS50::TVec2& position);
  // RefreshTextures now, and on every texture refresh of the platform.
  void RegisterRefresh();
  // Asks for a redraw; the first call only takes the time (false), later
  // ones give the seconds since the previous call.
  bool TakeStep(float* dt);
  void DrawPanel();
  // The text and the title at their places in the panel.
  void DrawTexts();
  // The cursor leaves the scene's click zone while over the panel.
  bool OverPanel(LS50::TPoint point);

  LS50::TSpritePtr mPanel;
  LS50::TVec2 mPanelPosition;
  unsigned mLastTime = 0;
  bool bStarted = false;
  float mAlpha = 0;
  std::unique_ptr<LS50::TTextGraphic> mText;
  std::unique_ptr<LS50::TTextGraphic> mTitle;

 private:
  TTutorialWindow* mWindow = nullptr;
  bool bWindowAdded = false;
  TTextureRefreshTask* mRefreshTask = nullptr;
};

// The window half: full screen, everything forwarded to its task.
class TTutorialWindow : public LS50::TWindow, public LS50::TWindowParts {
 public:
  explicit TTutorialWindow(TTutorialTask* task);
  ~TTutorialWindow() override;

  LS50::str GetClassName() const override { return "TTutorialWindow"; }
  void Draw() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;
  bool OnExtendedMouseEvent(LS50::TPoint point, int code) override;
  bool OnMouseLeave() override;

  void TaskGone() { mTask = nullptr; }
  // The task's panel while it shows, by the task's part name.
  void DescribeParts(std::vector<TPart>* parts) const override;

 private:
  TTutorialTask* mTask;
};

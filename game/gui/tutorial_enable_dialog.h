#pragma once
// The question whether tutorial tips should be shown ("TutorialEnableDialog"):
// the tip panel with a title, the question and Yes and No buttons. The
// answer goes to the chapter's global state "istutorialenable"; a player
// whose game mode is not 0 is never asked (tips go off at once). Every
// press is swallowed while the dialog exists. Main thread only.

#include <memory>

#include "widgets/my_button.h"
#include "gui/tutorial_window.h"

class TYesNoButton : public TMyButton {
 public:
  void Execute() override {}
};

// The panel, fade and text fields live in TTutorialTask, shared with the
// tips so the panel code is not written twice; the panel sprite stands at
// the panel position, so it keeps no position of its own.
class TTutorialEnableDialog : public TTutorialTask {
 public:
  static constexpr float kPanelX = 318, kPanelY = 213;

  ~TTutorialEnableDialog() override = default;
  bool Animate() override;
  void Resume() override;
  void SaveProgress() override;
  void SetupWindow() override;
  void Draw() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;
  bool OnExtendedMouseEvent(int) override { return false; }
  void RefreshTextures() override;

  // "fadeout" (fading in), "wait", "fadein" (fading out).
  const LS50::str& GetState() const { return mState; }
  TMyButton* GetYes() const { return mYes.get(); }
  TMyButton* GetNo() const { return mNo.get(); }

 private:
  void SetUp();
  void Answer(const char* value);

  LS50::str mState;
  std::unique_ptr<TMyButton> mYes, mNo;
};

#pragma once
// A window with a task manager of its own and one named sprite that the
// launcher globals can animate: it stands in for the gameplay window until
// that lands, so that scripts can move, fade and scale a picture. It also
// stands in for the heads-up display's part in story dialogue: it owns the
// dialogue panel, steps and draws it, and hands it presses while dialogue
// mode is on. Style keys:
// "image" (texture), "sprite" (the name scripts give, default "stage"),
// "spritex", "spritey" (start position inside the window). Registered as
// "TaskStageWindow". Main thread only.

#include <memory>

#include "gui/hud_link.h"
#include "render/sprite.h"
#include "ui/window.h"

class TTaskManager;
class TNamedSpriteScene;
class TMainScriptTaskHost;

class TTaskStageWindow : public LS50::TWindow, public THudInterface {
 public:
  TTaskStageWindow();
  ~TTaskStageWindow() override;

  LS50::str GetClassName() const override { return "TTaskStageWindow"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;

  TWide_FX_Panel* GetWideFxPanel() override { return mPanel.get(); }
  void SetDialogueMode(bool on) override { bDialogueMode = on; }
  void HideForCinematic() override {}
  void ShowAfterCinematic() override {}
  float GetInventoryItemX(const LS50::str&) override { return 0; }

  static void* Create() { return static_cast<LS50::TWindow*>(new TTaskStageWindow); }
  static LS50::TClassId ClassId() { return &Create; }
  TTaskManager* GetTaskManager() const { return mManager.get(); }
  const LS50::TSpritePtr& GetSprite() const { return mSprite; }

 private:
  std::unique_ptr<TNamedSpriteScene> mScene;
  std::unique_ptr<TMainScriptTaskHost> mScripts;
  std::unique_ptr<TTaskManager> mManager;  // destroyed first: it kills its tasks
  LS50::TSpritePtr mSprite;
  std::unique_ptr<TWide_FX_Panel> mPanel;
  bool bDialogueMode = false;
  unsigned mLastTime = 0;
};

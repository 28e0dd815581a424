/*
 * Runs a task manager against a one-picture scene, so launcher globals can move and fade that
 * picture without the gameplay window. Init makes the sprite, files it in the scene under its
 * script name and wires scene, script host and clock into the manager. After that the timer steps
 * the dialogue panel, Draw paints sprite then panel, and presses reach the panel only in dialogue
 * mode.
 */
#include "gui/task_stage_window.h"

#include "base/window_clock.h"
#include "core/script/window_script.h"
#include "gui/wide_fx_panel.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

// The main window script: its coroutines are not phased scripts, so nothing
// waits on a task and nothing is resumed.
class TMainScriptTaskHost : public TTaskScriptHost {
 public:
  int GetCurrentScriptId() const override { return 0; }
  void ResumeScript(int) override {}
  LS50::TScript* GetScript() override {
    LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
    return windows ? windows->GetScript() : nullptr;
  }
};

TTaskStageWindow::TTaskStageWindow()
    : mScene(new TNamedSpriteScene),
      mScripts(new TMainScriptTaskHost),
      mManager(new TTaskManager),
      mPanel(new TWide_FX_Panel) {}

TTaskStageWindow::~TTaskStageWindow() {
  // Left to member order, the panel and sprite would go before the manager. The manager holds raw
  // pointers to the scene, the script host and this window, so it goes while all of them are still
  // whole.
  mManager.reset();
}

void TTaskStageWindow::Init(LS50::TWindowStyle& style) {
  LS50::TWindow::Init(style);
  LS50::str image = style.GetString("image", LS50::str());
  // An empty name gives a sprite without a texture and no trace; a name that fails to load is
  // traced, and the sprite is still made.
  LS50::TTexturePtr texture = image.ByteLength() > 0 ? LS50::TTexture::Get(image) : LS50::TTexturePtr();
  if (image.ByteLength() > 0 && !texture) LS50::Trace("TaskStageWindow: no image " + image);
  mSprite = LS50::TSprite::Create(0, texture);
  mSprite->mSpec.matrix(2, 0) = static_cast<float>(style.GetNumber("spritex", 0));
  mSprite->mSpec.matrix(2, 1) = static_cast<float>(style.GetNumber("spritey", 0));
  // Scene and window share this one sprite, so what a script does to it shows in Draw.
  mScene->mPics[style.GetString("sprite", "stage")] = mSprite;
  mScene->mCurrentScene = "stage";

  LS50::TModalWindow* modal = GetParentModal();
  mManager->mTaskListOwner = modal;
  if (modal) mManager->mClock = modal->GetModalClock();
  mManager->mChapter = mScene.get();
  mManager->mScripts = mScripts.get();
  mManager->RegisterLuaFunctions();
  // The letterbox of this screen is its own; only the real display
  // registers as the game's heads-up display.
  mManager->mHud = this;
  mPanel->SetHud(this);
  SetTimer(13, LS50::TAnimTask::kRelative);
  // The first tick counts its elapsed time from here.
  mLastTime = WindowClockTime(this);
}

bool TTaskStageWindow::OnTimer() {
  mPanel->Update(TakeWindowElapsed(this, &mLastTime));
  return true;
}

bool TTaskStageWindow::OnMouseDown(LS50::TPoint) { return bDialogueMode && mPanel->OnClick(); }

void TTaskStageWindow::Draw() {
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  if (!renderer || !renderer->Is2d() || !mSprite) return;
  mSprite->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
  mPanel->Draw();
}

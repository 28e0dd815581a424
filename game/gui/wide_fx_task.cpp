#include "gui/wide_fx_task.h"

#include "gui/gui.h"
#include "gui/hud_link.h"
#include "gui/wide_fx_panel.h"
#include "scene/gameplay_window.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"

TWide_FX_Task::~TWide_FX_Task() {
  // The panel must not call Detach on a deleted task when its bars go.
  if (mPanel && mPanel->GetTask() == this) mPanel->SetTask(nullptr);
}

void TWide_FX_Task::Attach() {
  // The gameplay window's display; else the display of the window that owns
  // the task list.
  mGameWindow = mOwner ? mOwner->mGamewindow : nullptr;
  mHud = mGameWindow && mGameWindow->GetGui() ? mGameWindow->GetGui() : mOwner ? mOwner->mHud : nullptr;
  mPanel = mHud ? mHud->GetWideFxPanel() : nullptr;
  if (!mPanel) {
    LS50::Trace("Wide_FX: no heads-up display to show the dialogue in");
    // No panel will ever slide out and end the task: it ends now instead of running for good.
    bAlive = false;
    return;
  }
  mPanel->SetTask(this);
  mPanel->SetOn(true);
  mHud->SetDialogueMode(true);
}

void TWide_FX_Task::Detach() {
  if (mHud) mHud->SetDialogueMode(false);
  mHud = nullptr;
  bAlive = false;
  mPanel = nullptr;
}

void TWide_FX_Task::Resume() {
  Attach();
  if (mPanel && mParams) mPanel->LoadState(mParams);
}

void TWide_FX_Task::SaveProgress() {
  if (mPanel && mParams) mPanel->SaveState(mParams);
}

void TWide_FX_Task::SetText(const LS50::str& text, int scriptId, const LS50::str& voiceId,
                            const LS50::str& avatarKey, const LS50::str& time) {
  if (mPanel) mPanel->SetText(text, scriptId, voiceId, avatarKey, time);
}

void TWide_FX_Task::SetOn(bool on) {
  if (mPanel) mPanel->SetOn(on);
}

void TWide_FX_Task::ResumeScript(int scriptId) {
  if (mOwner && mOwner->mScripts) mOwner->mScripts->ResumeScript(scriptId);
}

/*
 * Carries a mouse press from the window to the task through bMousePressed, which OnMouseDown also
 * copies into mParams so that Resume can restore it, and which Animate reads to end the task.
 */
#include "cutscenes/keypressed_task.h"

#include "cutscenes/task_window.h"
#include "cutscenes/text_flags.h"
#include "base/lua_table_wrapper.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

TKeypressedTask::~TKeypressedTask() {
  if (!mWindow) return;
  // The window must forget the task before it is taken down, so that it cannot call back into a
  // task being destroyed.
  mWindow->TaskGone();
  TakeDownTaskWindow(mWindow);
  mWindow = nullptr;
}

void TKeypressedTask::MakeWindow() {
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  LS50::TModalWindow* top = windows ? windows->GetTopModal() : nullptr;
  // A window already made is kept rather than doubled.
  if (!top || mWindow) return;
  mWindow = new TKeypressWindow(this);
  mWindow->SetName("keypressed");
  mWindow->SetPosition(0, 0);
  mWindow->SetSize(1024, 768);
  top->AddChild(mWindow, true);
  Register();
}

void TKeypressedTask::Register() {
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  LS50::TModalWindow* top = windows ? windows->GetTopModal() : nullptr;
  if (top && mWindow) top->AddMouseOverWindow(mWindow);
}

void TKeypressedTask::OnStart() {
  bMousePressed = false;
  mParams->SetStr("mousepressed", BoolToStr(false));
  MakeWindow();
}

void TKeypressedTask::Resume() {
  bMousePressed = StrToBool(mParams->GetStr("mousepressed"), false);
  MakeWindow();
}

void TKeypressedTask::SaveProgress() { mParams->SetStr("mousepressed", BoolToStr(bMousePressed)); }

void TKeypressedTask::OnMouseDown() {
  bMousePressed = true;
  mParams->SetStr("mousepressed", BoolToStr(true));
}

bool TKeypressedTask::Animate() {
  Register();
  // The first run goes on even when the press is already noted, so a task restored as pressed ends
  // at its second run.
  if (!bStarted) {
    bStarted = true;
    return true;
  }
  return !bMousePressed;
}

/*
 * Asks a yes or no question on the tutorial panel and writes the answer to the chapter's global
 * state. SetUp builds window, texts, panel and buttons for both a fresh and a resumed dialog; the
 * two differ only in where state and alpha come from. Animate then fades in, waits for an answer
 * and fades out, returning false when it is over.
 */
#include "gui/tutorial_enable_dialog.h"

#include "widgets/overlay_cursor.h"
#include "base/settings.h"
#include "core/services/prefs_db.h"
#include "gui/dialog_text_texture.h"
#include "scene/scene.h"
#include "base/lua_table_wrapper.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"

namespace {

const char kSwitch[] = "istutorialenable";

void NormalCursor() {
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->SetCursor("cur_normal", true, false);
}

TMyButton* MakeButton(int x, int y) {
  TMyButton* button = new TYesNoButton;
  button->SetType(0);
  button->SetPosition(x, y);
  button->SetRect(0, 0, 117, 30);
  button->SetChecked(false);
  button->mEnabled = true;
  return button;
}

}  // namespace

void TTutorialEnableDialog::SetUp() {
  NormalCursor();
  // Makes the first TakeStep only note the time, so the time spent on set-up does not jump the
  // fade.
  bStarted = false;
  MakeWindow();
  MakeTexts(DialogText("tutorial_enable_dialog_text"), TitleText(mParams ? mParams->GetStr("label") : LS50::str()));
  MakePanel(LS50::TVec2(kPanelX, kPanelY));
  NormalCursor();
  mYes.reset(MakeButton(int(kPanelX) + 60, int(kPanelY) + 185));
  mNo.reset(MakeButton(int(kPanelX) + 220, int(kPanelY) + 185));
  // Comes after the buttons are made: it calls RefreshTextures at once, which skips a button that
  // is still null.
  RegisterRefresh();
}

void TTutorialEnableDialog::SetupWindow() {
  SetUp();
  mState = "fadeout";
  mAlpha = 0;
}

void TTutorialEnableDialog::Resume() {
  SetUp();
  mAlpha = mParams ? mParams->GetReal("mAlpha", 0) : 0;
  mState = mParams ? mParams->GetStr("mState") : LS50::str();
}

void TTutorialEnableDialog::SaveProgress() {
  if (!mParams) return;
  mParams->SetReal("mAlpha", mAlpha);
  mParams->SetStr("mState", mState);
}

void TTutorialEnableDialog::RefreshTextures() {
  if (mYes) SetLabelledButtonPictures(mYes.get(), TitleText("Yes"), 8);
  if (mNo) SetLabelledButtonPictures(mNo.get(), TitleText("no"), 8);
}

// Leaving "wait" first means a second press during the fade-out cannot change the answer. The
// value is stored at the press, not when the fade ends.
void TTutorialEnableDialog::Answer(const char* value) {
  mState = "fadein";
  if (mOwner && mOwner->mChapter) mOwner->mChapter->SetGlobalState(kSwitch, value);
}

bool TTutorialEnableDialog::Animate() {
  // Tested on every step, so a mode that changes while the dialog is up also ends it, without a
  // fade.
  if (CurrentGameMode() != 0) {
    if (mOwner && mOwner->mChapter) mOwner->mChapter->SetGlobalState(kSwitch, "false");
    return false;
  }
  float dt = 0;
  if (!TakeStep(&dt)) return true;
  if (mState == "fadeout") {
    mAlpha += kFadeSpeed * dt;
    // At 3 per second the fade takes a third of a second; 0.9 plus a step of 0.15 is cut to 1.
    if (mAlpha >= 1) mAlpha = 1, mState = "wait";
  } else if (mState == "fadein") {
    mAlpha -= kFadeSpeed * dt;
    if (mAlpha <= 0) {
      mAlpha = 0;
      return false;
    }
  }
  return true;
}

void TTutorialEnableDialog::Draw() {
  DrawPanel();
  for (TMyButton* button : {mYes.get(), mNo.get()}) {
    if (!button) continue;
    button->SetAlpha(mAlpha, true, true, true);
    button->Draw();
  }
  DrawTexts();
}

bool TTutorialEnableDialog::OnMouseDown(LS50::TPoint point) {
  if (mState != "wait") return true;
  if (mYes && mYes->OnMouseDown(point)) {
    Answer("true");
  } else if (mNo && mNo->OnMouseDown(point)) {
    Answer("false");
  }
  return true;
}

bool TTutorialEnableDialog::OnMouseUp(LS50::TPoint point) {
  // Releases go to both buttons in any state, because the answering press has already moved the
  // state on to "fadein".
  if (mYes) mYes->OnMouseUp(point);
  if (mNo) mNo->OnMouseUp(point);
  return true;
}

bool TTutorialEnableDialog::OnMouseMove(LS50::TPoint point) {
  if (mYes) mYes->OnMouseMove(point);
  if (mNo) mNo->OnMouseMove(point);
  // Unlike presses, moves off the panel are not claimed.
  return OverPanel(point);
}

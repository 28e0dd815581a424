/*
 * Drives the fade, timer, buttons and script calls that the full-screen extras windows have in
 * common. Init starts the timer, and OnTimer turns clock time into elapsed seconds for both the
 * derived screen's Update and StepFade. StepFade walks mAlpha towards mTargetAlpha, which the
 * bound script functions set, and PostDraw lays the overlay with that alpha over the finished
 * picture. A close asked for through CloseMe runs its script only after the fade has arrived.
 */
#include "extras/extras_screen.h"

#include <algorithm>

#include "widgets/dialog_lua.h"
#include "widgets/my_button.h"
#include "widgets/overlay_cursor.h"
#include "core/base/clock.h"
#include "core/script/window_script.h"
#include "core/services/platform.h"
#include "extras/extras_button.h"
#include "media/sound_system.h"
#include "render/renderer.h"
#include "ui/window_manager.h"


TExtrasScreen::TExtrasScreen(const char* alphaFunction) {
  mBlackOverlay = MakeExtrasSprite("blackbg", 0, 0, 0);
  mBlackOverlay->mSpec.alpha = mAlpha;
  if (alphaFunction) {
    BindDialogGlobal(this, alphaFunction, this, &TExtrasScreen::ChangeAlpha);
    BindDialogGlobal(this, "CloseMe", this, &TExtrasScreen::CloseMe);
  }
  mRefreshTask = new TTextureRefreshTask(this);
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->AddTextureRefreshTask(mRefreshTask);
}

TExtrasScreen::~TExtrasScreen() {
  // The platform was given the raw task pointer, so the task is taken off its list before it is
  // deleted.
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->RemoveTextureRefreshTask(mRefreshTask);
  delete mRefreshTask;
  ReleaseDialogLua(this);
}

void TExtrasScreen::Init(LS50::TWindowStyle& style) {
  StartTimer();
  LS50::TWindow::Init(style);
}

void TExtrasScreen::StartTimer() {
  SetTimer(13, 1);
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  mLastTime = clock ? uint32_t(clock->GetTime()) : 0;
}

// Without a clock, now equals mLastTime and the tick counts 0 seconds. The unsigned subtraction
// stays right when the millisecond count wraps past 32 bits.
bool TExtrasScreen::OnTimer() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  const uint32_t now = clock ? uint32_t(clock->GetTime()) : mLastTime;
  const float dt = float(now - mLastTime) / 1000.0f;
  mLastTime = now;
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  if (!UpdatesAfterFade()) Update(dt);
  StepFade(dt);
  if (UpdatesAfterFade()) Update(dt);
  return true;
}

void TExtrasScreen::ChangeAlpha(float target) {
  bFading = true;
  mTargetAlpha = target;
}

void TExtrasScreen::CloseMe() {
  bFading = true;
  mTargetAlpha = 1.0f;
  bCloseAfterFade = true;
}

// The value moves by 2.5 a second, so a full fade takes 0.4 s and a 20 ms step changes it by 0.05.
// min and max stop exactly on the target, which lets the equality test work on floats. Arrival is
// handled one step later, when the final alpha is already stored.
void TExtrasScreen::StepFade(float dt) {
  if (!bFading) return;
  if (mAlpha == mTargetAlpha) {
    bFading = false;
    if (bCloseAfterFade) {
      // Cleared first: the script closes the window once.
      bCloseAfterFade = false;
      FinishClose();
    }
    return;
  }
  if (mAlpha < mTargetAlpha)
    SetAlpha(std::min(mTargetAlpha, mAlpha + 2.5f * dt));
  else
    SetAlpha(std::max(mTargetAlpha, mAlpha - 2.5f * dt));
}

void TExtrasScreen::SetAlpha(float alpha) {
  mAlpha = alpha;
  mBlackOverlay->mSpec.alpha = alpha;
}

void TExtrasScreen::FinishClose() { RunScript("CloseWindow()"); }

TMyButton* TExtrasScreen::AddButton(int x, int y, const char* normal, const char* hover, const char* caption,
                                    const char* colour, LS50::TVec2 offset) {
  // mButtons owns the button; the returned pointer stays valid while the vector grows, since only
  // the owning pointers move.
  mButtons.emplace_back(NewExtrasButton(x, y, normal, hover, caption, colour, offset));
  return mButtons.back().get();
}

void TExtrasScreen::PostDraw() {
  TExtras2dScope scope;
  DrawExtrasTree(mBlackOverlay);
}

bool TExtrasScreen::OnMouseUp(LS50::TPoint point) {
  ReleaseButtons(point);
  return false;
}

bool TExtrasScreen::OnMouseMove(LS50::TPoint point) {
  HoverButtons(point);
  return false;
}

void TExtrasScreen::HoverButtons(LS50::TPoint point) {
  for (auto& button : mButtons) button->OnMouseDown(point);
}

void TExtrasScreen::ReleaseButtons(LS50::TPoint point) {
  for (auto& button : mButtons) button->OnMouseMove(point);
}

void TExtrasScreen::DrawButtons() {
  for (auto& button : mButtons) button->Draw();
}

void TExtrasScreen::PlayClick() {
  if (TSoundSystem* sound = TSoundSystem::GetExisting()) sound->PlaySound("coolbutton", false);
}

void TExtrasScreen::RunScript(const LS50::str& text) {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr) script->DoLuaString(text, -1, 0);
}

void TExtrasScreen::SetNormalCursor() {
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->SetCursor("cur_normal", true, false);
}

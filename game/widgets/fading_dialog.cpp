/*
 * Runs a dialog whose opacity glides to a target tick by tick and which closes itself through the
 * script once it has faded out. Init starts the clock, PostChildrenInit makes everything
 * transparent, and since the fade is already on with target 1, the first ticks fade the dialog in.
 * FadeTo and CloseMe only set the target; OnTimer measures the time and StepFade moves the alpha,
 * which SetAlpha hands on.
 */
#include "widgets/fading_dialog.h"

#include "widgets/locus_button.h"
#include "core/base/clock.h"
#include "core/base/task.h"
#include "core/script/window_script.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/image.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using LS50::TDrawSpec;
using LS50::TVec2;

TFadingDialog::TFadingDialog(const LS50::TTexturePtr& background) {
  mBackground = LS50::TSprite::Create(0, background);
  // Explicit centre (0, 0): the picture's top-left corner at the window's.
  mBackground->mSpec = TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, TDrawSpec::kUseCentre);
  mBackground->mSpec.blendMode = 0;
  mBackground->mSpec.centre = TVec2(0, 0);
}

TFadingDialog::~TFadingDialog() {
  mBackgroundImage = nullptr;
  mBackground.reset();
}

void TFadingDialog::Init(LS50::TWindowStyle& style) {
  SetTimer(13, LS50::TAnimTask::kRelative);
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  mLastTime = clock ? uint32_t(clock->GetTime()) : 0;
  if (LS50::TImage* image = LS50::WindowCast<LS50::TImage>(GetParent())) {
    mBackgroundImage = image;
    image->SetAlpha(0);
  }
  LS50::TWindow::Init(style);
}

void TFadingDialog::PostChildrenInit(LS50::TWindowStyle& style) {
  LS50::TWindow::PostChildrenInit(style);
  // Done here because the fader needs the children in place to reach them.
  SetAlpha(0);
}

void TFadingDialog::FadeTo(float alpha) {
  mTargetAlpha = alpha;
  mFading = true;
}

void TFadingDialog::CloseMe() {
  mTargetAlpha = 0;
  mFading = true;
  mCloseAfterFade = true;
}

void TFadingDialog::SetAlpha(float alpha) {
  mAlpha = alpha;
  mBackground->mSpec.alpha = alpha;
  FadeChildren(alpha);
  if (mBackgroundImage) mBackgroundImage->SetAlpha(alpha);
}

void TFadingDialog::FadeChildren(float alpha) {
  TWindowFader fader(alpha);
  ApplySpider(fader);
}

void TFadingDialog::RestartClock() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  if (clock) mLastTime = uint32_t(clock->GetTime());
}

float TFadingDialog::TakeElapsed() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  const uint32_t now = clock ? uint32_t(clock->GetTime()) : mLastTime;
  // Unsigned subtraction stays right when the 32-bit time wraps; a difference of 40 gives 0.04.
  const float elapsed = float(now - mLastTime) / 1000.0f;
  mLastTime = now;
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  return elapsed;
}

void TFadingDialog::RunMainScript(const char* text) {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr) script->DoLuaString(text);
}

bool TFadingDialog::OnTimer() {
  StepFade(TakeElapsed());
  return true;
}

bool TFadingDialog::StepFade(float elapsed) {
  if (!mFading) return true;
  // The clamps below land exactly on the target, so equality works as the end test. From 0 to 1 a
  // tick of 0.2 seconds adds 0.5: two ticks arrive, and the third sees the match and ends the
  // fade.
  if (mAlpha == mTargetAlpha) {
    mFading = false;
    if (mCloseAfterFade) {
      // Cleared first: the script may close the dialog more than once.
      mCloseAfterFade = false;
      SetAlpha(mAlpha);
      // The script may destroy the dialog, so no member is touched after this call.
      RunMainScript("CloseWindow()");
      return false;
    }
  } else if (mAlpha < mTargetAlpha) {
    mAlpha = std::min(mTargetAlpha, mAlpha + 2.5f * elapsed);
  } else {
    mAlpha = std::max(mTargetAlpha, mAlpha - 2.5f * elapsed);
  }
  SetAlpha(mAlpha);
  return true;
}

void TFadingDialog::Draw() {
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  if (!renderer || !renderer->Is2d()) return;
  mBackground->Draw(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

bool TFadingDialog::OnMouseDown(LS50::TPoint point) {
  // The far edges are outside: x 18 to 320 and y 12 to 47 take the press.
  if (point.x < 18 || point.x >= 321 || point.y < 12 || point.y >= 48) return false;
  mPressed = true;
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TModalWindow* modal = manager ? manager->GetTopModal() : nullptr) modal->AddMouseOverWindow(this);
  return true;
}

bool TFadingDialog::OnMouseMove(LS50::TPoint) { return false; }

bool TFadingDialog::OnMouseLeave() {
  // mPressed pairs the two calls, so the modal window is asked to drop this one only after a
  // press; OnMouseUp ends the press this way too.
  if (!mPressed) return false;
  mPressed = false;
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TModalWindow* modal = manager ? manager->GetTopModal() : nullptr) modal->RemoveMouseOverWindow(this);
  return true;
}

bool TFadingDialog::OnMouseUp(LS50::TPoint) {
  if (mPressed) OnMouseLeave();
  return true;
}

/*
 * Animates a button's caption from a timer and supplies the visitors that write scale and alpha
 * into child windows. Mouse events only set the hover flag; OnTimer measures the time since the
 * last tick, and Step moves both values and pushes them into the texts, so a change shows on the
 * next tick.
 */
#include "widgets/locus_button.h"

#include "core/base/clock.h"
#include "core/base/task.h"
#include "ui/image.h"
#include "ui/text_window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace {
uint32_t ClockTime(LS50::TWindow* window) {
  boost::shared_ptr<LS50::TClock> clock = window->GetClock();
  return clock ? uint32_t(clock->GetTime()) : 0;
}
}  // namespace

void TLocus_Button::Init(LS50::TWindowStyle& style) {
  LS50::TButton::Init(style);
  SetTimer(13, LS50::TAnimTask::kRelative);
  // The caption picture sits one pixel lower than the layout puts it.
  if (LS50::TImage* image = LS50::WindowCast<LS50::TImage>(FindChildWindow("image1"))) {
    const LS50::TRect& r = image->GetRect();
    image->SetPosition(r.left, r.top + 1);
  }
  mFlash = style.GetInt("flash", 0) == 1;
  mHovered = false;
  mScale = 0.0f;
  mAlpha = 1.0f;
  mAlphaSpeed = 0.8f;
  mAlphaMax = 1.0f;
  mAlphaMin = 0.6f;
  mLastTime = ClockTime(this);
}

bool TLocus_Button::OnMouseMove(LS50::TPoint point) {
  mHovered = true;
  return LS50::TButton::OnMouseMove(point);
}

bool TLocus_Button::OnMouseLeave() {
  mHovered = false;
  return LS50::TButton::OnMouseLeave();
}

bool TLocus_Button::OnTimer() {
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  const uint32_t now = ClockTime(this);
  // Unsigned subtraction survives a wrap of the 32-bit clock value.
  const float dt = float(now - mLastTime) / 1000.0f;
  mLastTime = now;
  Step(dt);
  return true;
}

void TLocus_Button::Step(float dt) {
  if (mHovered) {
    // At 1.5 per second the way from 1.0 to 1.5 takes a third of a second; the next line cuts off
    // the overshoot of a long tick.
    if (mScale < 1.5f) mScale += 1.5f * dt;
    if (mScale > 1.5f) mScale = 1.5f;
  } else {
    if (mScale > 1.0f) mScale -= 1.5f * dt;
    if (mScale < 1.0f) mScale = 1.0f;
  }
  if (mFlash) {
    mAlpha += mAlphaSpeed * dt;
    // Reaching a bound clamps the alpha and turns the speed round; 1.0 down to 0.6 at 0.8 per
    // second takes half a second.
    if (mAlpha >= mAlphaMax) {
      mAlpha = mAlphaMax;
      mAlphaSpeed = -mAlphaSpeed;
    } else if (mAlpha <= mAlphaMin) {
      mAlpha = mAlphaMin;
      mAlphaSpeed = -mAlphaSpeed;
    }
  }
  TTextScaler scaler(mScale, mAlpha);
  ApplySpider(scaler);
}

bool TTextScaler::Visit(LS50::TWindow* window) {
  if (LS50::TText* text = LS50::WindowCast<LS50::TText>(window)) {
    text->SetScale(mScale);
    text->SetAlpha(mAlpha);
  }
  return true;
}

bool TWindowFader::Visit(LS50::TWindow* window) {
  if (LS50::TText* text = LS50::WindowCast<LS50::TText>(window)) text->SetAlpha(mAlpha);
  if (LS50::TImage* image = LS50::WindowCast<LS50::TImage>(window)) image->SetAlpha(mAlpha);
  // A spider reaches direct children only, so each visited window passes a fader on to its own.
  TWindowFader children(mAlpha);
  window->ApplySpider(children);
  return true;
}

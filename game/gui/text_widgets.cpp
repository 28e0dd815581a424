/*
 * Draws one line of text that swells while the pointer is over it. Mouse move and leave only flip
 * the hover flag; the timer turns the flag into a scale through Step, and Draw applies that scale.
 * Init must run first, since it makes the text sprite and starts the timer.
 */
#include "gui/text_widgets.h"

#include <memory>

#include "base/window_clock.h"
#include "core/base/task.h"
#include "render/renderer.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

void TTextButton::Init(LS50::TWindowStyle& style) {
  LS50::TWindow::Init(style);
  SetTimer(13, LS50::TAnimTask::kRelative);
  mHovered = false;
  mHoverScale = 0;
  mLastTime = WindowClockTime(this);
  const int w = style.GetInt("w", 0), h = style.GetInt("h", 0);
  mText = LS50::TTextSprite::Create(w, h, 5, style.GetString("font", LS50::str()), style.GetInt("size", 12),
                                    style.GetColor("color", LS50::TColor(0, 0, 0, 1)), 0);
  mText->SetText(style.GetString("text", "no text"));
  // The third matrix row is the translation: a 200 by 40 button puts its text at (100, 20).
  mText->mSpec.matrix.row[2] = LS50::TVec3(w * 0.5f, h * 0.5f, 1);
  SetName(style.GetString("name", "ttextbutton"));
  SetPosition(style.GetInt("x", 0), style.GetInt("y", 0));
  SetSize(w, h);
}

void TTextButton::Draw() {
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  if (!mText || !renderer) return;
  // The window pass may already be drawing in 2D; a second scope would nest.
  std::unique_ptr<LS50::T2dDrawGuard> guard;
  // Held until Draw returns, so the text is drawn inside the scope.
  if (!renderer->Is2d()) guard.reset(new LS50::T2dDrawGuard);
  // The text grows with the hover scale, about its middle.
  const float scale = mHoverScale < 1.0f ? 1.0f : mHoverScale;
  mText->mSpec.matrix.row[0].x = scale;
  mText->mSpec.matrix.row[1].y = scale;
  mText->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

bool TTextButton::OnTimer() {
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  Step(TakeWindowElapsed(this, &mLastTime));
  return true;
}

// Growing from 1 to 1.5 takes a third of a second. Shrinking, 1.05 less a step of 0.15 would give
// 0.9 and is held at 1. The 0 set by Init lasts until the first step without hover, which lifts it
// to 1.
void TTextButton::Step(float dt) {
  const float step = dt * kScaleSpeed;
  if (mHovered) {
    mHoverScale = mHoverScale + step > kMaxScale ? kMaxScale : mHoverScale + step;
  } else {
    if (mHoverScale > 1.0f) mHoverScale -= step;
    if (mHoverScale < 1.0f) mHoverScale = 1.0f;
  }
}

bool TTextButton::OnMouseMove(LS50::TPoint) {
  mHovered = true;
  return true;
}

bool TTextButton::OnMouseLeave() {
  mHovered = false;
  return true;
}

/*
 * Shows one effect sprite: Init creates it on the window's own task, the timer steps that task,
 * and Draw renders the result.
 */
#include "app/fx_window.h"

#include "render/renderer.h"
#include "ui/window_style.h"

TFxWindow::TFxWindow() : mTask(new TFxSpriteAnimTask(true)) {}
TFxWindow::~TFxWindow() = default;

void TFxWindow::Init(LS50::TWindowStyle& style) {
  LS50::TWindow::Init(style);
  const LS50::str name = style.GetString("particles", LS50::str());
  // With no name there is no effect and no timer, and Draw returns early.
  if (name.ByteLength() == 0) return;
  mEffect = TFxSprite::Create(0, name, mTask.get());
  // A 200 by 100 window puts the effect at (100, 50).
  mEffect->mSpec.matrix.row[2] = LS50::TVec3(GetWidth() * 0.5f, GetHeight() * 0.5f, 1);
  SetTimer(13, LS50::TAnimTask::kRelative);
}

bool TFxWindow::OnTimer() {
  mTask->Animate();
  return true;
}

void TFxWindow::Draw() {
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  if (!mEffect || !renderer || !renderer->Is2d()) return;
  mEffect->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

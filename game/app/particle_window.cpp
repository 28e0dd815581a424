/*
 * Drives one particle system from a window: Init loads it and starts the timer only on success,
 * OnTimer steps it and Draw renders it, with a null mSystem meaning there is nothing to do.
 */
#include "app/particle_window.h"

#include "core/base/task.h"
#include "render/renderer.h"
#include "ui/window_style.h"

TParticleWindow::TParticleWindow() = default;
TParticleWindow::~TParticleWindow() = default;

void TParticleWindow::Init(LS50::TWindowStyle& style) {
  LS50::TWindow::Init(style);
  const LS50::str name = style.GetString("particles", LS50::str());
  if (name.ByteLength() == 0) return;
  mSystem.reset(new LS50::TLuaParticleSystem());
  if (!mSystem->Load(name)) {
    LS50::Trace(LS50::str("ParticleWindow: no particle description ") + name);
    // A failed load leaves the same state as no name at all.
    mSystem.reset();
    return;
  }
  SetTimer(kStepMs, LS50::TAnimTask::kCatchUp);
}

bool TParticleWindow::OnTimer() {
  if (!mSystem) return false;
  mSystem->Update(kStepMs);
  return true;
}

void TParticleWindow::Draw() {
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  if (!mSystem || !renderer || !renderer->Is2d()) return;
  // Half the current size is the middle: 800 by 600 gives (400, 300).
  mSystem->Render(LS50::TVec3(GetWidth() * 0.5f, GetHeight() * 0.5f, 0.1f));
}

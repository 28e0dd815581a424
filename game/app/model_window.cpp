#include "app/model_window.h"

#include <algorithm>
#include <cmath>

#include "core/base/task.h"
#include "model3d/animation_3d.h"
#include "model3d/effect.h"
#include "render/renderer.h"
#include "ui/window_style.h"

TModelWindow::TModelWindow() = default;
TModelWindow::~TModelWindow() = default;

void TModelWindow::Init(LS50::TWindowStyle& style) {
  LS50::TWindow::Init(style);
  const LS50::str name = style.GetString("model", LS50::str());
  if (name.ByteLength() == 0) return;
  mInstance = LS50::TModelInstance::Create(name, true);
  if (mInstance->GetMeshDataList().IsEmpty()) {
    LS50::Trace(LS50::str("ModelWindow: no model ") + name);
    mInstance.reset();
    return;
  }
  mScale = static_cast<float>(style.GetNumber("scale", 1.0));
  for (auto it = mInstance->GetMeshDataList().Begin(), end = mInstance->GetMeshDataList().End(); it != end; ++it) {
    if (it->effect && it->effect->GetTexture()) {
      mPicture = it->effect->GetTexture();
      break;
    }
  }
  const LS50::str animation = style.GetString("animation", LS50::str());
  if (animation.ByteLength() != 0) {
    LS50::T3dAnimationInstancePtr playing = LS50::T3dAnimationInstance::Create(
        animation, LS50::T3dAnimationInstance::kLoop, 0, 1, LS50::TClockPtr());
    if (playing->GetAnimation())
      mInstance->GetAnimationInstances().PushBack(playing);
    else
      LS50::Trace(LS50::str("ModelWindow: no animation ") + animation);
  }
  SetTimer(kStepMs, LS50::TAnimTask::kCatchUp);
}

bool TModelWindow::OnTimer() {
  if (!mInstance) return false;
  mAngle = std::fmod(mAngle + 0.02f, 6.2831853f);
  return true;
}

void TModelWindow::Draw() {
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  if (!mInstance || !renderer || !renderer->Is2d()) return;
  // Row-vector matrices, as the renderer takes them: turn about y, tip
  // towards the viewer, scale to the window (depth flattened into the 2D
  // state's depth range), then move to the window's middle.
  const float c = std::cos(mAngle), s = std::sin(mAngle), tip = 0.45f;
  const float ct = std::cos(tip), st = std::sin(tip);
  const LS50::TMat4 spin(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
  const LS50::TMat4 tilt(1, 0, 0, 0, 0, ct, st, 0, 0, -st, ct, 0, 0, 0, 0, 1);
  const float size = std::min(GetWidth(), GetHeight()) * 0.3f * mScale;
  const LS50::TMat4 place(size, 0, 0, 0, 0, -size, 0, 0, 0, 0, 0.2f / size, 0, GetWidth() * 0.5f,
                          GetHeight() * 0.5f, 0.5f, 1);
  mInstance->GetTransform() = spin * tilt * place;
  // The 2D state draws with its own effect: cull its back faces for the
  // model and leave it as it was.
  const boost::shared_ptr<LS50::T2dEffect>& effect = renderer->GetDefault2dEffect();
  const int cull = effect->GetCullMode();
  effect->SetCullMode(2);
  // The 2D state draws every entry with its own effect, so a model whose
  // file gives it a picture (a textured material) shows it through that
  // effect, as the other 2D drawing paths do.
  const boost::shared_ptr<LS50::TTexture> texture = effect->GetTexture();
  effect->SetTexture(mPicture);
  mInstance->Draw();
  effect->SetTexture(texture);
  effect->SetCullMode(cull);
}

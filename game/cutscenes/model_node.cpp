/*
 * Puts a 3D model into the 2D scene through a sprite that draws it with the renderer's default 2D
 * effect. TSceneModel loads the model, holds its position and adds animations to it; TModelSprite
 * shares that model and reads the depth through a pointer to the owner's position. When no model
 * can be had, the sprite is still made, so that callers have one to place and show.
 */
#include "cutscenes/model_node.h"

#include <algorithm>
#include <cmath>

#include "model3d/animation_3d.h"
#include "model3d/effect.h"
#include "play/game_elements.h"
#include "play/game_screen.h"
#include "render/renderer.h"
#include "render/sprite.h"

using LS50::str;

namespace {

// Pixels per model unit at depth 0; depth d is seen from kEye units away.
constexpr float kUnitPixels = 60.0f;
constexpr float kEye = 10.0f;

// A name that already holds '<' is kept; otherwise the part is added, so "a.x" with "animation"
// gives "a.x<animation>".
str SubAsset(const str& file, const char* name) {
  const std::string text(file.c_str());
  return text.find('<') != std::string::npos ? file : file + "<" + name + ">";
}

class TModelSprite : public LS50::TSprite {
 public:
  TModelSprite(const LS50::TModelInstancePtr& model, const LS50::TVec3* position)
      : LS50::TSprite(500), mModel(model), mPosition(position) {}

  void Draw(const LS50::TDrawSpec& parentSpec, int depth) override {
    LS50::TSprite::Draw(parentSpec, depth);
    LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
    if (!mVisible || !mModel || !renderer || !renderer->Is2d()) return;
    const LS50::TDrawSpec spec = mSpec.GetRelative(parentSpec);
    if (spec.alpha <= 0.0f) return;
    // Depth is capped at 9, one unit short of the eye, so the divisor below stays at least 1. At
    // scale 1 a model unit covers 60 pixels at depth 0, 120 at depth 5 and at most 600.
    const float z = std::min(mPosition->z, kEye - 1.0f);
    const float size = kUnitPixels * kEye / (kEye - z) * spec.matrix.row[0].x;
    // Row vectors: tip towards the viewer, scale (y up, depth flattened
    // into the 2D depth range), then the sprite's place.
    const float tip = 0.35f, ct = std::cos(tip), st = std::sin(tip);
    const LS50::TMat4 tilt(1, 0, 0, 0, 0, ct, st, 0, 0, -st, ct, 0, 0, 0, 0, 1);
    const LS50::TMat4 place(size, 0, 0, 0, 0, -size, 0, 0, 0, 0, 0.2f / size, 0, spec.matrix.row[2].x,
                            spec.matrix.row[2].y, 0.5f, 1);
    mModel->GetTransform() = tilt * place;
    const boost::shared_ptr<LS50::T2dEffect>& effect = renderer->GetDefault2dEffect();
    // The effect belongs to the renderer and serves other 2D drawing, so its cull mode and texture
    // are kept here and put back after the model is drawn.
    const int cull = effect->GetCullMode();
    const boost::shared_ptr<LS50::TTexture> texture = effect->GetTexture();
    effect->SetCullMode(2);
    effect->SetTexture(Picture());
    mModel->Draw();
    effect->SetTexture(texture);
    effect->SetCullMode(cull);
  }

 private:
  // The first mesh with a texture supplies the picture for the whole model; without one the
  // pointer is empty.
  boost::shared_ptr<LS50::TTexture> Picture() const {
    auto& meshes = mModel->GetMeshDataList();
    for (auto it = meshes.Begin(), end = meshes.End(); it != end; ++it)
      if (it->effect && it->effect->GetTexture()) return it->effect->GetTexture();
    return boost::shared_ptr<LS50::TTexture>();
  }

  LS50::TModelInstancePtr mModel;
  // Points into the owning TSceneModel, which must therefore stay at its address. Its destructor
  // hides the sprite, and Draw then returns before it reads this, so nothing may show the sprite
  // again afterwards.
  const LS50::TVec3* mPosition;
};

}  // namespace

TSceneModel::TSceneModel(const str& name, const str& file, const LS50::TVec3& position, bool visible)
    : mName(name), mFile(file), mPosition(position) {
  if (file.ByteLength() > 0) {
    mModel = LS50::TModelInstance::Create(SubAsset(file, "VisualSceneNode"), true);
    if (mModel && mModel->GetMeshDataList().IsEmpty()) {
      LS50::Trace(str::Printf("SceneModel: '%s' has no model in \"%s\"", name.c_str(), file.c_str()));
      mModel.reset();
    }
  }
  mSprite.reset(new TModelSprite(mModel, &mPosition));
  mSprite->SetVisible(visible);
  SetPosition(position);
}

TSceneModel::~TSceneModel() {
  // The sprite may outlive the entry in a sprite tree; it draws nothing then.
  mSprite->SetVisible(false);
}

void TSceneModel::SetPosition(const LS50::TVec3& position) {
  mPosition = position;
  mSprite->mSpec.matrix.row[2] = LS50::TVec3(position.x, position.y, 1);
}

// The name is remembered even when there is no model to play it. The animation loops, is given the
// game screen's clock if there is a screen, and joins those already in the model's list.
void TSceneModel::PlayAnimation(const str& animation) {
  mAnimation = animation;
  if (animation.ByteLength() == 0 || !mModel) return;
  TGameElements* elements = TGameElements::Instance();
  LS50::TClockPtr clock = elements->mGameScreen ? elements->mGameScreen->GetClock() : LS50::TClockPtr();
  LS50::T3dAnimationInstancePtr playing = LS50::T3dAnimationInstance::Create(
      SubAsset(animation, "animation"), LS50::T3dAnimationInstance::kLoop, 0, 1.0f, clock);
  if (playing->GetAnimation())
    mModel->GetAnimationInstances().PushBack(playing);
  else
    LS50::Trace(str::Printf("SceneModel: no animation \"%s\" for '%s'", animation.c_str(), mName.c_str()));
}

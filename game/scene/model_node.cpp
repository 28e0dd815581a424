#include "scene/model_node.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model3d/animation_3d.h"
#include "model3d/container_file.h"
#include "model3d/effect.h"
#include "model3d/effect_3d.h"
#include "base/game_elements.h"
#include "scene/game_screen.h"
#include "render/renderer.h"
#include "render/sprite.h"

using LS50::str;

namespace {

// Pixels per model unit at depth 0; depth d is seen from kEye units away.
constexpr float kUnitPixels = 60.0f;
constexpr float kEye = 10.0f;
// Pixels of depth towards and away from the viewer that a model may take.
constexpr float kDepthPixels = 4096.0f;

str SubAsset(const str& file, const char* name) {
  const std::string text(file.c_str());
  return text.find('<') != std::string::npos ? file : file + "<" + name + ">";
}

// The models that the file of a sub-asset name holds, named for a log line.
str ModelsOf(const str& name) {
  const std::string text(name.c_str());
  const LS50::TContainerFilePtr container =
      LS50::TContainerFile::Get(str(text.substr(0, text.find('<')).c_str()), true);
  if (!container) return "it is no model file";
  std::string names;
  const auto& models = container->GetModels();
  for (auto it = models.Begin(), end = models.End(); it != end; ++it)
    names += (names.empty() ? "\"" : ", \"") + std::string((*it)->GetName().c_str()) + "\"";
  return names.empty() ? str("it holds no model") : str(("it holds " + names).c_str());
}

class TModelSprite : public LS50::TSprite {
 public:
  TModelSprite(const LS50::TModelInstancePtr& model, const LS50::TVec3* position, const LS50::TLight& light)
      : LS50::TSprite(500), mModel(model), mPosition(position), mLight(light) {}

  void Draw(const LS50::TDrawSpec& parentSpec, int depth) override {
    LS50::TSprite::Draw(parentSpec, depth);
    LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
    if (!mVisible || !mModel || !renderer || !renderer->Is2d()) return;
    const LS50::TDrawSpec spec = mSpec.GetRelative(parentSpec);
    if (spec.alpha <= 0.0f) return;
    const float z = std::min(mPosition->z, kEye - 1.0f);
    const float size = kUnitPixels * kEye / (kEye - z) * spec.matrix.row[0].x;
    // Row vectors: tip towards the viewer, then scale (y up) and place on
    // the picture. Depth keeps the scale of x and y, so that the normals,
    // and with them the light, keep their directions.
    const float tip = 0.35f, ct = std::cos(tip), st = std::sin(tip);
    const LS50::TMat4 tilt(1, 0, 0, 0, 0, ct, st, 0, 0, -st, ct, 0, 0, 0, 0, 1);
    const LS50::TMat4 place(size, 0, 0, 0, 0, -size, 0, 0, 0, 0, size, 0, spec.matrix.row[2].x,
                            spec.matrix.row[2].y, 0, 1);
    mModel->GetTransform() = tilt * place;
    // The model's own effects (materials, pictures, depth), lit by the
    // entry's light in the model's own space.
    LS50::T3dDrawGuard guard(kDepthPixels);
    if (!guard.IsActive()) return;
    std::vector<LS50::TLight>& lights = renderer->GetScene().lights;
    const std::vector<LS50::TLight> saved = lights;
    lights.assign(1, mLight);
    mModel->Draw();
    lights = saved;
  }

 private:
  LS50::TModelInstancePtr mModel;
  const LS50::TVec3* mPosition;
  LS50::TLight mLight;
};

}  // namespace

TSceneModel::TSceneModel(const str& name, const str& file, const LS50::TVec3& position, bool visible)
    : mName(name), bVisible(visible), mFile(file), mPosition(position) {
  // An unknown "mesh" key names no file: a bare "<VisualSceneNode>" would
  // only be a failed load, so such an entry has no model.
  if (file.ByteLength() > 0) {
    const str model = SubAsset(file, "VisualSceneNode");
    mModel = LS50::TModelInstance::Create(model, true);
    if (mModel && mModel->GetMeshDataList().IsEmpty()) {
      LS50::Trace(str::Printf("Model3d: '%s' finds no model \"%s\" (%s); it draws nothing", name.c_str(),
                              model.c_str(), ModelsOf(model).c_str()));
      mModel.reset();
    }
  }
  mLight.kind = 1;
  mLight.diffuse = LS50::TColor(1, 1, 1, 1);
  mLight.ambient = LS50::TColor(0.1f, 0.1f, 0.1f, 1);
  mLight.specular = LS50::TColor(0.5f, 0.5f, 0.5f, 1);
  mLight.position = LS50::TVec3(-2, 2, 5);
  mLight.direction = LS50::TVec3(0.5f, -0.5f, -0.5f) * (1.0f / std::sqrt(0.75f));
  mLight.range = 10.0f;
  mLight.constantAttenuation = 1.0f;
  mLight.enabled = true;
  mMaterial.diffuse = LS50::TColor(1, 1, 1, 1);
  mMaterial.ambient = LS50::TColor(0.2f, 0.2f, 0.2f, 1);
  mMaterial.specular = LS50::TColor(0.75f, 0.75f, 0.75f, 1);
  mMaterial.emission = LS50::TColor(0, 0, 0, 0.75f);
  mMaterial.shininess = 10.0f;
  mEffect = LS50::T3dEffect::Create();
  mEffect->SetTexture(mTexture);
  mEffect->SetMaterial(mMaterial);
  if (mModel) {
    for (auto it = mModel->GetMeshDataList().Begin(), end = mModel->GetMeshDataList().End(); it != end; ++it) {
      // A mesh without an effect of its own takes the entry's material.
      if (!it->effect) it->effect = mEffect;
      // Models face the viewer counter-clockwise once placed upright on
      // the picture (the effects' default culls for the file's own frame).
      for (LS50::TEffect* e = it->effect.get(); e; e = e->GetNextEffect().get()) e->SetCullMode(2);
    }
  }
  mSprite.reset(new TModelSprite(mModel, &mPosition, mLight));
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
    LS50::Trace(str::Printf("Model3d: no animation \"%s\" for '%s'", animation.c_str(), mName.c_str()));
}

/*
 * Pushes 3D effect state into the GL platform and holds the effects' change tracking. A draw first
 * calls Apply, which sends material, shade model, ambient colour and lights. The inking effect
 * reuses the lit effect's Apply with its material replaced by the ink colour, then its
 * DrawVertices builds outline triangles from the vertices it is handed and adds them to the draw
 * cache. The toon effect stands beside these two on the plain effect base and sends two textures.
 * The setters raise mChanged only when a value really differs.
 */
#include "model3d/effect_3d.h"

#include "platform/gl/renderer_impl.h"
#include "model3d/silhouette.h"
#include "render/draw_cache.h"
#include "render/renderer.h"
#include "render/renderer_state.h"
#include "render/vertex_set.h"

namespace LS50 {


namespace {

// Own lights first, then the scene's enabled lights, up to limit in all.
void ApplyLights(TGLRenderer& platform, const TRendererState& state, const TLight* own, int ownCount, int limit) {
  // n is the next platform slot and counts only enabled lights, so the slots are filled without
  // gaps. With own lights 0 and 2 enabled and a limit of 4, they take slots 0 and 1, and the first
  // two enabled scene lights take 2 and 3. The first loop does not test the limit, so ownCount
  // must not exceed it.
  int n = 0;
  for (int i = 0; i < ownCount; ++i)
    if (own[i].enabled) platform.SetLight(n++, &own[i]);
  for (const TLight& light : state.scene.lights) {
    if (n >= limit) break;
    if (light.enabled) platform.SetLight(n++, &light);
  }
}

}  // namespace

T3dEffect::T3dEffect() : mAmbient(0, 0, 0, 0) {
  // Own lights start disabled, so a new effect takes no slots and leaves them all to the scene's
  // lights.
  for (TLight& light : mLights) light.enabled = false;
  SetDefault3dState();
}

boost::shared_ptr<T3dEffect> T3dEffect::Create() { return boost::shared_ptr<T3dEffect>(new T3dEffect()); }

boost::shared_ptr<TEffect> T3dEffect::Clone() const { return boost::shared_ptr<TEffect>(new T3dEffect(*this)); }

void T3dEffect::SetMaterial(const TMaterial& material) {
  if (material != mMaterial) {
    mMaterial = material;
    mChanged = true;
  }
}

void T3dEffect::SetAmbientColor(const TColor& color) {
  if (!(color == mAmbient)) {
    mAmbient = color;
    mChanged = true;
  }
  // Setting a colour also switches the effect from the scene's ambient to its own, even when the
  // colour is the one already stored.
  if (!mUseOwnAmbient) {
    mUseOwnAmbient = true;
    mChanged = true;
  }
}

bool T3dEffect::Apply(TGLRenderer& platform, TRendererState& state) {
  const bool batch = TBasicEffect::Apply(platform, state);
  platform.SetMaterial(mMaterial);
  platform.SetShadeModel(mShadeModel);
  platform.SetAmbientLight(mUseOwnAmbient ? mAmbient : state.scene.ambient);
  ApplyLights(platform, state, mLights, 4, 4);
  return batch;
}

TInkingEffect::TInkingEffect() : mInkColor(0, 0, 0, 1) {}

boost::shared_ptr<TInkingEffect> TInkingEffect::Create() {
  return boost::shared_ptr<TInkingEffect>(new TInkingEffect());
}

boost::shared_ptr<TEffect> TInkingEffect::Clone() const {
  return boost::shared_ptr<TEffect>(new TInkingEffect(*this));
}

bool TInkingEffect::Apply(TGLRenderer& platform, TRendererState& state) {
  TMaterial ink;
  ink.diffuse = ink.ambient = ink.specular = ink.emission = mInkColor;
  ink.shininess = 0.0f;
  // The ink replaces the inherited material and ambient colour for good, not just for this draw.
  // After the first call the values are equal, so mChanged is not raised again until the ink
  // colour changes.
  SetMaterial(ink);
  SetAmbientColor(mInkColor);
  T3dEffect::Apply(platform, state);
  // Must follow T3dEffect::Apply, which sends mShadeModel and would overwrite this value. The
  // base's batching answer is dropped in favour of false.
  platform.SetShadeModel(1);
  platform.SetCullMode(1);
  return false;
}

// The outline as screen-space triangles: drawn under identity world and
// view matrices and a pixel projection, with the state Apply set.
void TInkingEffect::DrawVertices(TRendererState& state, int /*primitive*/, const TVertexSet* vertices,
                                 const uint16_t* indices, int indexCount) {
  TRenderer* renderer = TRenderer::GetExisting();
  // Only the layout with normals can be outlined: a smaller vertex layout
  // read as position and normal would be read past its end.
  if (!renderer || !vertices || vertices->GetKind() != 0 || !state.drawCache) return;
  TSilhouette silhouette(mInkWidth, mInkColor);
  int count = 0;
  TLitVert* lines = silhouette.Build(static_cast<const TVert*>(vertices->GetVertices()), vertices->GetCount(),
                                     indices, indexCount, count);
  // All early returns come before the first matrix is changed, so none of them has anything to
  // restore.
  if (count == 0 || !lines) return;
  const TVertexSet set(lines, count);
  // Copies, not references: the setters below replace the renderer's matrices, and these values
  // are put back once the outline has been added.
  const TMat4 world = renderer->GetWorldMatrix(), view = renderer->GetViewMatrix(),
              projection = renderer->GetProjectionMatrix();
  const TRect viewport = renderer->GetViewport();
  renderer->SetWorldMatrix(TMat4());
  renderer->SetViewMatrix(TMat4());
  TMat4 ortho;
  ortho.SetOrtho(0, float(viewport.Width()), float(viewport.Height()), 0, 0, 1);
  renderer->SetProjectionMatrix(ortho);
  state.drawCache->AddVertices(4, set);
  renderer->SetWorldMatrix(world);
  renderer->SetViewMatrix(view);
  renderer->SetProjectionMatrix(projection);
}

TToonShadingEffect::TToonShadingEffect() : mAmbient(0, 0, 0, 0) {
  for (TLight& light : mLights) light.enabled = false;
  TEffect::SetDefault3dState();
}

boost::shared_ptr<TToonShadingEffect> TToonShadingEffect::Create() {
  return boost::shared_ptr<TToonShadingEffect>(new TToonShadingEffect());
}

boost::shared_ptr<TEffect> TToonShadingEffect::Clone() const {
  return boost::shared_ptr<TEffect>(new TToonShadingEffect(*this));
}

void TToonShadingEffect::SetMaterial(const TMaterial& material) {
  if (material != mMaterial) {
    mMaterial = material;
    mChanged = true;
  }
}

void TToonShadingEffect::SetAmbientColor(const TColor& color) {
  if (!(color == mAmbient)) {
    mAmbient = color;
    mChanged = true;
  }
  Store(mUseOwnAmbient, true);
}

bool TToonShadingEffect::Apply(TGLRenderer& platform, TRendererState& state) {
  platform.SetEffectTexture(mToonTexture);
  TRenderer* renderer = TRenderer::GetExisting();
  // With a renderer the base texture goes through BindTexture and its result is set; without one
  // the texture is handed over as it is.
  platform.SetTexture(renderer ? renderer->BindTexture(mBaseTexture) : mBaseTexture);
  ApplyLights(platform, state, mLights, 3, 3);
  if (mUseOwnAmbient) platform.SetAmbientLight(mAmbient);
  platform.SetMaterial(mMaterial);
  platform.SetShadeModel(3);
  return TEffect::Apply(platform, state);
}

}  // namespace LS50

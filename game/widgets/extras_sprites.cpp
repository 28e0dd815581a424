/*
 * Makes, places and draws sprites for windows that work in screen coordinates, and carries pointer
 * positions into that same space. Creation goes through PlaceExtrasSprite, so a new sprite and one
 * moved later follow the same corner rule.
 */
#include "widgets/extras_sprites.h"

#include "media/resource_manager.h"
#include "render/draw_spec.h"
#include "ui/window.h"

LS50::TSpritePtr MakeExtrasSprite(const LS50::str& key, int layer, float x, float y) {
  LS50::TTexturePtr texture;
  if (key.Length() > 0) texture = TResourceManager::Instance()->GetTexture(key);
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, texture);
  PlaceExtrasSprite(sprite, x, y);
  return sprite;
}

void PlaceExtrasSprite(const LS50::TSpritePtr& sprite, float x, float y) {
  sprite->mSpec.matrix.SetPosition(LS50::TVec2(x, y));
  sprite->mSpec.centre = LS50::TVec2(0, 0);
  sprite->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
}

void DrawExtrasTree(const LS50::TSpritePtr& sprite) {
  if (sprite) sprite->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

LS50::TPoint WindowPointToScreen(const LS50::TWindow* window, LS50::TPoint point) {
  // Converts once per window from the inside out; a null window leaves the point as it came.
  for (const LS50::TWindow* w = window; w; w = w->GetParent()) point = w->ClientToScreen(point);
  return point;
}

TExtras2dScope::TExtras2dScope() {
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  if (renderer && !renderer->Is2d()) mGuard.reset(new LS50::T2dDrawGuard);
}

/*
 * Measures what a sprite covers at the given scale, then draws it into a texture of that size by
 * changing its draw spec for the duration of the call.
 */
#include "tasks/sprite_snapshot.h"

#include "render/renderer.h"

LS50::TTexturePtr RenderSpriteToTexture(const LS50::TSpritePtr& sprite, float scale) {
  const LS50::TDrawSpec saved = sprite->mSpec;
  const LS50::TDrawSpec plain(LS50::TVec2(0, 0), 1.0f, 1.0f, 0);
  sprite->mSpec.matrix.row[2] = LS50::TVec3(0, 0, 1);
  sprite->mSpec.matrix.Scale(scale);
  const LS50::TRect covered = sprite->GetRect(plain, -1);
  const bool empty = covered.right <= covered.left || covered.bottom <= covered.top;
  const int w = empty ? 1 : covered.Width(), h = empty ? 1 : covered.Height();
  // Moves the covered area's corner to the texture's origin: a left of -20 and a top of -10 give
  // an offset of (20, 10).
  if (!empty) sprite->mSpec.matrix.row[2] = LS50::TVec3(float(-covered.left), float(-covered.top), 1);
  LS50::TTexturePtr texture = LS50::TTexture::Create(w, h, true, 1);
  if (texture) texture->Clear();
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  // No renderer (tools, tests), a refused texture or 2D state: nothing is drawn (no crash).
  if (texture && !empty && renderer && renderer->BeginRenderTarget(texture)) {
    {
      // The inner block ends the guard before the render target is closed.
      LS50::T2dDrawGuard guard;
      if (guard.IsActive()) sprite->Draw(plain, -1);
    }
    renderer->EndRenderTarget();
  }
  sprite->mSpec = saved;
  return texture;
}

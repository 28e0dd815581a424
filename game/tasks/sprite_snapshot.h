#pragma once
// A sprite and its children drawn at a uniform scale into a new texture of
// just the size the drawing covers; the sprite itself is left as it was.
// Main thread only (it draws through the renderer).

#include "render/sprite.h"

// Never null: a renderer busy with another target, or none, gives a blank
// texture of the right size; a sprite that covers nothing gives 1 by 1.
LS50::TTexturePtr RenderSpriteToTexture(const LS50::TSpritePtr& sprite, float scale);

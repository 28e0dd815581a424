#pragma once
// More of what the lock-style puzzles of the second group share, beside the
// group's kit: animated sprites and moves, hit tests against an identity or
// a parent's draw spec, and the cursor's hand and the inventory for
// puzzles that lend an item back or take one out of the bag themselves.

#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"

namespace PuzzleKit {

// An animated sprite of the animation key under the parent; anchored as the
// kit's AddSprite.
LS50::TAnimatedSpritePtr AddAnimated(const LS50::TSpritePtr& parent, int layer, const LS50::str& key,
                                     const LS50::TVec2& at, bool anchored = true);
// Anchors an animated sprite at its first frame's registration point, where
// its frames draw anyway: the sprite's hit rectangle (measured about the
// frame's middle otherwise) then covers the picture.
void AnchorAtRegistration(const LS50::TAnimatedSpritePtr& sprite);
void MoveTo(const LS50::TSpritePtr& sprite, float x, float y);
LS50::TVec2 PositionOf(const LS50::TSpritePtr& sprite);

// The item in the overlay cursor's hand, "" when it holds none.
LS50::str HeldItem();
void ClearHand();
// Gives an inventory item back into the hand (nothing when the bag lacks it).
void PutInHand(const LS50::str& item);
void RemoveFromInventory(const LS50::str& item);
bool InInventory(const LS50::str& item);

// Hit test against a plain identity draw spec, all depths; a hidden
// sprite is never hit.
bool Hits(const LS50::TSpritePtr& sprite, LS50::TPoint p, int alphaThreshold);
// Hit test with the parent sprite's own draw spec (none: identity).
bool HitsIn(const LS50::TSpritePtr& sprite, const LS50::TSpritePtr& parent, LS50::TPoint p, int alphaThreshold,
            int depth);

}  // namespace PuzzleKit

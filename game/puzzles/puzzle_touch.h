#pragma once
// Small pieces the lock-style puzzles share: sprites placed by the layout
// tables, the overlay cursor's hand and kind, the inventory, overlay
// messages and silent global states.

#include "core/base/str.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"

class TPuzzle;

namespace puzzle_kit {

// A sprite of the texture key (empty key: no texture) under the parent;
// topLeft anchors it by its top-left corner (draw flag 8), else centred.
LS50::TSpritePtr AddSprite(const LS50::TSpritePtr& parent, int layer, const LS50::str& key, float x, float y,
                           bool topLeft = true);
// An animated sprite of the animation key under the parent.
LS50::TAnimatedSpritePtr AddAnimated(const LS50::TSpritePtr& parent, int layer, const LS50::str& key, float x,
                                     float y, bool topLeft = true);
void MoveTo(const LS50::TSpritePtr& sprite, float x, float y);
LS50::TVec2 PositionOf(const LS50::TSpritePtr& sprite);

// The item in the overlay cursor's hand, "" when it holds none.
LS50::str HeldItem();
void ClearHand();
// Gives an inventory item back into the hand (nothing when the bag lacks it).
void PutInHand(const LS50::str& item);
void RemoveFromInventory(const LS50::str& item);
bool InInventory(const LS50::str& item);
// "cur_take" and "cur_puzzle" are held so the cursor's own input keeps them.
void SetCursor(const LS50::str& kind, bool hold);
// The script message "Overlay_Message" {text, dur}.
void OverlayMessage(const LS50::str& text, double seconds);
// Written without trigger checks: progress only the puzzle reads back.
void SetStateSilent(const TPuzzle& puzzle, const LS50::str& key, const LS50::str& value);
// Hit test against a plain identity specification, all depths.
bool Hits(const LS50::TSpritePtr& sprite, LS50::TPoint p, int alphaThreshold);
// Hit test with the parent sprite's own specification.
bool HitsIn(const LS50::TSpritePtr& sprite, const LS50::TSpritePtr& parent, LS50::TPoint p, int alphaThreshold,
            int depth);

}  // namespace puzzle_kit

/*
 * Small helpers that puzzles call to place animated sprites, test hits on them and move items
 * between the cursor's hand and the inventory. They keep no state of their own: the hand lives in
 * the overlay cursor and the bag in the TGui reached through TGameElements. A missing cursor or
 * gui mostly turns a call into a no-op or an empty answer.
 */
#include "puzzles/puzzle_touch.h"

#include "widgets/overlay_cursor.h"
#include "gui/gui.h"
#include "base/game_elements.h"
#include "media/resource_manager.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"

namespace PuzzleKit {

// An empty or unknown key still returns a sprite, only without a texture, and a null parent leaves
// it detached.
LS50::TAnimatedSpritePtr AddAnimated(const LS50::TSpritePtr& parent, int layer, const LS50::str& key,
                                     const LS50::TVec2& at, bool anchored) {
  LS50::TAnimatedSpritePtr sprite = LS50::TAnimatedSprite::Create(layer);
  if (key.ByteLength() != 0) {
    if (auto animation = TResourceManager::Instance()->GetAnimation(key)) sprite->SetTexture(animation);
  }
  if (anchored) sprite->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.matrix.SetPosition(at);
  if (parent) parent->AddChild(sprite, false);
  return sprite;
}

void AnchorAtRegistration(const LS50::TAnimatedSpritePtr& sprite) {
  const LS50::TAnimatedTexturePtr& texture = sprite->GetAnimatedTexture();
  if (!texture) return;
  // The registration point is read from the current frame, so the animation is rewound first; a
  // caller that wants another frame has to set it afterwards.
  texture->SetCurrentFrame(0);
  if (const LS50::TAnimatedTextureFrame* frame = texture->GetCurrentFrameRecord()) {
    sprite->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
    sprite->mSpec.centre = LS50::TVec2(float(frame->regX), float(frame->regY));
  }
}

void MoveTo(const LS50::TSpritePtr& sprite, float x, float y) {
  if (sprite) sprite->mSpec.matrix.SetPosition(LS50::TVec2(x, y));
}

LS50::TVec2 PositionOf(const LS50::TSpritePtr& sprite) {
  return sprite ? sprite->mSpec.matrix.GetPosition() : LS50::TVec2(0, 0);
}

LS50::str HeldItem() {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  return cursor && cursor->IsItemInHand() ? cursor->GetItemInHand() : LS50::str("");
}

void ClearHand() {
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->ClearHand();
}

void PutInHand(const LS50::str& item) {
  TGui* gui = TGameElements::Instance()->mGui;
  // Tested before the hand is cleared, so an item the bag lacks leaves the hand untouched.
  if (!gui || !gui->HasItem(item)) return;
  OverlayCursor* cursor = OverlayCursor::Instance();
  cursor->ClearHand();
  cursor->SetItemInHand(item, gui->GetItemSprite(item));
}

void RemoveFromInventory(const LS50::str& item) {
  if (TGui* gui = TGameElements::Instance()->mGui) gui->RemoveObjectFromInventory(item);
}

bool InInventory(const LS50::str& item) {
  TGui* gui = TGameElements::Instance()->mGui;
  return gui && gui->IsItemInInventory(item);
}

bool Hits(const LS50::TSpritePtr& sprite, LS50::TPoint p, int alphaThreshold) {
  return HitsIn(sprite, LS50::TSpritePtr(), p, alphaThreshold, -1);
}

bool HitsIn(const LS50::TSpritePtr& sprite, const LS50::TSpritePtr& parent, LS50::TPoint p, int alphaThreshold,
            int depth) {
  if (!sprite || !sprite->IsVisible()) return false;
  // Only the parent's own spec is applied, not those of its ancestors, so the result fits a parent
  // that itself sits under an untransformed root.
  const LS50::TDrawSpec spec = parent ? parent->mSpec : LS50::TDrawSpec(LS50::TVec2(0, 0), 1, 1, 0);
  return sprite->HitTest(p, spec, alphaThreshold, depth);
}

}  // namespace PuzzleKit

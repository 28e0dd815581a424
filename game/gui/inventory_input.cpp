// The bag's pointer side: hover, tooltips and the take cursor, opening by a
// click, the scroll arrows, taking an item into the cursor's hand (click or
// drag), putting it back and using it on another item.
#include <cstdlib>

#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "gui/inventory.h"
#include "render/renderer.h"

using LS50::TPoint;

namespace {

const int kDragDistance = 20;

LS50::TDrawSpec Plain() { return LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0); }

// A pointer hits the bag's pictures where they are not (nearly) clear,
// anywhere in the sprite's tree.
bool Hits(const LS50::TSpritePtr& sprite, const TPoint& p, const LS50::TDrawSpec& spec, bool shown) {
  if (!sprite) return false;
  // Without a renderer no pixel can be read back (tools, headless runs): the
  // rectangle of a shown picture answers, or nothing could ever be clicked.
  if (!LS50::TRenderer::GetExisting()) return shown && sprite->HitTest(p, spec, -1, -1);
  return sprite->HitTest(p, spec, 10, -1);
}

void PostState(const LS50::str& name, const LS50::str& value) {
  PostGamewindowMessage("Action", "Chapter", "SetGlobalState", name, value, "", 0);
}

}  // namespace

bool TInventory::HitsBag(const TPoint& p) {
  LS50::TDrawSpec spec(LS50::TVec2(mPosition.x + mOffset.x, mPosition.y + mOffset.y), 1.0f, mScale, 0);
  return Hits(mBag, p, spec, true);
}

bool TInventory::HitsStrip(const TPoint& p) {
  return !mCells.empty() && Hits(mContainer, p, Plain(), bOpen);
}

bool TInventory::HitsItem(const stObject& item, const TPoint& p) {
  if (!mStrip || !item.mActive || !item.sprite->IsVisible()) return false;
  const LS50::TDrawSpec strip = mStrip->mSpec.GetRelative(mContainer->mSpec.GetRelative(Plain()));
  return Hits(item.sprite, p, strip, bOpen);
}

bool TInventory::HitsBorder(const TPoint& p) { return Hits(mBorder, p, Plain(), true); }

bool TInventory::OnMouseDown(const TPoint& p) {
  if (!bBuilt) return false;  // no sprites yet to test against
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  const bool holding = cursor && cursor->IsItemInHand();
  if (bOpen) {
    if (bStripShown && !bScrolling && !holding) {
      if (mRightRect.Contains(p)) {
        SetArrowHighlight(2);
        Scroll(1);
        return true;
      }
      if (mLeftRect.Contains(p)) {
        SetArrowHighlight(2);
        Scroll(0);
        return true;
      }
      // The border is drawn only with more than ten cells: a hidden one
      // must not swallow clicks meant for the scene.
      if (bMoreThanTen && HitsBorder(p)) return true;
    }
    // Items are tested before the strip that holds them, so that a held
    // item can be used on another one.
    for (const auto& object : mObjects) {
      if (!HitsItem(*object, p)) continue;
      if (bAutoClose) mAutoCloseTimer = 0;
      if (holding) {
        if (cursor->CheckItemInHand(object->name))
          cursor->ClearHand();
        else
          PostGamewindowMessage("Action", "Cursor", "ItemUsedOnItem", "used_item." + object->name,
                                cursor->GetItemInHand(), "", 0);
        return true;
      }
      PostGamewindowMessage("Action", "Cursor", "PickUpItem", object->name, "", "", 0);
      if (cursor) cursor->SetClearHandOnRelease(true);
      bPressPending = true;
      mPressPoint = p;
      return true;
    }
    if (holding && HitsStrip(p)) {
      cursor->ClearHand();
      cursor->SetCursor("cur_take", false, false);
      return true;
    }
  }
  if (HitsBag(p)) {
    ClickBag();
    return true;
  }
  return false;
}

void TInventory::ClickBag() {
  bOpenedByClick = !bOpen;
  SetOpen(!bOpen);
}

bool TInventory::OnMouseUp(const TPoint& p) {
  if (!bBuilt) return false;
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  if (bPressPending) {
    bPressPending = false;
    if (cursor) cursor->SetClearHandOnRelease(false);
    PostState("player.tutorial_picked_up_item", "simple");
    return true;
  }
  if (!cursor || !cursor->IsItemInHand()) return false;
  if (HitsBag(p)) return false;
  return OnMouseDown(p);
}

bool TInventory::OnMouseMove(const TPoint& p) {
  if (!bBuilt) return false;
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  const bool onStrip = HitsStrip(p);
  if (cursor) cursor->mOverInventory = onStrip;
  mLastPointer = p;
  if (bPressPending && (std::abs(p.x - mPressPoint.x) > kDragDistance || std::abs(p.y - mPressPoint.y) > kDragDistance))
    bPressPending = false;
  if (bStripShown) {
    if (mRightRect.Contains(p)) {
      SetArrowHighlight(1);
      mAutoCloseTimer = 0;
    } else if (mLeftRect.Contains(p)) {
      SetArrowHighlight(0);
      mAutoCloseTimer = 0;
    } else if (bMoreThanTen && HitsBorder(p)) {  // only a drawn border holds the bag open
      mAutoCloseTimer = 0;
    } else {
      SetArrowHighlight(2);
    }
  }
  bOverBagIcon = false;
  if (HitsBag(p)) {
    if (mHoverSound == "not_over_inventory") mHoverSound = "over_inventory_play";
    bOverBagIcon = true;
    // The bag's name would lie over the strip's first cells.
    if (cursor && StripDrawn())
      cursor->HideCursorText(mTooltip);
    else if (cursor)
      cursor->ShowCursorText(mTooltip, false);
    return true;
  }
  mHoverSound = "not_over_inventory";
  if (cursor) cursor->HideCursorText(mTooltip);
  if (bOpen) {
    for (const auto& object : mObjects) {
      if (!HitsItem(*object, p)) {
        if (cursor) cursor->HideCursorText(object->text);
        continue;
      }
      if (cursor) cursor->ShowCursorText(object->text, true);
      if (bHoverCursorSet) return true;
      if (cursor) {
        cursor->SetCursor("cur_take", false, false);
        cursor->mOverInventoryItem = true;
      }
      bHoverCursorSet = true;
      return true;
    }
  }
  if (!onStrip) {
    if (bOpen && bInsideWhileOpen) {
      bInsideWhileOpen = false;
      bAutoClose = true;
      mAutoCloseTimer = 0;
    }
    if (cursor) cursor->mOverInventoryItem = false;
    bHoverCursorSet = false;
    return false;
  }
  bInsideWhileOpen = true;
  StopAutoClose();
  return true;
}

bool TInventory::IsMouseInInventory() {
  if (!bBuilt) return false;
  // The bag where it is drawn: at the default place it would answer for the screen's corner.
  if (HitsBag(mLastPointer)) return true;
  // The strip itself, not its container: the caps do not count.
  if (mContainer && Hits(mStrip, mLastPointer, mContainer->mSpec.GetRelative(Plain()), bOpen)) return true;
  for (const auto& object : mObjects)
    if (HitsItem(*object, mLastPointer)) return true;
  return false;
}

void TInventory::SetArrowHighlight(int highlight) {
  if (highlight == mHighlight || !mLeft2) return;  // no lit arrows before the bag is built
  mHighlight = highlight;
  mLeft2->SetVisible(highlight == 0);
  mRight2->SetVisible(highlight == 1);
}

void TInventory::SetInHand(const LS50::str& name, bool inHand) {
  for (const auto& object : mObjects) {
    if (object->name != name) continue;
    object->inHand = inHand;
    object->sprite->SetVisible(!inHand);
    if (object->special)
      PostState(LS50::str::Printf("special_item.%s.in_hand", name.c_str()), inHand ? "true" : "false");
  }
}

/*
 * Steers the game's own mouse pointer: its shape, its tooltip, the click zone under it and an
 * inventory item carried or flying. The single instance registers itself as a platform task and an
 * overlay window. OnEvent stores the position, tests the zone and marks clicks, while shape
 * requests go by name through SetCursor to SetCursorKind. A held item locks the shape, so the
 * order in which mItemInHand and the shape change matters throughout.
 */
#include "widgets/overlay_cursor.h"

#include "base/settings.h"

#include <cmath>

#include "core/files/file.h"
#include "core/services/platform.h"
#include "render/animated_texture.h"
#include "ui/text_graphic.h"
#include "ui/window_manager.h"

using LS50::str;
using LS50::TPlatform;
using LS50::TVec2;
using LS50::TVec3;

namespace {

struct TKindInfo {
  const char* name;
  const char* texture;
  const char* animation;  // played at creation; null: none
};

// The row number is the kind: it indexes mKindSprites and mKindFade and appears as a bare number
// in BuildSprites and SetCursorKind, so inserting or moving rows means changing those too.
const TKindInfo kKinds[OverlayCursor::kKindCount] = {
    {"cur_normal", "cursor/curnormal", nullptr},
    {"cur_puzzle", "cursor/curpuzzle", "main"},
    {"cur_move", "cursor/cursormove", "main"},
    {"cur_tiny", "cursor/curnormal", nullptr},
    {"cur_magnify", "cursor/cur_zoom", "main"},
    {"cur_aim", "cursor/aim", nullptr},
    {"cur_move_down", "cursor/cursormove_down", "main"},
    {"cur_dialog", "cursor/curdialog", "main"},
    {"cur_move_left", "cursor/cursormove_left", "main"},
    {"cur_move_right", "cursor/cursormove_right", "main"},
    {"cur_move_down_left", "cursor/cursormove_down_left", "main"},
    {"cur_move_down_right", "cursor/cursormove_down_right", "main"},
    {"cur_move_top_right", "cursor/cursormove_top_right", "main"},
    {"cur_move_top_left", "cursor/cursormove_top_left", "main"},
    {"cur_take", "cursor/cur_take", "DoNormal"},
    {"cur_question", "cursor/curquestion", "main"},
};

// An animated texture where the name has a description, else the picture.
LS50::TTexturePtr CursorTexture(const char* name, bool plain) {
  if (!plain) {
    if (LS50::TAnimatedTexturePtr animated = LS50::TAnimatedTexture::Get(name, true)) return animated;
  }
  return LS50::TTexture::Get(name);
}

void DeleteSystemCursorFiles() {
  for (int i = 0; i < 4; ++i) LS50::TFile::Delete(str::Printf("user:systemcursor_%d.png", i));
}

LS50::TWindowManager* Manager() { return LS50::TWindowManager::GetInstance(); }

}  // namespace

OverlayCursor* OverlayCursor::sInstance = nullptr;

namespace {
// The settings make the pointer at their first word on the system cursor,
// as they did before they had to ask through a hook.
const bool kSystemCursorHooked =
    (TSettings::SetSystemCursorHook([](bool on) { OverlayCursor::Instance()->SetSystemCursor(on); }), true);
}  // namespace

OverlayCursor* OverlayCursor::Instance() {
  // sInstance is set only after the constructor returns, so nothing the constructor runs may call
  // Instance, or it would build another pointer.
  if (!sInstance) sInstance = new OverlayCursor;
  return sInstance;
}

void OverlayCursor::Destroy() {
  OverlayCursor* cursor = sInstance;
  if (!cursor) return;
  if (TPlatform* platform = TPlatform::GetInstance()) platform->RemoveTask(cursor);
  if (LS50::TWindowManager* manager = Manager()) manager->RemoveOverlayWindow(cursor);
  // Both graphics are nulled after deletion because the destructor deletes them too, and deleting
  // null does nothing.
  delete cursor->mTextGraphic;
  cursor->mTextGraphic = nullptr;
  delete cursor->mShadowGraphic;
  cursor->mShadowGraphic = nullptr;
  delete cursor;
  sInstance = nullptr;
}

OverlayCursor::OverlayCursor() {
  DeleteSystemCursorFiles();
  mRefreshTask = new TTextureRefreshTask(this);
  TPlatform* platform = TPlatform::GetInstance();
  if (platform) platform->AddTextureRefreshTask(mRefreshTask);
  for (int i = 0; i < 4; ++i) {
    mSystemCursors.push_back(new sSystemCursor);
    mSystemCursors.back()->index = i;
  }
  if (platform) platform->AddTask(this);
  LS50::TAnimTask::SetTimer(13, kRelative);
  SetPosition(0, 0);
  SetSize(1024, 768);
  const LS50::TColor white(1, 1, 1, 1), black(0, 0, 0, 1);
  mTextGraphic = LS50::TTextGraphic::Create("xy", 250, 50, 4, "fonts/georgia.mvec", 20, white);
  mShadowGraphic = LS50::TTextGraphic::Create("xy", 250, 50, 4, "fonts/georgia.mvec", 20, black);
  BuildSprites();
  mMisclickLimit = 8;
  mDecayPeriod = 3.0f;
  mTooltipFadeSpeed = 4.0f;
  mTooltipDelay = 0.5f;
  const TVec2 directions[8] = {TVec2(0, -10), TVec2(0, 10),  TVec2(-10, 0), TVec2(10, 0),
                               TVec2(-5, 10), TVec2(5, 10), TVec2(5, -10), TVec2(-5, -10)};
  for (int i = 0; i < 8; ++i) mMoveDirections[i] = directions[i];
  if (LS50::TWindowManager* manager = Manager()) manager->AddOverlayWindow(this);
  mLastTickTime = GetTime();
  SetCursor("cur_normal", false, false);
}

void OverlayCursor::BuildSprites() {
  for (int kind = 0; kind < kKindCount; ++kind) {
    LS50::TAnimatedSpritePtr sprite = LS50::TAnimatedSprite::Create(0);
    // Kind 5, cur_aim, skips the search for an animated texture and loads the plain picture.
    sprite->SetTexture(CursorTexture(kKinds[kind].texture, kind == 5));
    sprite->SetVisible(kind == kKindNormal);
    mKindFade[kind] = kind == kKindNormal ? 1.0f : 0.0f;
    if (kKinds[kind].animation) sprite->PlayAnimation(kKinds[kind].animation);
    mKindSprites[kind] = sprite;
  }
  mRootSprite = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mHandSprite = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mKindsSprite = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mSoftCursorSprite = LS50::TSprite::Create(0, LS50::TTexture::Get("cursor/curnormalsoft1"));
  mSoftCursorSprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mSoftCursorSprite->SetVisible(false);
  // Stays outside the root's tree and gets a position of its own in MoveItemToInventory.
  mFlyingSprite = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mFlyingSprite->SetVisible(false);
  // One parent for all shapes lets SetSystemCursor hide them with a single call while the hand
  // sprite stays as it is.
  for (auto& sprite : mKindSprites) mKindsSprite->AddChild(sprite, true);
  mRootSprite->AddChild(mHandSprite, true);
  mRootSprite->AddChild(mKindsSprite, true);
  mRootSprite->AddChild(mSoftCursorSprite, true);
}

OverlayCursor::~OverlayCursor() {
  TPlatform* platform = TPlatform::GetInstance();
  if (platform) {
    // Taken off the platform's list before the delete below, or the list would keep a dangling
    // pointer.
    platform->RemoveTextureRefreshTask(mRefreshTask);
    // Deleted by its owner without Destroy: the task list must not run it.
    platform->RemoveTask(this);
  }
  delete mRefreshTask;
  DeleteSystemCursorFiles();
  for (sSystemCursor* slot : mSystemCursors) delete slot;
  delete mTextGraphic;
  delete mShadowGraphic;
  if (sInstance == this) sInstance = nullptr;
}

void OverlayCursor::RefreshTextures() {
  for (sSystemCursor* slot : mSystemCursors) {
    slot->image.reset();
    slot->hotX = slot->hotY = 0;
  }
  if (TPlatform* platform = TPlatform::GetInstance()) platform->SetCursor(mSystemCursors[0]->image, 0, 0);
}

// ---- shape ----

void OverlayCursor::SetCursor(str name, bool soft, bool keep) {
  if (!mChangesEnabled) return;
  // Stored even when the shape stays, as with an item in hand or an empty name.
  mKindKept = keep;
  if (mItemInHand || name.ByteLength() == 0) return;
  // An unknown name falls back to kind 0, cur_normal.
  int kind = 0;
  for (int i = 0; i < kKindCount; ++i) {
    if (name == kKinds[i].name) {
      kind = i;
      break;
    }
  }
  // Asking for the current shape does nothing, so the repeated calls from ZoneTest do not reset
  // its animation time.
  if (kind != mKind) SetCursorKind(kind, soft);
}

void OverlayCursor::SetCursorKind(int kind, bool soft) {
  if (mItemInHand || kind < 0 || kind >= kKindCount) return;
  mKind = kind;
  if (mSystemCursorMode) {
    int slot = 0;
    // This test must stay first, as it takes kind 7 out of the range 6 to 14: cur_dialog (7) gives
    // slot 1, cur_take (14) slot 3, and cur_normal (0) keeps slot 0.
    if (kind == 1 || kind == 3 || kind == 4 || kind == 7 || kind == 15) slot = 1;
    else if (kind == 2 || (kind >= 6 && kind <= 14)) slot = 3;
    const sSystemCursor* cursor = mSystemCursors[slot];
    if (TPlatform* platform = TPlatform::GetInstance()) platform->SetCursor(cursor->image, cursor->hotX, cursor->hotY);
  }
  mCrossFadeRunning = soft;
  mKindAnimTime = 0;
  mTakeRepeatTimer = 0;
  mTakeReplayDue = true;
  const LS50::TMat3 identity;
  // A soft change returns early and leaves the old shape visible and mKindFade untouched, so both
  // shapes are there to cross-fade; a hard change hides the others at once.
  if (soft) {
    LS50::TAnimatedSprite& sprite = *mKindSprites[kind];
    sprite.mSpec.alpha = 1;
    sprite.mSpec.matrix = identity;
    sprite.SetVisible(true);
    return;
  }
  for (int i = 0; i < kKindCount; ++i) {
    LS50::TAnimatedSprite& sprite = *mKindSprites[i];
    if (i == kind) {
      mKindFade[i] = 1;
      sprite.mSpec.alpha = 1;
      sprite.mSpec.matrix = identity;
      sprite.SetVisible(true);
    } else {
      sprite.SetVisible(false);
    }
  }
}

void OverlayCursor::SetCursorEnabled(bool on) {
  // Comes before the flag changes: with mChangesEnabled already off, SetCursor would return
  // without resetting the shape.
  SetCursor("cur_normal", false, false);
  if (mTextGraphic) mTextGraphic->SetText("");
  if (mShadowGraphic) mShadowGraphic->SetText("");
  mTooltipAlpha = 0;
  mChangesEnabled = on;
}

void OverlayCursor::SetSystemCursor(bool on) {
  mSystemCursorMode = on;
  mKindsSprite->SetVisible(!on);
  // The platform's pointer needs both this mode and mVisible; SetCursorVisible applies the same
  // test, so the two may be called in either order.
  if (TPlatform* platform = TPlatform::GetInstance()) platform->ShowCursor(on && mVisible);
}

void OverlayCursor::SetCursorVisible(bool on) {
  mVisible = on;
  if (!mSystemCursorMode) mKindsSprite->SetVisible(true);
  if (TPlatform* platform = TPlatform::GetInstance()) platform->ShowCursor(mSystemCursorMode && on);
}

// kind is an unchecked index and must lie within 0 to kKindCount - 1.
void OverlayCursor::PlayOn(int kind, const char* animation) { mKindSprites[kind]->PlayAnimation(animation); }

// ---- tooltip ----

void OverlayCursor::FadeTooltipIn() {
  mFadingIn = true;
  mFadingOut = false;
}

void OverlayCursor::FadeTooltipOut() {
  mFadingOut = true;
  mFadingIn = false;
}

void OverlayCursor::ShowCursorText(str text, bool fast) {
  mTooltipFadeSpeed = fast ? 40.0f : 4.0f;
  if (text.ByteLength() == 0) return;
  // Only the text already on show fades in directly. With "Door" showing, a request for "Key" is
  // parked in mPendingTooltipText while "Door" fades out.
  if (text == mTooltipText) {
    FadeTooltipIn();
  } else {
    mPendingTooltipText = text;
    FadeTooltipOut();
  }
  mTooltipActive = true;
}

void OverlayCursor::HideCursorText(str text) {
  const bool pending = text == mPendingTooltipText;
  // A text that is neither shown nor waiting is ignored, so a late caller cannot hide another's
  // tooltip. With "Door" fading out and "Key" waiting, hiding "Door" leaves "Key" waiting, while
  // hiding "Key" drops it.
  if (!(text == mTooltipText || (pending && mFadingOut))) return;
  FadeTooltipOut();
  mTooltipActive = true;
  if (pending) mPendingTooltipText = "";
}

void OverlayCursor::HideAnyCursorText() {
  if (!mTooltipActive) return;
  FadeTooltipOut();
  mPendingTooltipText = "";
}

void OverlayCursor::SetTooltipTexts(const str& text) {
  if (mTextGraphic) mTextGraphic->SetText(text);
  if (mShadowGraphic) mShadowGraphic->SetText(text);
}

// ---- click zones ----

void OverlayCursor::SetClickZone(TCursorZone* zone) {
  ForgetClickZone();
  mClickZone = zone;
  mZoneActive = zone != nullptr;
  if (!zone) return;
  SetCursor(zone->GetCursorName(), true, false);
  ShowCursorText(zone->GetCursorText(), false);
}

// Tells the zone that the pointer left but keeps the shape: with mZoneActive off, the next OnEvent
// asks for the normal one unless an item, a kept shape or an inventory item claims it.
bool OverlayCursor::ForgetClickZone() {
  if (!mClickZone) return false;
  TCursorZone* zone = mClickZone;
  HideCursorText(zone->GetCursorText());
  zone->PointerLeft();
  mClickZone = nullptr;
  mZoneActive = false;
  return true;
}

// For a zone about to disappear: PointerLeft is not called, but the zone must still be able to
// answer GetCursorText. A zone other than the current one is ignored.
void OverlayCursor::ZoneGone(TCursorZone* zone) {
  if (mClickZone != zone) return;
  HideCursorText(zone->GetCursorText());
  mClickZone = nullptr;
  mZoneActive = false;
  SetCursor("cur_normal", true, false);
}

void OverlayCursor::ZoneTest() {
  if (mOverInventory || !mZoneActive || !mClickZone) return;
  if (!mClickZone->StillContains(LS50::TPoint(mX, mY)))
    ForgetClickZone();
  else if (!mItemInHand)
    SetCursor(mClickZone->GetCursorName(), true, false);
}

// ---- item in hand ----

void OverlayCursor::SetItemInHand(str name, const LS50::TSpritePtr& sprite) {
  // Mends: a hand-over without a sprite (an inventory object not yet built) crashed.
  if (mItemFlying || !sprite) return;
  // A copy goes into the hand, so the changes below leave the caller's sprite alone; mItemSprite
  // keeps the original for its texture during the flight.
  LS50::TSpritePtr copy = LS50::TSprite::Create(-1, sprite->GetTexture());
  copy->mSpec = sprite->mSpec;
  if (mInventory) {
    copy->SetVisible(!mInventory->IsSpecialItem(name));
    mInventory->SetInHand(name, true);
    mFlightTarget = mInventory->GetItemPosition(name) + TVec3(204, 652, 0);
  } else {
    copy->SetVisible(true);
  }
  mItemName = name;
  mItemSprite = sprite;
  mHandSprite->AddChild(copy, false);
  // Must precede mItemInHand = true, since SetCursorKind refuses any change while an item is held.
  SetCursorKind(kKindTake, true);
  PlayOn(kKindTake, "DoClick");
  mItemInHand = true;
}

void OverlayCursor::ClearHand() {
  if (mInventory) mInventory->SetInHand(mItemName, false);
  mItemName = "";
  // Cleared before SetCursor, which changes no shape while an item is held; the name is cleared
  // only after the inventory call has used it.
  mItemInHand = false;
  if (mOverInventory)
    SetCursor("cur_take", true, false);
  else
    SetCursor("cur_normal", false, false);
  mHandSprite->RemoveChildren();
  mClearHandOnRelease = false;
  mClearHandDue = false;
}

void OverlayCursor::MoveItemToInventory() {
  if (!mItemInHand) return;
  mFlightPosition = mFlightStart = TVec3(float(mX), float(mY), 1);
  mFlyingSprite->mSpec.matrix.SetPosition(TVec2(mFlightStart.x, mFlightStart.y));
  mFlyingSprite->SetTexture(mItemSprite ? mItemSprite->GetTexture() : LS50::TTexturePtr());
  mFlyingSprite->SetVisible(true);
  // A distance of 500 gives a duration of 0.5, so near and far items fly at the same speed.
  mFlightDuration = (mFlightStart - mFlightTarget).Length() / 1000.0f;
  mFlightTime = 0;
  if (mInventory) {
    mInventory->OpenBag(true);
    mInventory->SetBusy(true);
  }
  // From here SetItemInHand refuses a new item. mItemName stays set, unlike in ClearHand.
  mItemFlying = true;
  mItemInHand = false;
  if (!mOverInventory) SetCursor("cur_normal", false, false);
  mHandSprite->RemoveChildren();
  mClearHandOnRelease = false;
  mClearHandDue = false;
}

void OverlayCursor::SetClearHandOnRelease(bool on) {
  // A left release turns this into mClearHandDue; switching it off also cancels a clearing already
  // due.
  mClearHandOnRelease = on;
  if (!on) mClearHandDue = false;
}

// ---- events ----

void OverlayCursor::OnEvent(const LS50::TEvent& event) {
  // Runs before the event is looked at, so a shape that nothing claims any more goes back to
  // normal on whatever event comes next.
  if (!(mZoneActive || mItemInHand || mKindKept || mOverInventoryItem)) SetCursor("cur_normal", true, false);
  switch (event.type) {
    case LS50::kEventMouseMove: {
      if (mFirstMovePending) {
        mX = event.point.x;
        mY = event.point.y;
        mFirstMovePending = false;
        return;
      }
      mX = event.point.x;
      mY = event.point.y;
      // Keeps the pointer 5 pixels inside the 1024 by 768 area: x 2 becomes 5 and x 1023 becomes
      // 1019.
      if (mPunished) {
        mX = std::min(std::max(mX, 5), 1019);
        mY = std::min(std::max(mY, 5), 763);
      }
      // A fully handled move sets this flag below, so the one after it stores its position and
      // returns without redraw or zone test.
      if (mSkipNextMove) {
        mSkipNextMove = false;
        return;
      }
      if (LS50::TWindowManager* manager = Manager()) manager->Invalidate();
      mSkipNextMove = true;
      ZoneTest();
      break;
    }
    case 1: case 2: case 3:
      ZoneTest();
      break;
    default:
      break;
  }
  if (event.type == LS50::kEventLeftMouseDown && !mPunished) {
    PlayOn(kKindNormal, "DoClick");
    PlayOn(kKindTiny, "DoClick");
    if (!mSystemCursorMode && mKind == kKindTake) {
      if (!mItemInHand) PlayOn(kKindTake, "DoClick");
      mTakeClickRunning = true;
    }
  } else if (event.type == LS50::kEventLeftMouseUp) {
    PlayOn(kKindNormal, "DoNormal");
    PlayOn(kKindTiny, "DoNormal");
    if (!mSystemCursorMode && mKind == kKindTake) mTakeClickRunning = false;
    // Only marks the clearing as due; ClearHand is not called from here, so the item is still in
    // hand when the event ends.
    if (mClearHandOnRelease) mClearHandDue = true;
  }
}

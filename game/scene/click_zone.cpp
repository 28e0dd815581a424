/*
 * Turns pointer events on a clickable area into script messages and keeps the hover and save state
 * that goes with them. Presses and moves both pass through HitTest; a press then ends in PostClick
 * or a scene change, while a move registers the zone with the overlay cursor. bHovered pairs each
 * enter message with a later leave, so code that ends a hover must post the leave and clear the
 * flag together. Run-time changes set bChanged, without which Save writes nothing, and Load puts
 * the saved fields back.
 */
#include "scene/click_zone.h"

#include <tinyxml.h>

#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "render/sprite.h"
#include "scene/card_listener.h"
#include "base/xml_attributes.h"

using LS50::str;

// Any kind other than the exact text "rect" makes a sprite zone. The rectangle is stored for
// sprite zones too, but hit tests and positions then ignore it.
TClickZone::TClickZone(bool active, const str& name, const str& kind, const boost::shared_ptr<LS50::TSprite>& sprite,
                       int left, int top, int right, int bottom, bool ho, bool out)
    : mSprite(sprite), mRect(left, top, right, bottom), bSpriteZone(kind != "rect"), bActive(active), bHo(ho),
      bOut(out) {
  if (ho)
    mHoScene = name;
  else
    mObjectName = name;
}

TClickZone::~TClickZone() {
  // No leave message: it would name an object that goes with this zone's owner.
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->ZoneGone(this);
}

void TClickZone::SetActive(bool active) {
  bChanged = true;
  // Must be computed before bActive is overwritten. It records whether this latest call flipped
  // the flag: SetActive(true) on an active zone leaves bChange false, yet bChanged is true and the
  // zone will be saved.
  bChange = bActive != active;
  bActive = active;
  // A zone switched off under a still pointer took its tooltip along only at
  // the next move: it stayed over whatever the click started (a comic).
  if (!active)
    if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->ZoneGone(this);
  // It leaves as the pointer would: a hover flag left set kept the zone
  // from taking the cursor, or posting its enter, once switched back on.
  if (!active && bHovered) {
    PostMouseLeave();
    bHovered = false;
  }
}

void TClickZone::SetSpriteVisible(bool visible) {
  if (!bSpriteZone) return;
  if (mSprite) mSprite->SetVisible(visible);
  bChanged = true;
}

void TClickZone::SetActivator(const str& name, bool hideUntilActivated) {
  mActivator = name;
  // An empty name removes the activator, after which Activate does nothing. This setup does not
  // mark the zone as changed.
  bHasActivator = name.ByteLength() > 0;
  bHideUntilActivated = hideUntilActivated;
  if (bSpriteZone && bHasActivator && bHideUntilActivated && mSprite) mSprite->SetVisible(false);
}

// The activator's name is not compared here; the caller decides that the right one has fired.
void TClickZone::Activate() {
  if (!bHasActivator) return;
  bChanged = true;
  bChange = !bActive;
  bActive = true;
  if (bSpriteZone && bHideUntilActivated && mSprite) mSprite->SetVisible(true);
}

void TClickZone::SetCursor(const str& kind) {
  if (kind != mCursor) mCursor = kind;
}

void TClickZone::SetRedObject(const str& redObject, bool hide) {
  mRedObject = redObject;
  bHideForRed = hide;
  if (bSpriteZone && hide && redObject.ByteLength() > 0 && mSprite) mSprite->SetVisible(false);
}

bool TClickZone::HitTest(const LS50::TPoint& point) const {
  if (!bSpriteZone) return mRect.Contains(point);
  if (!mSprite) return false;  // a description naming no picture: no shape, and no crash
  return mSprite->HitTest(point, LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), 10, -1);
}

bool TClickZone::OnMouseDown(const LS50::TPoint& point, bool fromZoom) {
  if (!bActive) return false;
  // A zone flagged bOut takes clicks only while the card listener is open.
  if (bOut && !TCardListener::Instance()->IsOpen()) return false;
  if (!HitTest(point)) return false;
  if (!bSpriteZone && bHo) {
    auto* params = new TLuaTableWrapper;
    params->SetStr("scene", mHoScene);
    params->SetReal("dur", 1.5);
    // The centre is computed in floating point: edges 100 and 301 give 200.5, where the integer
    // division in GetPosition gives 200.
    params->SetReal("centerx", mRect.left + (mRect.right - mRect.left) * 0.5);
    params->SetReal("centery", mRect.top + (mRect.bottom - mRect.top) * 0.5);
    PostDefaultScript("ScaleAndAlphaSetScene", params);
    return true;
  }
  PostClick(fromZoom);
  return true;
}

void TClickZone::PostClick(bool fromZoom) {
  const str zoomText = fromZoom ? "ClickedFromZoom" : "";
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  const str item = cursor ? cursor->GetItemInHand() : str();
  // With an item in hand the click means using it on the object. The item takes the slot after the
  // object name, so the zoom text comes one argument later than in "MouseClick".
  if (item.ByteLength() > 0)
    PostGamewindowMessage("MouseEvent", "Scene", "UseObject", mObjectName, item, zoomText, 0);
  else
    PostGamewindowMessage("MouseEvent", "Scene", "MouseClick", mObjectName, zoomText, "", 0);
}

bool TClickZone::OnMouseMove(const LS50::TPoint& point) {
  if (!HitTest(point)) return false;
  if (!bHovered) {
    OverlayCursor* cursor = OverlayCursor::GetExisting();
    // If the cursor refuses the zone, the point still counts as on it, but bHovered stays false:
    // no enter is posted and the next move asks again. Without a cursor the enter is posted
    // anyway.
    if (cursor && !cursor->EnterClickZone(this)) return true;
    bHovered = true;
    PostGamewindowMessage("MouseEvent", "Scene", "MouseEnter", mObjectName, "", "", 0);
  }
  return true;
}

bool TClickZone::StillContains(const LS50::TPoint& point) const {
  if (!bActive) return false;
  // Moves the point into the zone's own coordinates. The casts drop the fraction: x 100 with
  // offset 12.7 is tested at 88.
  return HitTest(LS50::TPoint(point.x - static_cast<int>(mOffset.x), point.y - static_cast<int>(mOffset.y)));
}

void TClickZone::PostMouseLeave() { PostGamewindowMessage("MouseEvent", "Scene", "MouseLeave", mObjectName, "", "", 0); }

LS50::TVec2 TClickZone::GetPosition(bool centre) const {
  if (bSpriteZone) {
    if (!mSprite) return LS50::TVec2(0, 0);  // no picture to read: not a crash
    const LS50::TVec3& row = mSprite->mSpec.matrix.row[2];
    LS50::TVec2 position(row.x, row.y);
    if (centre) {
      TResourceManager* resources = TResourceManager::Instance();
      // Half the texture's size in whole pixels, so a width of 65 adds 32. Scaling in the sprite's
      // matrix is not taken into account.
      position.x += static_cast<float>(resources->GetTextureWidth(mTexture) / 2);
      position.y += static_cast<float>(resources->GetTextureHeight(mTexture) / 2);
    }
    return position;
  }
  if (!centre) return LS50::TVec2(static_cast<float>(mRect.left), static_cast<float>(mRect.top));
  return LS50::TVec2(static_cast<float>(mRect.left + (mRect.right - mRect.left) / 2),
                     static_cast<float>(mRect.top + (mRect.bottom - mRect.top) / 2));
}

TiXmlElement* TClickZone::Save(TiXmlElement* parent) const {
  if (!bChanged) return nullptr;
  auto* element = new TiXmlElement("clickzone");
  element->SetAttribute("active", XmlFlag(bActive));
  element->SetAttribute("id", str::Printf("%d", mId).c_str());
  element->SetAttribute("object", mObjectName.c_str());
  element->SetAttribute("ho", XmlFlag(bHo));
  element->SetAttribute("hoscene", mHoScene.c_str());
  element->SetAttribute("change", XmlFlag(bChange));
  element->SetAttribute("out", XmlFlag(bOut));
  // Linking hands the element to the parent. With a null parent the caller owns the returned
  // element and must delete it.
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TClickZone::Load(const TiXmlElement* element) {
  if (!element) return;
  bActive = XmlText(element, "active") == "1";
  // Marks the restored zone as changed, so the next save writes it again; otherwise its state
  // would be lost after one load. The saved id is not read back, and mId keeps its value.
  bChanged = true;
  mObjectName = XmlText(element, "object");
  bHo = XmlText(element, "ho") == "1";
  mHoScene = XmlText(element, "hoscene");
  bChange = XmlText(element, "change") == "1";
  bOut = XmlText(element, "out") == "1";
}

bool TClickZone::ZoneBefore(const TClickZone* a, const TClickZone* b) {
  if (a->bActive != b->bActive) return a->bActive;
  // A rectangle never precedes another zone of equal activity, so two rectangles compare as equal,
  // as sorting requires. Active sprites on layers 5 and 2 and an active rectangle sort in that
  // order, ahead of every inactive zone.
  if (!a->bSpriteZone) return false;
  if (!b->bSpriteZone) return true;
  return a->mSprite && b->mSprite && a->mSprite->GetLayer() > b->mSprite->GetLayer();
}

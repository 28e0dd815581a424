/*
 * Resolves a hint's target on request from values the setters only store. Saving writes the name
 * and the active flag; loading reads back just the flag, so target and zoom must be set up anew.
 */
#include "scene/hint_item.h"

#include <tinyxml.h>

#include "base/xml_attributes.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"
#include "render/texture.h"

using LS50::str;
using LS50::TVec2;

void THintItem::Init(bool active, const str& name, const str& type) {
  mActive = active;
  mName = name;
  mType = type.ByteLength() == 0 ? str("butterfly") : type;
}

void THintItem::SetTargetPoint(const TVec2& point) {
  mPoint = point;
  bTargetSprite = false;
}

void THintItem::SetTargetSprite(const boost::shared_ptr<LS50::TSprite>& sprite, bool centre, const TVec2& point) {
  bTargetSprite = true;
  mSprite = sprite;
  bCentre = centre;
  mPoint = point;
}

// An empty name returns early and leaves a zoom set before in place.
void THintItem::SetPicture(const str& zoomName) {
  if (zoomName.ByteLength() == 0) return;
  bInZoom = true;
  mZoomName = zoomName;
}

TVec2 THintItem::GetTargetPosition() const {
  if (!bTargetSprite || !mSprite) return mPoint;  // a target sprite never given (null pointer)
  TVec2 offset = mPoint;
  // Centring replaces the stored point: a 64 by 40 texture on a sprite at (100, 50) gives (132,
  // 70). An animated sprite keeps offset zero.
  if (bCentre) {
    offset = TVec2(0, 0);
    const auto& texture = mSprite->GetTexture();
    // A sprite whose picture is missing has no middle to aim at (null texture).
    if (!mSprite->IsKindOf(&LS50::TAnimatedSprite::ClassId) && texture)
      offset = TVec2(float(texture->GetWidth() / 2), float(texture->GetHeight() / 2));
  }
  const LS50::TVec3& row = mSprite->mSpec.matrix.row[2];
  return TVec2(row.x + offset.x, row.y + offset.y);
}

void THintItem::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("hint");
  element->SetAttribute("name", mName.c_str());
  element->SetAttribute("mActive", XmlFlag(mActive));
  // The parent owns the element from here.
  parent->LinkEndChild(element);
}

// Compares no names: the caller must pass this hint's own element.
void THintItem::Load(const TiXmlElement* element) { mActive = XmlIsOne(element, "mActive"); }

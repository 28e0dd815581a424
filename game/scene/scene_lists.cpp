/*
 * Applies saved XML state to pictures and click zones, and switches the zone display on and off.
 * Loading walks the saved elements and hands each one to every list entry with the same name or
 * id, so entries without a saved element keep their state. The display's on or off state is held
 * in the caller's overlay pointer: empty means off. The caller must therefore pass the same
 * pointer, and the same zones, to both calls.
 */
#include "scene/scene_lists.h"

#include <tinyxml.h>

#include "scene/click_zone.h"
#include "scene/pic.h"
#include "base/xml_attributes.h"
#include "render/sprite.h"

void LoadPicList(const TiXmlElement* list, const std::vector<TPic*>& pics) {
  for (const TiXmlElement* saved = list ? list->FirstChildElement() : nullptr; saved;
       saved = saved->NextSiblingElement()) {
    // A saved name that matches no picture is ignored, and a null list loads nothing.
    const LS50::str name = XmlText(saved, "name");
    for (TPic* pic : pics)
      if (pic->GetName() == name) pic->Load(saved);
  }
}

void LoadZoneList(const TiXmlElement* list, const std::vector<TClickZone*>& zones) {
  for (const TiXmlElement* saved = list ? list->FirstChildElement() : nullptr; saved;
       saved = saved->NextSiblingElement()) {
    const int id = XmlInt(saved, "id");
    for (TClickZone* zone : zones)
      if (zone->mId == id) zone->Load(saved);
  }
}

namespace {
// An empty size gives a null texture, and a texture that cannot be locked is returned unfilled.
LS50::TTexturePtr RedBox(int width, int height) {
  if (width < 1 || height < 1) return LS50::TTexturePtr();
  LS50::TTexturePtr texture = LS50::TTexture::Create(width, height, true, 3);
  uint32_t* pixels = nullptr;
  int pitch = 0;
  if (!texture || !texture->Lock(&pixels, &pitch, LS50::TTexture::kLockWrite)) return texture;
  // Rows are pitch pixels apart, which can be more than width: with pitch 8, the pixel x = 1, y =
  // 2 is at index 17.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[y * pitch + x] = 0x80FF0000u;
  texture->Unlock();
  return texture;
}
}  // namespace

void ShowZoneOverlay(bool on, const std::vector<TClickZone*>& zones, const boost::shared_ptr<LS50::TSprite>& parent,
                     boost::shared_ptr<LS50::TSprite>* overlay) {
  if (on) {
    // Switching on twice must not add a second set of copies and boxes.
    if (*overlay) return;
    *overlay = LS50::TSprite::Create(999, LS50::TTexturePtr());
    for (TClickZone* zone : zones) {
      if (zone->bSpriteZone) {
        if (!zone->mSprite) continue;
        LS50::TSpritePtr copy = LS50::TSprite::Create(zone->mSprite->GetLayer(), zone->mSprite->GetTexture());
        copy->mSpec.centre = zone->mSprite->mSpec.centre;
        copy->mSpec.flags = zone->mSprite->mSpec.flags;
        copy->mSpec.blendMode = 2;
        // The copy hangs under the zone's own sprite, not under the overlay, so switching off has
        // to visit the zones too.
        zone->mSprite->AddChild(copy, false);
        continue;
      }
      LS50::TSpritePtr box = LS50::TSprite::Create(0, RedBox(zone->mRect.Width(), zone->mRect.Height()));
      box->mSpec.matrix.row[2] = LS50::TVec3(static_cast<float>(zone->mRect.left), static_cast<float>(zone->mRect.top), 1);
      // With an explicit centre of (0, 0) the position set above is the box's top left corner.
      box->mSpec.centre = LS50::TVec2(0, 0);
      box->mSpec.flags = LS50::TDrawSpec::kUseCentre;
      box->mSpec.blendMode = 2;
      box->mSpec.alpha = 0.5f;
      (*overlay)->AddChild(box, false);
    }
    if (parent) parent->AddChild(*overlay, false);
    return;
  }
  if (!*overlay) return;
  for (TClickZone* zone : zones)
    if (zone->bSpriteZone && zone->mSprite) zone->mSprite->RemoveChildren();
  (*overlay)->RemoveChildren();
  if (parent) parent->RemoveChild(*overlay);
  // The empty pointer marks the display as off, so the next switch on builds it anew.
  overlay->reset();
}
